/*
 * Runs the picture, label, particle, menu, drawing and button nodes through the engine's public
 * calls, with no assets from outside. The fixture writes small picture files into the scope's
 * writable folder and makes that folder a search path, so the tests load them by bare name. Broken
 * or absent files are tried beside good ones to fix which factories answer with null. The touch
 * tests add named nodes to the shared scene, drive them with taps and drags from the test kit, and
 * compare what the listeners recorded. Time moves by the kit's own calls, so durations are checked
 * without waiting.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ImageFiles.h"
#include "UiTestScene.h"
#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/image/TextureFile.h"
#include "engine/ui/nodes/ControlButton.h"
#include "engine/ui/nodes/DrawNode.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/nodes/Menu.h"
#include "engine/ui/nodes/ParticleSystem.h"
#include "engine/ui/nodes/ProgressTimer.h"
#include "engine/ui/nodes/Scale9Sprite.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ImageView.h"

using namespace engine;
namespace et = engine::testing;

namespace {

class NodesTest : public uitest::UiTest {
protected:
    // Built anew for each test, with the same file names each time. The texture cache is emptied
    // first, so that a picture loaded under one of those names by an earlier test is not served
    // again.
    NodesTest() {
        TextureFile::clearCache();
        FileUtils::getInstance()->addSearchPath(scope.writablePath());
        const std::vector<unsigned char> png = uitest::gradientPng(2, 3, 4);
        FileUtils::getInstance()->writeDataToFile(png, scope.writablePath() + "tiny.png");
        // A PNG starts with an 8-byte signature and a 25-byte header chunk. The first 40 bytes
        // therefore hold the full size, 2 by 3, but end 7 bytes into the next chunk, which makes
        // this a file whose header reads well and whose picture cannot be decoded.
        std::vector<unsigned char> cut(png.begin(), png.begin() + 40);  // a good header, no picture
        FileUtils::getInstance()->writeDataToFile(cut, scope.writablePath() + "cut.png");
    }
};

TEST_F(NodesTest, PicturesGiveTheirSizeAndBadOnesNoSprite) {
    Sprite* sprite = Sprite::create("tiny.png");
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(2, 3));
    // A file that is absent and one that is cut short must end alike: null, not a sprite with a
    // size and no picture.
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_EQ(Sprite::create("cut.png"), nullptr);
    EXPECT_NE(Sprite::create(), nullptr);  // an empty sprite is fine

    ui::ImageView* view = ui::ImageView::create("tiny.png");
    EXPECT_EQ(view->getContentSize(), Size(2, 3));
    view->setContentSize(Size(50, 50));  // follows the picture until told otherwise
    EXPECT_EQ(view->getContentSize(), Size(2, 3));
    // The size of 50 by 50 set earlier was remembered although the view kept reporting 2 by 3.
    // Turning the adaptation off brings it out without setting it again.
    view->ignoreContentAdaptWithSize(false);
    EXPECT_EQ(view->getContentSize(), Size(50, 50));
    // Only the normal picture gives the size, and a pressed picture that cannot be found does not
    // make the creation fail.
    ui::Button* button = ui::Button::create("tiny.png", "missing.png");
    EXPECT_EQ(button->getContentSize(), Size(2, 3));
    EXPECT_EQ(Scale9Sprite::create("missing.png"), nullptr);
    // The inset starts at column 1 and has no width, so the two columns of the picture are both
    // borders and nothing is left in the middle to stretch. Such a sprite must still be made and
    // take a far larger preferred size, while the original size stays that of the picture.
    Scale9Sprite* nine = Scale9Sprite::create("tiny.png", Rect(0, 0, 2, 3), Rect(1, 1, 0, 1));
    ASSERT_NE(nine, nullptr);
    nine->setPreferredSize(Size(523, 70));
    EXPECT_EQ(nine->getContentSize(), Size(523, 70));
    EXPECT_EQ(nine->getOriginalSize(), Size(2, 3));
}

// The sizes follow from a simple rule: a Latin character is half the font size wide, a Chinese one
// the full size, and a line is as high as the font size. So "tips" at 36 measures 4 * 18 = 72 by
// 36. A dimension given as non-zero replaces the measured one, and a zero leaves it to the text:
// "a\nbb" at 10 is as wide as its longer line, 2 * 5 = 10, but 100 high as asked.
TEST_F(NodesTest, LabelsMeasureByTheTextMetric) {
    struct Case {
        Label* label;
        Size size;
        int lines;
    };
    Label* wrapped = Label::createWithSystemFont("", "", 20);
    // Five characters of 20 points need 100, and 60 holds three of them, so the text falls into
    // lines of three and two, 40 high. The string has no spaces, hence the flag that allows a
    // break between any two characters.
    wrapped->setMaxLineWidth(60);
    wrapped->setLineBreakWithoutSpace(true);
    wrapped->setString("一二三四五");
    const Case cases[] = {
        {Label::createWithSystemFont("tips", "", 36), Size(72, 36), 1},
        {Label::createWithTTF("确定", "MarkerFelt-Thin", 30, Size(200, 0)), Size(200, 30), 1},
        {Label::createWithTTF("a\nbb", "missing.ttf", 10, Size(0, 100)), Size(10, 100), 2},
        {wrapped, Size(60, 40), 2},
    };
    for (const Case& c : cases) {
        ASSERT_NE(c.label, nullptr);
        EXPECT_EQ(c.label->getContentSize(), c.size) << c.label->getString();
        EXPECT_EQ(c.label->getStringNumLines(), c.lines) << c.label->getString();
    }
    // Unlike a missing TTF file, which still gives a label measured by the same rule, a missing
    // bitmap font gives none.
    EXPECT_EQ(Label::createWithBMFont("missing.fnt", "1"), nullptr);
    // The descriptor names no glyphs and no picture. The label is measured from its size field
    // alone: three digits of 12 points make 36, and the height is 24, not the lineHeight of 30.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("info face=\"x\" size=24 bold=0\ncommon lineHeight=30\n",
                                                            scope.writablePath() + "num.fnt"));
    Label* bm = Label::createWithBMFont("num.fnt", "123");
    ASSERT_NE(bm, nullptr);
    EXPECT_EQ(bm->getContentSize(), Size(36, 24));
}

TEST_F(NodesTest, ParticlesRunTheirDurationAndRemoveThemselves) {
    EXPECT_EQ(ParticleSystem::create("missing.plist"), nullptr);
    // This file is found but cannot be parsed, a different path to null from the missing one
    // above.
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile("not xml", scope.writablePath() + "bad.plist"));
    EXPECT_EQ(ParticleSystem::create("bad.plist"), nullptr);
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(
        "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>angle</key><real>90</real>"
        "<key>duration</key><real>3</real></dict></plist>",
        scope.writablePath() + "pugongying.plist"));
    ParticleSystem* p = ParticleSystemQuad::create("pugongying.plist");
    ASSERT_NE(p, nullptr);
    EXPECT_FLOAT_EQ(p->getDuration(), 3);
    p->setAutoRemoveOnFinish(true);
    scene->addChild(p);
    // At 2.9 of 3 seconds the system must still run. The next 0.2 take it to 3.1, past its end.
    // From then on the test counts the scene's children and leaves p alone, as the scene no longer
    // holds it.
    et::advance(2.9);
    EXPECT_EQ(p->getParent(), scene);
    EXPECT_TRUE(p->isActive());
    et::advance(0.2);
    EXPECT_EQ(scene->getChildrenCount(), 0u);

    ParticleSystem* forever = ParticleSystem::create("pugongying.plist");
    // Replaces the 3 seconds read from the file, so being active after 10 seconds shows that the
    // endless duration is in force. Such a system ends only through stopSystem, and one pass is
    // then enough for the automatic removal.
    forever->setDuration(ParticleSystem::kDurationInfinity);
    forever->setAutoRemoveOnFinish(true);
    scene->addChild(forever);
    et::advance(10);
    EXPECT_TRUE(forever->isActive());
    forever->stopSystem();
    et::runPasses(1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(NodesTest, MenuItemsActivateOnTapAndTheMenuSwallows) {
    int under = 0;
    ui::Button* below = ui::Button::create();
    // Large enough to lie under both menu items, so any touch the menu lets through is counted
    // here.
    below->setContentSize(Size(400, 400));
    below->setPosition(Vec2(300, 300));
    below->addClickEventListener([&](Ref*) { ++under; });
    scene->addChild(below);

    std::vector<std::string> clicks;
    MenuItemImage* ok = MenuItemImage::create("tiny.png", "tiny.png", [&](Ref*) { clicks.push_back("ok"); });
    ok->setContentSize(Size(100, 40));
    ok->setName("ok");
    MenuItem* off = MenuItem::create([&](Ref*) { clicks.push_back("off"); });
    off->setContentSize(Size(100, 40));
    off->setName("off");
    off->setEnabled(false);
    Menu* menu = Menu::create({ok, off});
    menu->setPosition(Vec2(300, 300));
    // Two items of 100 and a gap of 10 take 210, centred on the menu's origin. The row starts at
    // -105, which puts the centre of the first item at -55 and that of the second at 55.
    menu->alignItemsHorizontally(10);
    scene->addChild(menu);
    EXPECT_EQ(ok->getPosition(), Vec2(-55, 0));

    ASSERT_TRUE(et::tap("ok"));
    ASSERT_TRUE(et::tap("off"));  // disabled: the touch passes to the button below
    // Pressed on the item, released off it: nothing.
    et::drag(et::worldCenter(ok), {Vec2(600, 600)});
    EXPECT_EQ(clicks, std::vector<std::string>{"ok"});
    // The one count comes from the tap on the disabled item. Neither the tap on the enabled item
    // nor the drag that began on it reached the button.
    EXPECT_EQ(under, 1);
    EXPECT_FALSE(ok->isSelected());
}

TEST_F(NodesTest, ProgressTimersAndDrawNodesKeepWhatTheyAreGiven) {
    EXPECT_EQ(ProgressTimer::create(nullptr), nullptr);
    ProgressTimer* timer = ProgressTimer::create(Sprite::create("tiny.png"));
    ASSERT_NE(timer, nullptr);
    EXPECT_EQ(timer->getContentSize(), Size(2, 3));
    timer->setType(ProgressTimer::Type::RADIAL);
    // Values outside 0 to 100 are pulled to the nearer end: 140 becomes 100 and -1 becomes 0.
    timer->setPercentage(140);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 100);
    timer->setPercentage(-1);
    EXPECT_FLOAT_EQ(timer->getPercentage(), 0);

    DrawNode* draw = DrawNode::create();
    draw->drawSolidRect(Vec2(-50, -20), Vec2(50, 20), Color4F(0, 0, 0, 0.5f));
    draw->drawSegment(Vec2(0, 0), Vec2(30, 40), 2, Color4F(1, 0, 0, 1));
    // Shapes are kept in the order they were drawn, so the rectangle is at index 0 and the segment
    // at index 1, with its end point second among its points.
    ASSERT_EQ(draw->getShapes().size(), 2u);
    EXPECT_EQ(draw->getShapes()[1].kind, DrawNode::Shape::Kind::SEGMENT);
    EXPECT_EQ(draw->getShapes()[1].points[1], Vec2(30, 40));
    EXPECT_FLOAT_EQ(draw->getShapes()[1].radius, 2);
    draw->clear();
    EXPECT_TRUE(draw->getShapes().empty());
}

TEST_F(NodesTest, ControlButtonsTellTouchUpInsideAndShowTheirState) {
    EXPECT_EQ(ControlButton::create(nullptr, Scale9Sprite::create("tiny.png")), nullptr);
    Label* title = Label::createWithTTF("OK", "Marker Felt", 30);
    ControlButton* button = ControlButton::create(title, Scale9Sprite::create("tiny.png"));
    ASSERT_NE(button, nullptr);
    Scale9Sprite* pressed = Scale9Sprite::create("tiny.png");
    button->setBackgroundSpriteForState(pressed, ControlButton::State::HIGHLIGHTED);
    button->setTitleColorForState(Color3B(159, 168, 176), ControlButton::State::NORMAL);
    button->setTitleColorForState(Color3B::WHITE, ControlButton::State::HIGHLIGHTED);
    // Margins count on both sides. "OK" at 30 measures 30 by 30, so the button is 30 + 2 * 20 = 70
    // wide and 30 + 2 * 12 = 54 high.
    button->setMargins(20, 12);
    EXPECT_EQ(button->getContentSize(), Size(30 + 40, 30 + 24));
    button->setName("control");
    button->setPosition(Vec2(300, 300));
    scene->addChild(button);
    std::vector<std::string> events;
    // The checks run inside the handler because the pressed look lasts only while the finger is
    // down. They require the background and title colour to have changed before the event is told.
    button->addTargetWithActionForControlEvents([&](Ref*, ControlButton::EventType) {
        events.push_back(button->isHighlighted() ? "down, pressed look" : "down");
        EXPECT_TRUE(pressed->isVisible());
        EXPECT_EQ(title->getTextColor(), Color4B(255, 255, 255, 255));
    }, ControlButton::EventType::TOUCH_DOWN);
    button->addTargetWithActionForControlEvents([&](Ref*, ControlButton::EventType) { events.push_back("inside"); },
                                                ControlButton::EventType::TOUCH_UP_INSIDE);
    button->addTargetWithActionForControlEvents([&](Ref*, ControlButton::EventType) { events.push_back("outside"); },
                                                ControlButton::EventType::TOUCH_UP_OUTSIDE);
    ASSERT_TRUE(et::tap("control"));
    // Starts at the button's centre and lifts far outside it, so the second press ends as
    // "outside" where the tap ended as "inside".
    et::drag(Vec2(300, 300), {Vec2(600, 600)});
    EXPECT_EQ(events, (std::vector<std::string>{"down, pressed look", "inside", "down, pressed look", "outside"}));
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_EQ(title->getTextColor(), Color4B(159, 168, 176, 255));
}

TEST_F(NodesTest, LongPressHoldsTheFingerForItsTime) {
    ui::Button* b = ui::Button::create();
    b->setName("hold");
    b->setContentSize(Size(100, 100));
    b->setPosition(Vec2(200, 200));
    scene->addChild(b);
    std::vector<double> at;
    b->addTouchEventListener([&](Ref*, ui::Widget::TouchEventType t) {
        // Moves are left out, so the list holds just the start and the end of the press, timed by
        // the scope's clock.
        if (t == ui::Widget::TouchEventType::BEGAN || t == ui::Widget::TouchEventType::ENDED) {
            at.push_back(scope.clock().now());
        }
    });
    ASSERT_TRUE(et::longPress("hold", 1.5));
    ASSERT_EQ(at.size(), 2u);
    EXPECT_NEAR(at[1] - at[0], 1.5, 0.02);
    EXPECT_FALSE(et::longPress("nobody", 1.0));
    EXPECT_FALSE(et::tap("nobody"));
    b->setContentSize(Size(0, 40));  // nowhere to put a finger
    EXPECT_FALSE(et::tap("hold"));
}

}  // namespace

/*
 * Sends taps and drags at world positions to widgets in a scene and checks which callbacks they
 * cause, and in what order. Buttons made by the fixture's helper write to one shared log as
 * "name.event", so a single comparison covers several widgets at once. The later tests attach
 * their own listeners for modal layers, removal, check boxes and sliders.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestScene.h"
#include "engine/2d/Layer.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/CheckBox.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/Slider.h"

using namespace engine;
using namespace engine::ui;
namespace et = engine::testing;
using Type = Widget::TouchEventType;

namespace {

const char* name(Type t) {
    switch (t) {
        case Type::BEGAN: return "began";
        case Type::MOVED: return "moved";
        case Type::ENDED: return "ended";
        case Type::CANCELED: return "canceled";
    }
    return "?";
}

class WidgetTouchTest : public uitest::UiTest {
protected:
    // The position is the button's centre: at (200, 200) the default size covers x 150 to 250 and
    // y 175 to 225. The listeners copy n, since the reference may not outlive this call.
    Button* button(const std::string& n, Node* parent, const Vec2& pos, const Size& size = Size(100, 50)) {
        Button* b = Button::create();
        b->setName(n);
        b->setContentSize(size);
        b->setPosition(pos);
        b->addTouchEventListener([this, n](Ref*, Type t) { log.push_back(n + "." + name(t)); });
        b->addClickEventListener([this, n](Ref*) { log.push_back(n + ".click"); });
        parent->addChild(b);
        return b;
    }

    std::vector<std::string> log;
};

TEST_F(WidgetTouchTest, TapIsBeganEndedClickAndKeepsThePositions) {
    Button* b = button("b", scene, Vec2(200, 200));
    EXPECT_EQ(b->getContentSize(), Size(100, 50));  // no picture: the set size stands
    ASSERT_TRUE(et::tap("b"));
    EXPECT_EQ(log, (std::vector<std::string>{"b.began", "b.ended", "b.click"}));
    EXPECT_EQ(b->getTouchBeganPosition(), Vec2(200, 200));
    EXPECT_FALSE(b->isHighlighted());

    // Down on the button, then off it: the touch ends as cancelled, without a click.
    log.clear();
    // The first move stays on the button and the second leaves it. Both are reported as moved, and
    // only the place of lifting turns the end into a cancel.
    et::drag(Vec2(200, 200), {Vec2(210, 205), Vec2(400, 400)});
    EXPECT_EQ(log, (std::vector<std::string>{"b.began", "b.moved", "b.moved", "b.canceled"}));
    EXPECT_EQ(b->getTouchBeganPosition(), Vec2(200, 200));
    EXPECT_EQ(b->getTouchMovePosition(), Vec2(400, 400));

    // Off it and back on before lifting: a click.
    log.clear();
    et::drag(Vec2(200, 200), {Vec2(400, 400), Vec2(205, 195)});
    EXPECT_EQ(log.back(), "b.click");
}

TEST_F(WidgetTouchTest, WidgetsThatCannotBeTouched) {
    struct Case {
        const char* what;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*change)(Button* b, Layout* panel);
    };
    const Case cases[] = {
        {"disabled", [](Button* b, Layout*) { b->setEnabled(false); }},
        {"touch off", [](Button* b, Layout*) { b->setTouchEnabled(false); }},
        {"hidden", [](Button* b, Layout*) { b->setVisible(false); }},
        {"parent hidden", [](Button*, Layout* p) { p->setVisible(false); }},
        {"shrunk to nothing", [](Button* b, Layout*) { b->setScale(0); }},
        {"parent shrunk to nothing", [](Button*, Layout* p) { p->setScaleX(0); }},
        {"parent widget disabled", [](Button*, Layout* p) { p->setEnabled(false); }},
        {"outside a clipping parent", [](Button* b, Layout* p) {
             // The button alone would accept a tap at its centre, but x 350 lies beyond the
             // panel's width of 300.
             p->setClippingEnabled(true);
             b->setPosition(Vec2(350, 50));  // partly out of the 300 x 100 panel; its centre is outside
         }},
    };
    for (const Case& c : cases) {
        // Panel and button are built anew for each case, so one change cannot hide the effect of
        // the next.
        scene->removeAllChildren();
        log.clear();
        Layout* panel = Layout::create();
        panel->setContentSize(Size(300, 100));
        scene->addChild(panel);
        Button* b = button("b", panel, Vec2(150, 50));
        c.change(b, panel);
        // The point is the button's own middle taken to world space, so the tap follows the button
        // where a case moves it.
        et::tapAt(b->convertToWorldSpace(Vec2(50, 25)));
        EXPECT_TRUE(log.empty()) << c.what;
    }
}

TEST_F(WidgetTouchTest, SwallowingDecidesWhetherTheWidgetBelowHearsTheTouch) {
    button("below", scene, Vec2(200, 200));
    // Added last at the same place, this button lies on top and is asked first.
    Button* above = button("above", scene, Vec2(200, 200));
    et::tapAt(Vec2(200, 200));
    EXPECT_EQ(log, (std::vector<std::string>{"above.began", "above.ended", "above.click"}));

    log.clear();
    above->setSwallowTouches(false);
    et::tapAt(Vec2(200, 200));
    // Each phase goes to both buttons before the next one starts, and the upper button's click
    // comes before the lower one's end.
    EXPECT_EQ(log, (std::vector<std::string>{"above.began", "below.began", "above.ended", "above.click", "below.ended",
                                             "below.click"}));
}

TEST_F(WidgetTouchTest, ModalColourLayerSwallowsEverythingUnderIt) {
    button("under", scene, Vec2(200, 200));
    // A window: a full-screen colour layer that claims and swallows every touch, with its own button on it.
    LayerColor* modal = LayerColor::create(Color4B(0, 0, 0, 128));
    scene->addChild(modal, 100);
    auto* cover = EventListenerTouchOneByOne::create();
    cover->setSwallowTouches(true);
    int covered = 0;
    // Returning true claims the touch, and a listener swallows only touches it has claimed.
    cover->onTouchBegan = [&covered](Touch*, Event*) {
        ++covered;
        return true;
    };
    // Tied to the layer's place in the scene graph, the cover comes before the button under the
    // window but after the window's own children.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(cover, modal);
    button("close", modal, Vec2(600, 300));

    et::tapAt(Vec2(200, 200));
    et::drag(Vec2(210, 210), {Vec2(200, 200), Vec2(190, 190)});
    EXPECT_TRUE(log.empty());
    // One for the tap and one for the whole drag: moves do not count again.
    EXPECT_EQ(covered, 2);

    // The window's own button lies above the cover and still works.
    ASSERT_TRUE(et::tap("close"));
    EXPECT_EQ(log, (std::vector<std::string>{"close.began", "close.ended", "close.click"}));
    // The close button swallowed its touch before the cover could hear it.
    EXPECT_EQ(covered, 2);

    // Once the window goes, the button under it hears touches again.
    log.clear();
    // The cover's listener goes with the layer it is tied to.
    modal->removeFromParent();
    et::tapAt(Vec2(200, 200));
    EXPECT_EQ(log.back(), "under.click");
}

TEST_F(WidgetTouchTest, AHandlerMayRemoveItsOwnWidget) {
    Button* b = button("b", scene, Vec2(200, 200));
    // The parent's reference is dropped while the button is still handling its touch. Afterwards
    // the test looks it up by name and leaves b alone.
    b->addClickEventListener([](Ref* sender) { static_cast<Node*>(sender)->removeFromParent(); });
    ASSERT_TRUE(et::tap("b"));
    et::runPasses(1);
    EXPECT_EQ(et::findNode("b"), nullptr);
}

TEST_F(WidgetTouchTest, CheckBoxFlipsOnTapAndTellsItsEvent) {
    CheckBox* box = CheckBox::create();
    box->setName("box");
    box->setContentSize(Size(40, 40));
    box->setPosition(Vec2(100, 100));
    scene->addChild(box);
    std::vector<std::string> events;
    // The click handler runs before the box flips, so it still sees the old state: the first tap
    // logs "click on" and then "unselected".
    box->addClickEventListener([&](Ref*) { events.push_back(box->isSelected() ? "click on" : "click off"); });
    box->addEventListener([&](Ref*, CheckBox::EventType t) {
        events.push_back(t == CheckBox::EventType::SELECTED ? "selected" : "unselected");
    });
    box->setSelected(true);  // silent
    EXPECT_TRUE(events.empty());
    et::tap("box");
    et::tap("box");
    EXPECT_EQ(events, (std::vector<std::string>{"click on", "unselected", "click off", "selected"}));
    EXPECT_TRUE(box->isSelected());
}

TEST_F(WidgetTouchTest, SliderFollowsTheFinger) {
    Slider* slider = Slider::create();
    slider->setName("slider");
    slider->setContentSize(Size(200, 20));
    slider->setAnchorPoint(Vec2(0, 0));
    slider->setPosition(Vec2(100, 100));
    scene->addChild(slider);
    std::vector<int> percents;
    slider->addEventListener([&](Ref*, Slider::EventType t) {
        if (t == Slider::EventType::ON_PERCENTAGE_CHANGED) percents.push_back(slider->getPercent());
    });
    et::drag(Vec2(150, 110), {Vec2(200, 110), Vec2(400, 110)});
    // The slider spans x 100 to 300, so touching down at 150 already gives 25. At 400 the sum
    // would be 150 percent, which is held at 100, and the slider keeps following a finger that has
    // left it.
    EXPECT_EQ(percents, (std::vector<int>{25, 50, 100}));
    // Values set from code are held to the range as well: -5 becomes 0.
    slider->setPercent(-5);
    EXPECT_EQ(slider->getPercent(), 0);
}

}  // namespace

/*
 * Checks the in-scene modal dialogs and busy notices of ModalAlertDialog. Each is a CoverLayer
 * laid over the scene's current layer, with a panel inside it, and it swallows touches meant for
 * what lies below. Dialogs and notices have one slot each; a press, EndNotify, a timeout or the
 * end of the scene empties the slot concerned. The fixture finds panel and buttons by walking the
 * node tree, taps them, and runs the engine passes that carry out the action. Several tests deal
 * with lifetime: who keeps the target screen alive, and until when.
 */
#include <climits>

#include "SceneFixture.h"
#include "engine/2d/Layer.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/nodes/Menu.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/testing/UiTestKit.h"
#include "SpewCapture.h"
#include "util/CoverLayer.h"
#include "util/ModalAlertDialog.h"

namespace {

using apputil_test::SceneTest;
using apputil_test::Target;
using apputil_test::TouchProbe;

// The scene with a screen layer on it, as the app's screens have.
class ModalAlertTest : public SceneTest {
protected:
    // The base set-up goes first because scene_ comes from it. target_ is made with new, so the
    // fixture holds a reference of its own and gives it back in TearDown.
    void SetUp() override {
        SceneTest::SetUp();
        screen_ = engine::Layer::create();
        scene_->addChild(screen_);
        target_ = new Target();
    }
    void TearDown() override {
        target_->release();
        SceneTest::TearDown();
    }

    // Gives null for a null cover and also for a cover without a panel, so callers can pass on
    // whatever the slot holds.
    static engine::Sprite* Panel(CoverLayer* cover) {
        return cover ? dynamic_cast<engine::Sprite*>(cover->getChildByTag(ModalAlertDialog::kPanelTag)) : nullptr;
    }
    // The dialog's buttons, left to right.
    static std::vector<engine::MenuItem*> Buttons(CoverLayer* cover) {
        std::vector<engine::MenuItem*> items;
        engine::Sprite* panel = Panel(cover);
        // Without a panel the loop runs over an empty list and no buttons come back. Both branches
        // yield a list by value, so the loop walks a copy of the children.
        for (engine::Node* child : panel ? panel->getChildren() : std::vector<engine::Node*>()) {
            if (auto* menu = dynamic_cast<engine::Menu*>(child)) {
                for (engine::Node* item : menu->getChildren()) items.push_back(dynamic_cast<engine::MenuItem*>(item));
            }
        }
        return items;
    }
    // The text sits in a Label child of the item; an item without one gives an empty string.
    static std::string ButtonText(engine::MenuItem* item) {
        for (engine::Node* child : item->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        }
        return "";
    }
    // A tap only triggers the button. The action runs in a later pass, so the passes are run here
    // and callers can check the result at once.
    static void Press(engine::Node* node) {
        engine::testing::tapAt(engine::testing::worldCenter(node));
        engine::testing::runPasses(2);
    }

    engine::Layer* screen_ = nullptr;
    // Records the handlers that ran, by name: "first" for OnFirst and "second" for OnSecond.
    Target* target_ = nullptr;
};

TEST_F(ModalAlertTest, ConfirmShowsItsPanelOnTheTopLayerAndSwallowsTouchesBelow) {
    // Sits on the layer that the cover will block and counts the touches that get through to it.
    TouchProbe below(screen_);
    ModalAlertDialog::Confirm("要退出吗？", target_, menu_selector(Target::OnFirst), menu_selector(Target::OnSecond));
    CoverLayer* cover = ModalAlertDialog::GetDialogCover();
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->getParent(), screen_);
    // The highest possible order keeps the cover above its siblings, which it needs in order to
    // catch their touches.
    EXPECT_EQ(cover->getLocalZOrder(), INT_MAX);

    engine::Sprite* panel = Panel(cover);
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getTextureFile(), "ModalAlert/dialogBox1.png");
    EXPECT_EQ(panel->getPosition(), engine::Vec2(568, 320));
    const engine::Size box = panel->getContentSize();

    std::vector<engine::MenuItem*> buttons = Buttons(cover);
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(ButtonText(buttons[0]), "确定");
    EXPECT_EQ(ButtonText(buttons[1]), "取消");
    // Two buttons stand at 30% and 70% of the panel's width, a single one at 50%, and in both
    // layouts at a quarter of its height.
    EXPECT_EQ(buttons[0]->getPosition(), engine::Vec2(box.width * 0.3f, box.height * 0.25f));
    EXPECT_EQ(buttons[1]->getPosition(), engine::Vec2(box.width * 0.7f, box.height * 0.25f));

    const std::string dump = engine::testing::dumpScene();
    EXPECT_NE(dump.find("text=\"要退出吗？\""), std::string::npos) << dump;

    // Beside the panel and on the panel away from its buttons: nothing reaches the screen.
    engine::testing::tapAt({20, 20});
    // The centre plus 0.4 of the height lies at 90% of the panel's height, far from the buttons at
    // 25%.
    engine::testing::tapAt(engine::testing::worldCenter(panel) + engine::Vec2(0, box.height * 0.4f));
    EXPECT_EQ(below.began, 0);
    EXPECT_TRUE(target_->calls.empty());

    Press(buttons[1]);
    EXPECT_EQ(target_->calls, (std::vector<std::string>{"second"}));
    EXPECT_EQ(ModalAlertDialog::GetDialogCover(), nullptr);
    EXPECT_EQ(screen_->getChildrenCount(), 1u);  // only the probe is left
    // The same tap that was swallowed before now arrives, so it was the cover that held it back.
    engine::testing::tapAt({20, 20});
    EXPECT_EQ(below.began, 1);
}

TEST_F(ModalAlertTest, TellTakesTheDialogSlotAndLeavesTheNoticeAlone) {
    ModalAlertDialog::StartNotify("请稍候", 0);
    CoverLayer* notice = ModalAlertDialog::GetNoticeCover();
    ModalAlertDialog::Confirm("确认？", target_, menu_selector(Target::OnFirst), menu_selector(Target::OnSecond));
    // Tell and Confirm share the dialog slot, so this call replaces the open question. The notice
    // has its own slot and must stay the same object.
    ModalAlertDialog::Tell("出错了", target_, menu_selector(Target::OnFirst), "知道了");
    engine::testing::runPasses(1);

    CoverLayer* tell = ModalAlertDialog::GetDialogCover();
    ASSERT_NE(tell, nullptr);
    EXPECT_EQ(ModalAlertDialog::GetNoticeCover(), notice);
    int covers = 0;
    // Adds 1 for each child that is a CoverLayer. The notice and the tell make 2; a leftover
    // confirm would make 3.
    for (engine::Node* child : screen_->getChildren()) covers += dynamic_cast<CoverLayer*>(child) != nullptr;
    EXPECT_EQ(covers, 2);  // the confirm dialog went

    std::vector<engine::MenuItem*> buttons = Buttons(tell);
    ASSERT_EQ(buttons.size(), 1u);
    EXPECT_EQ(ButtonText(buttons[0]), "知道了");
    const engine::Size box = Panel(tell)->getContentSize();
    EXPECT_EQ(buttons[0]->getPosition(), engine::Vec2(box.width * 0.5f, box.height * 0.25f));

    // The tell came last, so it is on top of the notice and takes the press.
    Press(buttons[0]);
    EXPECT_EQ(target_->calls, (std::vector<std::string>{"first"}));
    EXPECT_EQ(ModalAlertDialog::GetDialogCover(), nullptr);
    EXPECT_EQ(ModalAlertDialog::GetNoticeCover(), notice);
}

TEST_F(ModalAlertTest, ADialogWithoutATargetOnlyCloses) {
    // Target and handler are both needed for an action. With either one null the press has nothing
    // to call, but it must still close the dialog, or the cover would go on blocking the screen.
    const struct {
        const char* name;
        engine::Ref* target;
        SEL_MenuHandler selector;
    } cases[] = {
        {"no target", nullptr, menu_selector(Target::OnFirst)},
        {"no action", target_, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ModalAlertDialog::Tell("提示", c.target, c.selector, "好");
        CoverLayer* cover = ModalAlertDialog::GetDialogCover();
        ASSERT_NE(cover, nullptr);
        Press(Buttons(cover).at(0));
        EXPECT_EQ(ModalAlertDialog::GetDialogCover(), nullptr);
    }
    EXPECT_TRUE(target_->calls.empty());
}

// The pressed dialog has to leave the slot before its action runs. If it were closed afterwards,
// the second dialog, opened from inside the action, would be taken away with it.
TEST_F(ModalAlertTest, AnActionThatOpensTheNextDialogKeepsIt) {
    struct Chain : Target {
        void OpenNext(engine::Ref*) {
            calls.push_back("open");
            ModalAlertDialog::Tell("第二个", this, menu_selector(Target::OnSecond), "好");
        }
    };
    Chain* chain = new Chain();
    // The cast turns a pointer to a Chain member into the general handler type, which is valid
    // because the target passed with it really is a Chain.
    ModalAlertDialog::Tell("第一个", chain, static_cast<SEL_MenuHandler>(&Chain::OpenNext), "好");
    Press(Buttons(ModalAlertDialog::GetDialogCover()).at(0));
    CoverLayer* second = ModalAlertDialog::GetDialogCover();
    ASSERT_NE(second, nullptr);
    EXPECT_NE(engine::testing::dumpScene().find("text=\"第二个\""), std::string::npos);
    Press(Buttons(second).at(0));
    EXPECT_EQ(chain->calls, (std::vector<std::string>{"open", "second"}));
    EXPECT_EQ(ModalAlertDialog::GetDialogCover(), nullptr);
    chain->release();
}

TEST_F(ModalAlertTest, ABusyNoticeHasNoButtonsSwallowsTouchesAndClosesItselfAfterItsSeconds) {
    TouchProbe below(screen_);
    ModalAlertDialog::StartNotify("加载中", 3);
    CoverLayer* notice = ModalAlertDialog::GetNoticeCover();
    ASSERT_NE(notice, nullptr);
    EXPECT_EQ(Panel(notice)->getTextureFile(), "ModalAlert/dialogBox.png");
    EXPECT_TRUE(Buttons(notice).empty());
    engine::testing::tapAt({568, 320});
    EXPECT_EQ(below.began, 0);

    // 2.8 seconds are short of the 3 requested and 2.8 + 0.4 = 3.2 are past them, which leaves
    // some room on both sides of the limit.
    engine::testing::advance(2.8);
    EXPECT_EQ(ModalAlertDialog::GetNoticeCover(), notice);
    engine::testing::advance(0.4);
    EXPECT_EQ(ModalAlertDialog::GetNoticeCover(), nullptr);
    engine::testing::tapAt({568, 320});
    EXPECT_EQ(below.began, 1);
}

TEST_F(ModalAlertTest, ANoticeWithoutSecondsStaysUntilEndNotify) {
    ModalAlertDialog::StartNotifyH("请稍候", 0);
    CoverLayer* notice = ModalAlertDialog::GetNoticeCover();
    ASSERT_NE(notice, nullptr);
    // A duration of 0 means no time limit, so even ten seconds must leave the notice in place.
    engine::testing::advance(10.0, 0.25f);
    EXPECT_EQ(ModalAlertDialog::GetNoticeCover(), notice);
    ModalAlertDialog::EndNotify();
    EXPECT_EQ(ModalAlertDialog::GetNoticeCover(), nullptr);
    EXPECT_EQ(screen_->getChildrenCount(), 0u);
    ModalAlertDialog::EndNotify();  // nothing left to close
}

TEST_F(ModalAlertTest, CoversLeavingWithTheirSceneEmptyTheirSlots) {
    ModalAlertDialog::Ask("Sure?", target_, menu_selector(Target::OnFirst), menu_selector(Target::OnSecond));
    ModalAlertDialog::StartNotify("wait", 5);
    ASSERT_NE(ModalAlertDialog::GetDialogCover(), nullptr);
    std::vector<engine::MenuItem*> buttons = Buttons(ModalAlertDialog::GetDialogCover());
    ASSERT_EQ(buttons.size(), 2u);
    EXPECT_EQ(ButtonText(buttons[0]), "Yes");
    EXPECT_EQ(ButtonText(buttons[1]), "No");

    // The covers go down with the old scene and no button is pressed. The slots have to empty
    // themselves, or the getters would hand out pointers to destroyed covers, and no action may
    // run on the way.
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    engine::testing::runPasses(2);
    EXPECT_EQ(ModalAlertDialog::GetDialogCover(), nullptr);
    EXPECT_EQ(ModalAlertDialog::GetNoticeCover(), nullptr);
    EXPECT_TRUE(target_->calls.empty());
}

// A screen that is its own dialog's target, as screens usually are.
class Screen : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(Screen)
    ~Screen() override {
        if (gone) *gone = true;
    }
    void OnOk(engine::Ref*) { ++presses; }
    // Points at a flag owned by the test, which can be read after the screen is destroyed. Null
    // means that nobody is watching.
    bool* gone = nullptr;
    int presses = 0;
};

// The cover is a child of the screen and the screen is the dialog's target. If the open dialog
// retained its target, the two would hold each other and the screen would never be destroyed.
TEST_F(ModalAlertTest, AnOpenDialogNeverKeepsItsScreenAlive) {
    bool gone = false;
    Screen* screen = Screen::create();
    screen->gone = &gone;
    scene_->addChild(screen);
    ModalAlertDialog::Confirm("?", screen, static_cast<SEL_MenuHandler>(&Screen::OnOk), nullptr);
    // This screen was added after screen_, so it is the current layer and becomes the cover's
    // parent.
    ASSERT_EQ(ModalAlertDialog::GetDialogCover()->getParent(), screen);
    engine::Director::getInstance()->replaceScene(engine::Scene::create());
    engine::testing::runPasses(2);
    EXPECT_TRUE(gone);
    EXPECT_EQ(ModalAlertDialog::GetDialogCover(), nullptr);
}

// Between press and action the target does have to be held, unlike while the dialog is merely
// open. Without that, the posted action would call OnOk on a destroyed screen.
TEST_F(ModalAlertTest, APressedDialogsScreenLivesUntilItsActionRan) {
    bool gone = false;
    Screen* screen = Screen::create();
    screen->gone = &gone;
    scene_->addChild(screen);
    ModalAlertDialog::Tell("!", screen, static_cast<SEL_MenuHandler>(&Screen::OnOk), "OK");
    engine::MenuItem* ok = Buttons(ModalAlertDialog::GetDialogCover()).at(0);
    ok->activate();  // pressed, then the screen is dropped before the action's pass
    // The extra reference keeps the pointer valid across removeFromParent. Once it is released,
    // only the pending action holds the screen, which is why gone is still false.
    screen->retain();
    screen->removeFromParent();
    screen->release();
    EXPECT_FALSE(gone);
    engine::testing::runPasses(2);
    // The action has run and its hold on the screen is gone, so the screen is destroyed within
    // these passes.
    EXPECT_TRUE(gone);
}

TEST_F(ModalAlertTest, NothingIsShownWithoutALayerOrWithoutThePanelArt) {
    screen_->removeFromParent();  // a running scene without children
    ModalAlertDialog::ConfirmH("?", target_, menu_selector(Target::OnFirst), "A", menu_selector(Target::OnSecond), "B");
    // With no layer to carry a cover, both calls return without filling their slots.
    ModalAlertDialog::StartNotify("wait", 0);
    EXPECT_EQ(ModalAlertDialog::GetDialogCover(), nullptr);
    EXPECT_EQ(ModalAlertDialog::GetNoticeCover(), nullptr);
    EXPECT_EQ(ModalAlertDialog::GetCurrentSceneLayer(), nullptr);

    engine::Layer* layer = engine::Layer::create();
    scene_->addChild(layer);
    EXPECT_EQ(ModalAlertDialog::GetCurrentSceneLayer(), layer);
    // Without search paths the panel image cannot be found. Tell then has to give up completely,
    // since a cover without a panel would swallow touches and offer no button to close it.
    engine::FileUtils::getInstance()->setSearchPaths({});
    testsupport::SpewCapture spew;
    ModalAlertDialog::Tell("!", target_, menu_selector(Target::OnFirst), "OK");
    EXPECT_EQ(ModalAlertDialog::GetDialogCover(), nullptr);
    EXPECT_EQ(layer->getChildrenCount(), 0u);  // no cover left blocking the screen
    // Stops the test unless there is exactly one warning, because the next line reads the first
    // entry.
    ASSERT_EQ(spew.Texts(SPEW_WARNING).size(), 1u);
    EXPECT_NE(spew.Texts(SPEW_WARNING)[0].find("ModalAlert/dialogBox1.png"), std::string::npos);
}

}  // namespace

/*
 * Drives the examine loading overlay inside a running scene and checks what it shows, when it
 * signals its delegate and how it treats touches. A recorder passed to CreateUI notes the delegate
 * calls, while labels and bars are looked up by node name in the live scene. Creation and entering
 * are separate steps: texts and progress may be set in between, but the start signal comes only
 * once addChild has put the overlay into the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../apputil/SceneFixture.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineLoadingUI.h"

namespace {

using apputil_test::SceneTest;
using apputil_test::TouchProbe;

struct StartRecorder : ExamineLoadingUI::IDelegate {
    void StartExamineLoading() override {
        // What the overlay shows when it gives the signal.
        auto* label = engine::testing::find<engine::ui::Text>("Text_1");
        // The label is read inside the callback, so the recorded string proves that the percentage
        // was already written when the signal came. A null label is recorded as "no label", which
        // is what the test without a layout expects.
        calls.push_back("start at " + (label ? label->getString() : std::string("no label")));
    }
    void EndExamineLoading() override { calls.push_back("end"); }
    std::vector<std::string> calls;
};

std::string Label() { return engine::testing::find<engine::ui::Text>("Text_1")->getString(); }

TEST_F(SceneTest, EnteringShowsNoProgressThenGivesTheSignal) {
    StartRecorder recorder;
    ExamineLoadingUI* overlay = ExamineLoadingUI::CreateUI(&recorder);
    // Progress set before entering must not survive: 55 goes in here, yet both the label and the
    // bar stand at 0 when the signal is given.
    overlay->UpdateProgress(55);
    EXPECT_TRUE(recorder.calls.empty()) << "nothing before it enters";
    scene_->addChild(overlay);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"start at 0%"});
    EXPECT_EQ(engine::testing::find<engine::ui::LoadingBar>("LoadingBar_1")->getPercent(), 0);
}

TEST_F(SceneTest, WithoutADelegateTheOverlayOnlyShows) {
    ExamineLoadingUI* overlay = ExamineLoadingUI::CreateUI(nullptr);
    scene_->addChild(overlay);
    EXPECT_EQ(Label(), "0%");
    overlay->UpdateTitle("资源加载中......");
    overlay->UpdateProgress(100);
    EXPECT_EQ(Label(), "100%");
    EXPECT_EQ(engine::testing::find<engine::ui::LoadingBar>("LoadingBar_1")->getPercent(), 100);
    EXPECT_EQ(engine::testing::find<engine::ui::Text>("txtTitle")->getString(), "资源加载中......");
    overlay->UpdateProgress(130);
    EXPECT_EQ(Label(), "130%") << "not clamped";
}

TEST_F(SceneTest, HidingTheProgressHidesItsThreeWidgetsTogether) {
    ExamineLoadingUI* overlay = ExamineLoadingUI::CreateUI(nullptr);
    scene_->addChild(overlay);
    const char* const widgets[] = {"Image_10", "LoadingBar_1", "Text_1"};
    // Hiding comes first, since a widget that ignored the call would still be visible and fail the
    // first round. Showing then proves that the change can be undone.
    for (bool visible : {false, true}) {
        overlay->ShowProgressBar(visible);
        for (const char* name : widgets) {
            EXPECT_EQ(engine::testing::findNode(name)->isVisible(), visible) << name;
        }
        EXPECT_TRUE(engine::testing::findNode("txtTitle")->isVisible());
    }
}

TEST_F(SceneTest, TheOverlaySwallowsTouchesUntilItIsRemoved) {
    TouchProbe below(scene_);
    ExamineLoadingUI* overlay = ExamineLoadingUI::CreateUI(nullptr);
    scene_->addChild(overlay);
    // Both taps hit the same point, so removing the overlay is the one thing that changes between
    // them. The probe below counts 0 while it is covered and 1 afterwards.
    engine::testing::tapAt({568, 320});
    EXPECT_EQ(below.began, 0);
    overlay->removeFromParent();
    engine::testing::tapAt({568, 320});
    EXPECT_EQ(below.began, 1);
}

}  // namespace

namespace {

TEST_F(SceneTest, WithoutItsLayoutTheOverlayStillSignalsAndSwallows) {
    // The path has to be changed before CreateUI so that no layout is found. The overlay then has
    // no children, and UpdateTitle and ShowProgressBar have to cope with widgets that do not
    // exist.
    ResourceUtil::setFileNamePath("no-such-folder/");
    TouchProbe below(scene_);
    StartRecorder recorder;
    ExamineLoadingUI* overlay = ExamineLoadingUI::CreateUI(&recorder);
    overlay->UpdateTitle("x");
    overlay->ShowProgressBar(false);
    scene_->addChild(overlay);
    EXPECT_EQ(recorder.calls, std::vector<std::string>{"start at no label"});
    EXPECT_EQ(overlay->getChildrenCount(), 0u);
    engine::testing::tapAt({568, 320});
    EXPECT_EQ(below.began, 0);
}

}  // namespace

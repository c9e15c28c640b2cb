/*
 * Checks the guide layer in its two roles: a tutorial that swallows the tap closing it, and a hint
 * that lets touches pass to what lies beneath. Show puts the guide above the rest of the scene,
 * and Owner counts the callbacks it makes. Whether a tutorial has been seen is kept in the
 * key-value store, so a second showing in the same test behaves differently from the first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "TolvaneTestKit.h"
#include "engine/base/KeyValueStore.h"
#include "engine/testing/Recorders.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Button.h"
#include "fmod/fmod.hpp"
#include "tolvane/reading/GuideUI.h"
#include "util/SoundConfigUtil.h"

namespace {

using tolvane::reading::GuideUI;
using tolvanetest::ReadingTest;

bool EndsWith(const std::string& text, const std::string& end) {
    // The length check comes first, as the unsigned subtraction would wrap around for a text
    // shorter than the ending.
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

struct Owner : GuideUI::IDelegate {
    void OnTouch() override { ++touches; }
    int touches = 0;
};

class GuideTest : public tolvanetest::ReadingSoundTest {
protected:
    GuideUI* Show(int type) {
        GuideUI* guide = GuideUI::CreateUI(&m_owner, type);
        // The order of 100 puts the guide above nodes added with the default order, such as the
        // buttons the tests place beneath it.
        engine::Director::getInstance()->getRunningScene()->addChild(guide, 100);
        return guide;
    }
    static bool Present() {
        return engine::Director::getInstance()->getRunningScene()->getChildByName(GuideUI::kName) != nullptr;
    }
    Owner m_owner;
};

TEST_F(GuideTest, ATutorialShowsOnceAndItsFirstTapClosesIt) {
    struct Case {
        int type;
        const char* key;
        const char* layout;
    } cases[] = {{1, "GUIDE_READING_HOME", "yindao1"}, {2, "GUIDE_READING_CARD", "yindao2"},
                 {3, "GUIDE_READING_RECORD", "yindao3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        m_owner.touches = 0;
        // A button beneath the tutorial does not hear its closing tap.
        engine::ui::Button* beneath = engine::ui::Button::create();
        // Centred at (568, 320), this size covers 1136 by 640 points, so the tap at (500, 300)
        // would surely press the button if the tutorial let it through.
        beneath->setContentSize(engine::Size(1136, 640));
        beneath->ignoreContentAdaptWithSize(false);
        beneath->setPosition(engine::Vec2(568, 320));
        int pressed = 0;
        beneath->addClickEventListener([&](engine::Ref*) { ++pressed; });
        engine::Director::getInstance()->getRunningScene()->addChild(beneath);

        GuideUI* guide = Show(c.type);
        // Checked before the tap: the flag is set on showing, so a tutorial that is never tapped
        // away still counts as seen.
        EXPECT_TRUE(engine::KeyValueStore::getInstance()->getBoolForKey(c.key)) << "marked when shown";
        EXPECT_NE(nullptr, guide->findChildByName(c.layout));
        engine::testing::tapAt(engine::Vec2(500, 300));
        EXPECT_FALSE(Present());
        EXPECT_EQ(1, m_owner.touches);
        EXPECT_EQ(0, pressed);

        // Seen: the next one goes at once and tells its owner once.
        Show(c.type);
        // No tap comes before this check. The count of 2 is one callback from the closing tap and
        // one from the tutorial that left by itself.
        EXPECT_FALSE(Present());
        EXPECT_EQ(2, m_owner.touches);
        beneath->removeFromParent();
    }
}

TEST_F(GuideTest, AHintLayerLetsTouchesThroughAndClearsItsHint) {
    engine::ui::Button* beneath = engine::ui::Button::create();
    beneath->setContentSize(engine::Size(200, 200));
    beneath->ignoreContentAdaptWithSize(false);
    beneath->setPosition(engine::Vec2(400, 300));
    int pressed = 0;
    beneath->addClickEventListener([&](engine::Ref*) { ++pressed; });
    engine::Director::getInstance()->getRunningScene()->addChild(beneath);
    GuideUI* hint = Show(0);
    ASSERT_NE(nullptr, hint->GetContent());

    struct Case {
        engine::Vec2 at;
        size_t shown;  // nodes in the hint afterwards
    } cases[] = {{{-100, -100}, 0}, {{0, -1000}, 0}, {{400, 300}, 2}, {{500, 300}, 2}};
    for (const Case& c : cases) {
        hint->SetPos(c.at);
        EXPECT_EQ(c.shown, hint->GetContent()->getChildren().size()) << c.at.x << "," << c.at.y;
    }
    EXPECT_NE(nullptr, hint->GetContent()->findChildByName("shou"));

    engine::testing::SoundRecorder sounds;
    engine::testing::tapAt(engine::Vec2(400, 300));
    EXPECT_EQ(1, pressed) << "the button beneath is pressed";
    EXPECT_TRUE(hint->GetContent()->getChildren().empty()) << "the hand is gone";
    // One tap has three effects here: the button is pressed, the hint is cleared and the owner is
    // told. The layer itself stays for the next SetPos.
    EXPECT_EQ(1, m_owner.touches);
    EXPECT_TRUE(Present());
    ASSERT_EQ(1u, sounds.records().size());
    EXPECT_TRUE(EndsWith(sounds.records()[0], "res/tolvane/reading2/click/click.mp3")) << sounds.records()[0];

    hint->SetPos(engine::Vec2(0, 0));
    EXPECT_NE(nullptr, hint->GetContent()->findChildByName("huiben0912_yindao")) << "the swipe hint";

    hint->SetClickSound(false);
    engine::testing::tapAt(engine::Vec2(900, 500));
    // The count stays at the one sound recorded earlier, as the recorder has been running since
    // before the first tap.
    EXPECT_EQ(1u, sounds.records().size()) << "no click sound once switched off";
}

TEST_F(GuideTest, TheRecordingTutorialStopsItsMouthWhenItsSoundEnds) {
    engine::testing::SoundRecorder sounds;
    GuideUI* guide = Show(3);
    ASSERT_EQ(1u, sounds.records().size());
    EXPECT_TRUE(EndsWith(sounds.records()[0], "res/tolvane/reading2/guide/guide3.mp3")) << sounds.records()[0];
    engine::Node* mouth = guide->GetContent()->getChildByName("FileNode_6");
    ASSERT_NE(nullptr, mouth);
    // The timeline runs as an action on the mouth node under the node's own tag, so that tag is
    // the way to find it.
    auto* timeline = dynamic_cast<engine::ui::Timeline*>(mouth->getActionByTag(mouth->getTag()));
    ASSERT_NE(nullptr, timeline);
    engine::testing::advance(0.1);
    EXPECT_TRUE(timeline->isPlaying()) << "the mouth moves while the guide speaks";
    // The end of the sound is reported by hand, with the path as the guide expects it, without the
    // leading "res/". The mouth must stop and go back to frame 0, not freeze half open.
    guide->OnPlayDone("tolvane/reading2/guide/guide3.mp3");
    EXPECT_FALSE(timeline->isPlaying());
    EXPECT_EQ(0, timeline->getCurrentFrame());
}

}  // namespace

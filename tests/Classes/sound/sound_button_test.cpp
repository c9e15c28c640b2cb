/*
 * Puts the music button into a running scene and taps its check box, checking that the box, the
 * stored "BGM" flag and the audible music agree. A selected box means music off, so SetBGM(false)
 * and a selected box are the same state. PlayBGM keeps its file remembered while music is off, and
 * the tap that turns music on starts that file.
 */
#include <gtest/gtest.h>

#include <string>

#include "SoundTestKit.h"
#include "TestPaths.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/CheckBox.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"

using engine::ui::CheckBox;

namespace {

class SoundButtonTest : public soundtest::SoundTest {
protected:
    // The old root is saved in the initializer, before the body replaces it, and the destructor
    // puts it back so that later tests find their resources.
    SoundButtonTest() : m_previousRoot(ResourceUtil::getFileNamePath()) {
        ResourceUtil::setFileNamePath(testsupport::SourcePath("res/"));
        engine::testing::installView(engine::Size(1920, 1080), engine::Size(1136, 640));
        scene = engine::Scene::create();
        engine::Director::getInstance()->runWithScene(scene);
        engine::testing::runPasses(1);
    }
    ~SoundButtonTest() override { ResourceUtil::setFileNamePath(m_previousRoot); }

    // Looked up by name at each call, so it gives null while no button is in the running scene.
    CheckBox* Box() { return engine::testing::find<CheckBox>("CheckBox_1"); }

    engine::Scene* scene = nullptr;

private:
    std::string m_previousRoot;
};

TEST_F(SoundButtonTest, ButtonTurnsTheRememberedBackgroundMusicOnAndOff) {
    const std::string m = Wav("m.wav", 300);
    SoundConfigUtil::SetBGM(false);
    SoundConfigUtil::AddSoundButton(scene);
    ASSERT_NE(Box(), nullptr);
    EXPECT_TRUE(Box()->isSelected());  // selected: music off

    SoundConfigUtil::PlayBGM(m);
    EXPECT_FALSE(Playing(m));

    ASSERT_TRUE(engine::testing::tap("CheckBox_1"));
    EXPECT_FALSE(Box()->isSelected());
    // The default is the opposite of the expected value, so a key that was never written fails as
    // well.
    EXPECT_TRUE(engine::KeyValueStore::getInstance()->getBoolForKey("BGM", false));
    ASSERT_TRUE(Playing(m));
    // One second is more than three lengths of the 300 ms file, so only a looping sound is still
    // playing.
    engine::testing::advance(1.0);
    EXPECT_TRUE(Playing(m));  // looping

    ASSERT_TRUE(engine::testing::tap("CheckBox_1"));
    EXPECT_TRUE(Box()->isSelected());
    EXPECT_FALSE(engine::KeyValueStore::getInstance()->getBoolForKey("BGM", true));
    EXPECT_FALSE(Playing(m));
    SoundConfigUtil::PlayBGM(m);
    EXPECT_FALSE(Playing(m));
}

TEST_F(SoundButtonTest, OneButtonMovesFromParentToParentNearTheTopRightCorner) {
    SoundConfigUtil::AddSoundButton(scene);
    engine::Node* button = engine::testing::findNode("sound_icon");
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getPosition(), engine::Vec2(1136 - 50, 640 - 50));
    EXPECT_FALSE(Box()->isSelected());  // "BGM" never stored: music on

    engine::Node* layer = engine::Node::create();
    scene->addChild(layer);
    SoundConfigUtil::AddSoundButton(layer);
    EXPECT_EQ(button->getParent(), layer);
    EXPECT_EQ(engine::testing::findNode("sound_icon"), button);
    size_t buttons = 0;
    for (engine::Node* child : scene->getChildren()) {
        // Counting the scene's own children shows that the move took the button off its old
        // parent.
        buttons += child == button ? 1 : 0;
    }
    EXPECT_EQ(buttons, 0u);

    SoundConfigUtil::SetBGM(false);
    EXPECT_TRUE(Box()->isSelected());
    SoundConfigUtil::OnButtonClick(nullptr, CheckBox::EventType::UNSELECTED);  // no sender: nothing
    EXPECT_FALSE(SoundConfigUtil::GetBGM());
}

TEST_F(SoundButtonTest, MissingLayoutGivesNoButton) {
    // The test puts no layout in this directory, so loading the button fails.
    ResourceUtil::setFileNamePath(scope.writablePath());
    SoundConfigUtil::AddSoundButton(scene);
    EXPECT_EQ(engine::testing::findNode("sound_icon"), nullptr);
    EXPECT_EQ(ResourceUtil::GetPushedCount(), 0);
    SoundConfigUtil::SetBGM(false);  // no button to show it on
    EXPECT_FALSE(SoundConfigUtil::GetBGM());
}

}  // namespace

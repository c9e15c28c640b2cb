#include "stage/ui/SettingupUI.h"

#include <gtest/gtest.h>
#include <sndfile.h>

#include <string>
#include <vector>

#include "HudTestKit.h"
#include "engine/base/KeyValueStore.h"
#include "engine/testing/JavaCallRecorder.h"
#include "engine/ui/widgets/CheckBox.h"
#include "engine/ui/widgets/Text.h"
#include "login/AccountSave.h"
#include "util/JniUtil.h"

namespace {

class SettingupTest : public hudtest::HudTest {
protected:
    void TearDown() override {
        engine::FileUtils::setBeforeRenameHook(nullptr);
        HudTest::TearDown();
    }

    static engine::KeyValueStore* Store() { return engine::KeyValueStore::getInstance(); }
    SettingupUI* Open() {
        SettingupUI* window = SettingupUI::createUI();
        EXPECT_NE(window, nullptr);
        return window;
    }
    static std::string Grade(SettingupUI* window) {
        auto* text = dynamic_cast<engine::ui::Text*>(window->findChildByName("txtGrade"));
        return text ? text->getString() : "<none>";
    }
    static engine::ui::CheckBox* Box(SettingupUI* window, const char* name) {
        return dynamic_cast<engine::ui::CheckBox*>(window->findChildByName(name));
    }
    // A silent looping-music file the FMOD stand-in can read.
    std::string Music(const std::string& name) {
        const std::string path = engine_.writablePath() + name;
        SF_INFO info{};
        info.samplerate = 8000;
        info.channels = 1;
        info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
        SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
        std::vector<short> samples(8000, 0);
        sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
        sf_close(file);
        return path;
    }
    static bool Playing(const std::string& file) {
        SoundConfigUtil::channel_info_t* info = SoundConfigUtil::GetChannel(file);
        bool playing = false;
        return info && info->channel && info->channel->isPlaying(&playing) == FMOD_OK && playing;
    }
};

TEST_F(SettingupTest, TheGradeOpensAtTheStoredTextElseTheActorsGrade) {
    const struct {
        const char* stored;  // nullptr: no setting
        int actorGrade;      // -1: no signed-in player
        int grade;
        const char* label;
    } cases[] = {
        {nullptr, 4, 4, "四年级"}, {nullptr, 0, 1, "一年级"}, {nullptr, 7, 1, "一年级"}, {nullptr, 6, 6, "六年级"},
        {nullptr, -1, 1, "一年级"}, {"", 2, 2, "二年级"},       {"5", 2, 5, "五年级"},    {"abc", 4, 0, "一年级"},
        {"9", 4, 9, "一年级"},  // taken without a range test
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored ? c.stored : "<none>") + " / " + std::to_string(c.actorGrade));
        Game::Instance()->Reset();
        if (c.actorGrade >= 0) {
            devserver::Account account = Account();
            account.grade = c.actorGrade;
            SignIn(account);
        }
        if (c.stored) {
            Store()->setStringForKey(SettingupUI::kGradeKey, c.stored);
        } else {
            Store()->deleteValueForKey(SettingupUI::kGradeKey);
        }
        SettingupUI* window = Open();
        ASSERT_NE(window, nullptr);
        EXPECT_EQ(window->getParent(), scene_);
        EXPECT_EQ(window->GetGrade(), c.grade);
        EXPECT_EQ(Grade(window), c.label);
        window->removeFromParent();
    }
}

TEST_F(SettingupTest, TheArrowsStayWithinOneToSixAndOnlyConfirmStores) {
    const struct {
        const char* stored;
        std::vector<const char*> taps;
        int grade;
        const char* label;
    } cases[] = {
        {"1", {"btnLeft"}, 1, "一年级"},
        {"6", {"btnRight"}, 6, "六年级"},
        {"3", {"btnRight", "btnRight"}, 5, "五年级"},
        {"3", {"btnLeft", "btnLeft", "btnLeft"}, 1, "一年级"},
        {"abc", {"btnRight"}, 1, "一年级"},  // from 0
        {"abc", {"btnLeft"}, 0, "一年级"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.stored) + " " + std::to_string(c.taps.size()));
        Store()->setStringForKey(SettingupUI::kGradeKey, c.stored);
        SettingupUI* window = Open();
        ASSERT_NE(window, nullptr);
        for (const char* button : c.taps) Tap(window->findChildByName(button));
        EXPECT_EQ(window->GetGrade(), c.grade);
        EXPECT_EQ(Grade(window), c.label);
        EXPECT_EQ(Store()->getStringForKey(SettingupUI::kGradeKey), c.stored) << "nothing stored yet";
        Tap(window->findChildByName("btn"));
        EXPECT_EQ(Window<SettingupUI>(), nullptr);
        EXPECT_EQ(Store()->getStringForKey(SettingupUI::kGradeKey), std::to_string(c.grade));
        engine::testing::runPasses(1);
    }
}

// The switches are stored at once and read again at the next start; the music switch acts on the music:
// off stops the hub's music and keeps the next stage's silent, on plays the current music again.
TEST_F(SettingupTest, SwitchesAreStoredAtOnceAndTheMusicSwitchActsOnTheMusic) {
    const std::string hub = Music("hub.wav");
    const std::string dungeon = Music("dungeon.wav");
    SoundConfigUtil::PlayMusic(hub);
    ASSERT_TRUE(Playing(hub));

    SettingupUI* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(Box(window, "boxBackground")->isSelected());
    ASSERT_TRUE(Box(window, "boxEffect")->isSelected());
    Tap(Box(window, "boxBackground"));
    Tap(Box(window, "boxEffect"));
    EXPECT_FALSE(Box(window, "boxBackground")->isSelected());
    EXPECT_EQ(Store()->getStringForKey("background"), "0");
    EXPECT_EQ(Store()->getStringForKey("effect"), "0");
    EXPECT_EQ(window->getParent(), scene_) << "the window stays open";
    EXPECT_FALSE(Playing(hub));
    engine::testing::advance(0.5);
    EXPECT_FALSE(Playing(hub));

    SoundConfigUtil::StopMusic();  // the hub is left for another stage
    SoundConfigUtil::PlayMusic(dungeon);
    engine::testing::advance(0.5);
    EXPECT_FALSE(Playing(dungeon));

    // A new process over the same folder.
    window->removeFromParent();
    Store()->reload();
    SoundConfigUtil::Reset();
    window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(Box(window, "boxBackground")->isSelected());
    EXPECT_FALSE(Box(window, "boxEffect")->isSelected());
    SoundConfigUtil::PlayMusic(dungeon);
    EXPECT_FALSE(Playing(dungeon));
    Tap(Box(window, "boxBackground"));
    EXPECT_EQ(Store()->getStringForKey("background"), "1");
    EXPECT_TRUE(Playing(dungeon));
    EXPECT_FALSE(Playing(hub));
}

// Log-out: the remembered account cleared, the login token emptied, the module asked to sign in again in
// mode 1; the window stays for the sign-in's scene to replace. Over a folder that refuses the write, the
// file is removed instead.
TEST_F(SettingupTest, LogOutClearsTheAccountAndTheTokenAndAsksTheModuleToSignIn) {
    std::vector<std::string> asked;
    ASSERT_TRUE(Game::Instance()->AddModuleRow(
        {"HudModule",
         [&asked](GameState::IDelegate* parent, const std::string&) -> NiPointer<GameState> {
             return new hudtest::RecordingModule(parent, &asked);
         },
         false}));
    for (bool refusing : {false, true}) {
        SCOPED_TRACE(refusing);
        asked.clear();
        Game::Instance()->ChangeStateByParam("HudModule|10003");
        ASSERT_NE(dynamic_cast<hudtest::RecordingModule*>(Game::Instance()->GetGameState()), nullptr);
        ASSERT_TRUE(SaveAccount("10003", "", "2"));
        Game::Instance()->SetLoginToken("token-of-the-launch");
        if (refusing) engine::FileUtils::setBeforeRenameHook([](const std::string&) { return false; });

        SettingupUI* window = Open();
        ASSERT_NE(window, nullptr);
        Tap(window->findChildByName("btnCancel"));
        engine::FileUtils::setBeforeRenameHook(nullptr);
        std::string name, password, type;
        EXPECT_FALSE(GetSavedAccount(name, password, type));
        EXPECT_EQ(engine::FileUtils::getInstance()->isFileExist(AccountSavePath()), !refusing);
        EXPECT_EQ(Game::Instance()->GetLoginToken(), "");
        EXPECT_EQ(asked, std::vector<std::string>{"StartLogin 1 0"});
        EXPECT_EQ(window->getParent(), scene_);
        window->removeFromParent();
    }
}

TEST_F(SettingupTest, PushToTalkStartsOnBeganAndStopsOnEnded) {
    engine::testing::JavaCallRecorder host;
    for (const char* method : {"startVoiceListening", "stopVoiceListening"}) {
        host.record(GetHostActivityClass(), method, "()V");
    }
    SettingupUI* window = Open();
    ASSERT_NE(window, nullptr);
    using Type = engine::ui::Widget::TouchEventType;
    for (Type type : {Type::BEGAN, Type::MOVED, Type::CANCELED, Type::ENDED}) window->buttontouch(nullptr, type);
    EXPECT_EQ(host.count("startVoiceListening"), 1u);
    EXPECT_EQ(host.count("stopVoiceListening"), 1u);
    ASSERT_EQ(host.calls().size(), 2u);
    EXPECT_EQ(host.calls()[0].method, "startVoiceListening");
}

}  // namespace

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "VeltaFixture.h"
#include "engine/testing/Recorders.h"
#include "natives/HostNatives.h"

namespace {

using veltatest::VeltaTest;

class BridgeTest : public VeltaTest {
protected:
    void SetUp() override {
        VeltaTest::SetUp();
        OpenPage();
        // Forgets what opening the page sent to the host, so that tests see only their own
        // commands.
        host::HostActivity::Clear();
    }
    std::string Resource(const std::string& file) const { return velta::ResourceFolder("velta3") + file; }
    // The host commands sent through APIDelegate, as "command=argument".
    static std::vector<std::string> Commands() { return HostCommands(); }
};

TEST_F(BridgeTest, CommandsByTheTable) {
    // Each row is one URL and its whole effect; an empty list means that nothing of that sort may
    // happen. Commands are joined by ~, and the empty piece in ~~ is passed over. The items are
    // split by | after decoding, so %7C works as a separator. play_sound needs its fourth item
    // even when that is empty: the row ending in %7C plays, while the one ending in 0 does not.
    struct Case {
        const char* what;
        const char* url;
        std::vector<std::string> sounds;    // played, by file below the resource folder
        std::vector<std::string> commands;  // sent to the host
        std::vector<std::string> scripts;   // evaluated in the page
        std::vector<std::string> changes;   // asked of the parent
    } cases[] = {
        {"a sound", "velta://play_sound|sound/ding.mp3|0|onDing()", {"sound/ding.mp3"}, {}, {}, {}},
        {"two joined by ~, an unknown one skipped", "velta://nothing~velta://start_record~~velta://stop_record", {},
         {"start_voice_record=15.00000000|1.00000000", "stop_voice_record="}, {}, {}},
        {"decoded once", "velta://play_sound%7Csound%2Fding.mp3%7C0%7C", {"sound/ding.mp3"}, {}, {}, {}},
        {"too few items", "velta://play_sound|sound/ding.mp3|0~velta://download|velta3~velta://stop_sound", {}, {},
         {}, {}},
        {"a game name with a quote", "velta://download|velta3'|animals", {}, {}, {}, {}},
        {"a package name with a blank", "velta://download|velta3|a b", {}, {}, {}, {}},
        {"a file that climbs", "velta://play_sound|../../index.html|0|x()", {}, {}, {}, {}},
        {"a file that climbs, encoded", "velta://play_sound|%2e%2e/x.mp3|0|x()", {}, {}, {}, {}},
        {"a NUL", "velta://play_sound|sound/ding.mp3%00.txt|0|x()", {}, {}, {}, {}},
        {"a climb inside", "velta://play_sound|a/../b.mp3|0|x()", {}, {}, {}, {}},
        {"an absolute file", "velta://play_sound|/x|0|x()", {}, {}, {}, {}},
        {"a log", "velta://log|a|b", {}, {}, {}, {}},
        {"close", "velta://close", {}, {}, {}, {"Exit"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        engine::testing::SoundRecorder sounds;
        host::HostActivity::Clear();
        m_parent.changes.clear();
        // The page stays open for the whole table and its script list keeps growing, so only the
        // entries added after this point belong to the row.
        const size_t scriptsBefore = Scripts().size();
        Page(c.url);
        std::vector<std::string> played;
        for (const std::string& s : sounds.records()) {
            const std::string folder = Resource("");
            // A path below the resource folder is shortened to its relative part. Another path is
            // marked and so cannot match an expected entry.
            played.push_back(s.rfind(folder, 0) == 0 ? s.substr(folder.size()) : "outside: " + s);
        }
        EXPECT_EQ(c.sounds, played);
        EXPECT_EQ(c.commands, Commands());
        EXPECT_EQ(c.scripts, std::vector<std::string>(Scripts().begin() + static_cast<long>(scriptsBefore), Scripts().end()));
        EXPECT_EQ(c.changes, m_parent.Names());
        // No row may start a download, not even those whose game or package name is malformed.
        EXPECT_TRUE(m_game->GetDownloaders().empty());
        // Ends the row's sound here, so its callback cannot fire or be counted in a later row.
        SoundConfigUtil::CancelAllEffects();
    }
}

TEST_F(BridgeTest, AForeignPageGetsNothingAndNavigationsAwayAreRefused) {
    View()->deliverUrl("http://evil.test/page.html");
    // Position 0 means that the address still begins with the game's own page, so the foreign one
    // was not opened.
    EXPECT_EQ(0u, View()->getUrl().rfind("http://127.0.0.1:8081/velta3/index.html?", 0)) << "refused";
    View()->deliverUrl("http://127.0.0.1:8081/other/index.html");
    // Begins with the game's own folder but climbs out of it, so comparing the start of the
    // address is not enough.
    View()->deliverUrl("http://127.0.0.1:8081/velta3/../other/index.html");
    EXPECT_EQ(1u, View()->getLoadedUrls().size());
    View()->deliverUrl("http://127.0.0.1:8081/velta3/level2.html");
    EXPECT_EQ("http://127.0.0.1:8081/velta3/level2.html", View()->getUrl()) << "the game's own pages open";

    // A page that got in some other way (a redirect the stand-in cannot refuse).
    View()->loadURL("http://evil.test/");
    engine::testing::SoundRecorder sounds;
    // These commands are honoured on the game's own page. Here the page showing is a foreign one,
    // so none of the four may have an effect.
    Page("velta://start_record~velta://play_sound|sound/ding.mp3|0|x()~velta://download|velta3|animals~velta://close");
    EXPECT_TRUE(Commands().empty());
    EXPECT_TRUE(sounds.records().empty());
    EXPECT_TRUE(m_game->GetDownloaders().empty());
    EXPECT_TRUE(m_parent.changes.empty());
}

TEST_F(BridgeTest, SoundCallbacks) {
    const std::string ding = Resource("sound/ding.mp3");
    Page("velta://play_sound|sound/ding.mp3|0|");
    EXPECT_TRUE(m_game->GetSoundCallbacks().empty()) << "an empty callback stores nothing";
    engine::testing::advance(5);
    EXPECT_TRUE(Scripts().empty());

    Page("velta://play_sound|sound/ding.mp3|0|first()");
    // Callbacks are kept by file, so this one takes the place of first() and the count stays at 1.
    Page("velta://play_sound|sound/ding.mp3|0|onDing()");
    EXPECT_EQ(1u, m_game->GetSoundCallbacks().size());
    EXPECT_TRUE(Scripts().empty()) << "a sound started again ends its earlier play silently";
    engine::testing::advance(5);
    EXPECT_EQ(std::vector<std::string>{"onDing()"}, Scripts()) << "the end evaluates it once";
    engine::testing::advance(5);
    EXPECT_EQ(1u, Scripts().size());

    // With 1 as the third item the sound loops and does not end by itself, so its callback can go
    // only by being stopped.
    Page("velta://play_sound|sound/ding.mp3|1|looped()");
    Page("velta://pause_sound|sound/ding.mp3~velta://resume_sound|sound/ding.mp3");
    Page("velta://stop_sound|sound/ding.mp3");
    engine::testing::advance(5);
    // The one script is still onDing() from above; looped() was not evaluated.
    EXPECT_EQ(1u, Scripts().size()) << "a stopped sound drops its callback";
    EXPECT_TRUE(m_game->GetSoundCallbacks().empty());
}

TEST_F(BridgeTest, VoiceResults) {
    // Result 1 with a file name stores the take and calls the page. Result 2 means recording has
    // begun, so the function stays installed for the result still to come. 0, 3 and a take without
    // a file end the recording with nothing stored. Text without a readable ret is ignored and
    // leaves the function waiting.
    struct Case {
        const char* what;
        const char* json;
        const char* file;  // the recorded file after it
        bool replay;       // "replayRecord()" evaluated
        bool installed;    // the voice-record function still installed
    } cases[] = {
        {"a take", R"({"ret":1,"filename":"/w/voice/take_1.mp3","time":3})", "/w/voice/take_1.mp3", true, false},
        {"started", R"({"ret":2})", "", false, true},
        {"failed", R"({"ret":3})", "", false, false},
        {"refused", R"({"ret":0})", "", false, false},
        {"a take without its file", R"({"ret":1,"time":3})", "", false, false},
        {"not JSON", "ret=1", "", false, true},
        {"no ret", R"({"filename":"/w/x.mp3"})", "", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Opens a new game for each row, so the recorded file, the scripts and the installed
        // function do not carry over.
        OpenPage();
        host::HostActivity::Clear();
        Page("velta://start_record");
        EXPECT_EQ(std::vector<std::string>{"start_voice_record=15.00000000|1.00000000"}, Commands());
        // Called on the engine's thread, the result takes effect at once, so no pass is needed
        // before the checks.
        nativeAPIReturn("voice_record", c.json);
        EXPECT_EQ(c.file, m_game->GetRecordedFile());
        EXPECT_EQ(c.replay ? std::vector<std::string>{"replayRecord()"} : std::vector<std::string>{}, Scripts());
        EXPECT_EQ(c.installed, s_VoiceRecordCallback == &velta::VeltaVoiceRecord);
    }
}

TEST_F(BridgeTest, ReplayBeforeATakeDoesNothingAndAfterOnePlaysIt) {
    engine::testing::SoundRecorder sounds;
    Page("velta://replay_record~velta://stop_replay_record");
    EXPECT_TRUE(sounds.records().empty());
    const std::string take = engine::FileUtils::getInstance()->getWritablePath() + "take.mp3";
    // Puts a real sound where the take is said to be, so that replaying has a file to play.
    engine::FileUtils::getInstance()->writeStringToFile(
        engine::FileUtils::getInstance()->getStringFromFile(Resource("sound/ding.mp3")), take);
    Page("velta://start_record");
    nativeAPIReturn("voice_record", R"({"ret":1,"filename":")" + take + R"(","time":1})");
    Page("velta://replay_record");
    ASSERT_EQ(1u, sounds.records().size());
    EXPECT_EQ(take, sounds.records()[0]);
    Page("velta://stop_replay_record");
    // No channel for the file means that the replay was really stopped.
    EXPECT_EQ(nullptr, SoundConfigUtil::GetChannel(take));
}

TEST_F(BridgeTest, ShutdownCancelsEverything) {
    // Leaves a looping sound with a callback and a recording in progress; the download below adds
    // a third piece of unfinished work.
    Page("velta://play_sound|sound/ding.mp3|1|never()~velta://start_record");
    AnswerPackage("velta3", "animals");
    Page("velta://download|velta3|animals");
    engine::ui::WebView* view = View();
    // Holds a reference of its own, because the view is examined after the game has let go of it.
    engine::ui::RefGuard keep(view);
    Close();
    EXPECT_EQ("about:blank", view->getUrl());
    EXPECT_EQ(nullptr, view->getParent());
    EXPECT_EQ(nullptr, velta::Game::GetLiveGame());
    EXPECT_EQ(nullptr, s_VoiceRecordCallback);
    // Gives the unfinished download and the sound the chance to report back, then a late voice
    // result follows. The page must receive none of it.
    ASSERT_TRUE(Settle());
    engine::testing::advance(5);
    nativeAPIReturn("voice_record", R"({"ret":1,"filename":"/w/t.mp3","time":1})");
    EXPECT_TRUE(view->getEvaluatedScripts().empty()) << "nothing reaches the page after the shutdown";
    // Calls the function directly, as a host still holding it could. With no live game it has to
    // return without touching one.
    velta::VeltaVoiceRecord(R"({"ret":1,"filename":"/w/t.mp3","time":1})");
}

TEST_F(BridgeTest, AVoiceResultFromAnotherThreadActsOnTheEngineThread) {
    Page("velta://start_record");
    std::thread host([] { nativeAPIReturn("voice_record", R"({"ret":1,"filename":"/w/t.mp3","time":1})"); });
    // Waiting for the thread first makes the next check meaningful: the result has been handed
    // over, and yet no script has run.
    host.join();
    EXPECT_TRUE(Scripts().empty()) << "posted, not run on the host's thread";
    // One pass of the engine is enough to carry out the posted result.
    engine::testing::runPasses(1);
    EXPECT_EQ(std::vector<std::string>{"replayRecord()"}, Scripts());
    EXPECT_EQ("/w/t.mp3", m_game->GetRecordedFile());
}

}  // namespace

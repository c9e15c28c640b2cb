/*
 * Drives the sound system through its static interface, with short WAV files and a manual clock,
 * and watches three things: the channel kept for a file, the done reports, and the switches in the
 * key-value store. A sound's end is noticed by a periodic update or caused by a stop, and both
 * report to the listener given to PlayEffect, while a cancel drops the listener silently. A sound
 * that never starts still owes a report, delivered on a later pass. Music follows separate rules:
 * it loops, and a request made while it is switched off is remembered.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "SoundTestKit.h"
#include "SpewCapture.h"
#include "engine/base/KeyValueStore.h"
#include "engine/platform/FileUtils.h"
#include "util/SoundConfigUtil.h"

using soundtest::DoneRecorder;
using soundtest::SoundTest;
using engine::testing::advance;
using engine::testing::runPasses;

namespace {

using Strings = std::vector<std::string>;

// Substring search, so a test can name just the part of a log line it cares about. An empty list
// gives false.
bool Contains(const Strings& texts, const std::string& needle) {
    for (const auto& t : texts) {
        if (t.find(needle) != std::string::npos) {
            return true;
        }
    }
    return false;
}

class SoundConfigUtilTest : public SoundTest {};

TEST_F(SoundConfigUtilTest, EffectEndsOnTheUpdateAfterItsLengthAndIsForgotten) {
    // Updates come every 0.1 s, so an end at 0.25 s goes unnoticed at 0.2 s and is reported by the
    // update at 0.3 s.
    const std::string a = Wav("a.wav", 250);
    DoneRecorder r;
    SoundConfigUtil::PlayEffect(a, &r);
    ASSERT_TRUE(Playing(a));
    advance(0.2);
    EXPECT_TRUE(r.done.empty());
    advance(0.1);  // the update at 0.3 s passes the end
    EXPECT_EQ(r.done, Strings{a});
    EXPECT_EQ(SoundConfigUtil::GetChannel(a), nullptr);
    // A further second of updates would show a second report for the same ending.
    advance(1.0);
    EXPECT_EQ(r.done.size(), 1u);
}

// Channels are looked up by file name, so the ended entry has to be gone before the callback runs.
// Removing it afterwards would take away the sound that the callback has just started under the
// same name.
TEST_F(SoundConfigUtilTest, DoneCallbackThatStartsTheSameFileAgainKeepsTheNewSound) {
    const std::string a = Wav("a.wav", 150);
    DoneRecorder r;
    int restarts = 0;
    r.onDone = [&](const std::string& file) {
        // The counter lets the first two reports restart the file and the third one end the chain.
        // That gives three reports: a natural end, the stop, and the last natural end.
        if (restarts++ < 2) {
            SoundConfigUtil::PlayEffect(file, &r);
        }
    };
    SoundConfigUtil::PlayEffect(a, &r);
    advance(0.2);  // natural end, restarted from the callback
    ASSERT_EQ(r.done.size(), 1u);
    ASSERT_TRUE(Playing(a));
    // The restarted sound can still be stopped, and its end is heard.
    SoundConfigUtil::StopEffect(a);  // heard, and restarted once more from inside the stop
    // The stop has delivered its report by the time it returns, and the sound playing now is the
    // one started inside that report.
    EXPECT_EQ(r.done.size(), 2u);
    EXPECT_TRUE(Playing(a));
    advance(0.2);
    EXPECT_EQ(r.done, (Strings{a, a, a}));
    EXPECT_EQ(SoundConfigUtil::GetChannel(a), nullptr);
}

// Four ways of ending a sound early, run against the same checks. A stop counts as an end the
// listener hears, while a cancel is for a listener that must not be called any more.
TEST_F(SoundConfigUtilTest, StopReportsTheEndBeforeItReturnsAndCancelReportsNothing) {
    struct Case {
        const char* name;
        std::function<void(const std::string&)> end;
        bool heard;
    };
    const Case cases[] = {
        {"StopEffect", [](const std::string& f) { SoundConfigUtil::StopEffect(f); }, true},
        {"StopAllEffects", [](const std::string&) { SoundConfigUtil::StopAllEffects(); }, true},
        {"CancelEffect", [](const std::string& f) { SoundConfigUtil::CancelEffect(f); }, false},
        {"CancelAllEffects", [](const std::string&) { SoundConfigUtil::CancelAllEffects(); }, false},
    };
    const std::string a = Wav("a.wav", 1000);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DoneRecorder r;
        SoundConfigUtil::PlayEffect(a, &r);
        advance(0.3);
        ASSERT_TRUE(Playing(a));
        c.end(a);
        EXPECT_EQ(r.done, c.heard ? Strings{a} : Strings{});
        EXPECT_EQ(SoundConfigUtil::GetChannel(a), nullptr);
        // The file lasts 1 s, so this goes past the moment it would have ended by itself. A
        // stopped sound must not be reported again there, nor a cancelled one for the first time.
        advance(2.0);
        EXPECT_EQ(r.done.size(), c.heard ? 1u : 0u);
    }
}

// One file has one channel at a time. The second PlayEffect ends the first sound and tells its
// listener before returning, and from then on reports go to the second listener.
TEST_F(SoundConfigUtilTest, StartingAFileAgainEndsTheFirstChannel) {
    const std::string a = Wav("a.wav", 500);
    DoneRecorder first, second;
    SoundConfigUtil::PlayEffect(a, &first);
    advance(0.3);
    SoundConfigUtil::PlayEffect(a, &second);
    EXPECT_EQ(first.done, Strings{a});
    EXPECT_TRUE(second.done.empty());
    // Position starts at 1 so that the zero expected below must have been written by the call.
    unsigned int position = 1, length = 0;
    ASSERT_TRUE(SoundConfigUtil::GetSoundPlayInfo(a, position, length));
    EXPECT_EQ(position, 0u);  // the new channel starts from the beginning
    EXPECT_EQ(length, 500u);
    // The new sound began at 0.3 s and lasts 0.5 s, so 0.6 s more takes it past its end.
    advance(0.6);
    EXPECT_EQ(second.done, Strings{a});
    EXPECT_EQ(first.done.size(), 1u);
}

// A listener may be waiting for the done report before it goes on, so it gets one even when
// nothing is heard. The report is put off to the next pass, so a caller is never called back while
// still inside PlayEffect.
TEST_F(SoundConfigUtilTest, SoundsThatDoNotStartReportDoneOnTheNextPass) {
    struct Case {
        const char* name;
        bool effectsOn;
        bool fileExists;
    };
    const Case cases[] = {
        {"effects switched off", false, true},
        {"missing file", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Both cases start from a fresh sound system, so no pending report or channel passes from
        // one to the next.
        SoundConfigUtil::Reset();
        SoundConfigUtil::SetSoundEnable(c.effectsOn);
        const std::string file = c.fileExists ? Wav("a.wav", 100) : scope.writablePath() + "none.wav";
        DoneRecorder r;
        testsupport::SpewCapture spew;
        SoundConfigUtil::PlayEffect(file, &r);
        EXPECT_TRUE(r.done.empty());  // never from inside the call
        EXPECT_FALSE(Playing(file));
        runPasses(1);
        EXPECT_EQ(r.done, Strings{file});
        // More passes show that the pending report was used up by its delivery.
        runPasses(3);
        EXPECT_EQ(r.done.size(), 1u);
        // The warning belongs to the file that could not be opened. Effects that are switched off
        // make no such entry.
        EXPECT_EQ(Contains(spew.Texts(SPEW_WARNING), "274"), c.fileExists == false);
    }
}

// A muted effect that asks for itself again from its own callback must not spin inside one pass.
// The request made during a delivery waits for the following pass, so passes 1, 2 and 3 leave 1, 2
// and 3 reports.
TEST_F(SoundConfigUtilTest, MutedEffectReplayedFromItsCallbackReportsOncePerPass) {
    SoundConfigUtil::SetSoundEnable(false);
    const std::string a = Wav("a.wav", 100);
    DoneRecorder r;
    r.onDone = [&](const std::string& file) { SoundConfigUtil::PlayEffect(file, &r); };
    SoundConfigUtil::PlayEffect(a, &r);
    for (size_t pass = 1; pass <= 3; ++pass) {
        runPasses(1);
        EXPECT_EQ(r.done.size(), pass);
    }
    // The third report has queued a fourth. The cancel has to drop it although no channel exists
    // for the file.
    SoundConfigUtil::CancelEffect(a);  // the requester goes away: nothing more
    runPasses(3);
    EXPECT_EQ(r.done.size(), 3u);
}

// With effects off there is no channel, just a report waiting for its pass. Stop delivers it at
// once and uses it up, and cancel throws it away, so code that ends a sound need not know whether
// it ever started.
TEST_F(SoundConfigUtilTest, PendingReportFollowsStopAndCancelLikeAPlayingSound) {
    SoundConfigUtil::SetSoundEnable(false);
    const std::string a = Wav("a.wav", 100);
    DoneRecorder stopped, cancelled;
    SoundConfigUtil::PlayEffect(a, &stopped);
    SoundConfigUtil::StopEffect(a);
    EXPECT_EQ(stopped.done, Strings{a});
    SoundConfigUtil::PlayEffect(a, &cancelled);
    SoundConfigUtil::CancelAllEffects();
    runPasses(3);
    EXPECT_EQ(stopped.done.size(), 1u);
    EXPECT_TRUE(cancelled.done.empty());
}

TEST_F(SoundConfigUtilTest, SwitchesSurviveARestartOfTheStore) {
    engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
    EXPECT_TRUE(SoundConfigUtil::IsSoundEnable());
    EXPECT_TRUE(SoundConfigUtil::IsMusicEnable());
    EXPECT_FALSE(store->hasKey("effect"));  // nothing written until a switch changes

    SoundConfigUtil::SetSoundEnable(false);
    EXPECT_EQ(store->getStringForKey("effect"), "0");
    // Changing one switch writes both keys, so the untouched music switch is stored with its
    // default of on.
    EXPECT_EQ(store->getStringForKey("background"), "1");
    SoundConfigUtil::SetMusicEnable(false);
    EXPECT_EQ(store->getStringForKey("background"), "0");

    // A new process: the store read again from its file, the switches read again from the store.
    store->reload();
    SoundConfigUtil::Reset();
    EXPECT_FALSE(SoundConfigUtil::IsSoundEnable());
    EXPECT_FALSE(SoundConfigUtil::IsMusicEnable());
    // Turning effects back on must leave the stored music switch off, which the second restart
    // checks.
    SoundConfigUtil::SetSoundEnable(true);
    store->reload();
    SoundConfigUtil::Reset();
    EXPECT_TRUE(SoundConfigUtil::IsSoundEnable());
    EXPECT_FALSE(SoundConfigUtil::IsMusicEnable());
    EXPECT_EQ(store->getStringForKey("effect"), "1");
}

// The music switch acts on the music: off stops it and keeps it silent, on plays the current music again.
TEST_F(SoundConfigUtilTest, MusicSwitchStopsAndRestartsTheCurrentMusic) {
    const std::string m = Wav("m.wav", 300);
    const std::string next = Wav("next.wav", 300);
    SoundConfigUtil::PlayMusic(m);
    // More than three lengths of the file, long enough for a sound that does not loop to have
    // ended.
    advance(1.0);
    ASSERT_TRUE(Playing(m));  // music loops

    SoundConfigUtil::SetMusicEnable(false);
    EXPECT_FALSE(Playing(m));
    // Both requests are made while music is off. They make no sound and open no channel, but they
    // replace m as the music to come back to.
    SoundConfigUtil::PlayMusic(next);  // a new stage's music while off
    SoundConfigUtil::PlayBGM(next);
    advance(0.5);
    EXPECT_FALSE(Playing(next));
    EXPECT_EQ(SoundConfigUtil::GetChannel(next), nullptr);

    // Switching on starts the music asked for last, not the one that was playing when the switch
    // went off.
    SoundConfigUtil::SetMusicEnable(true);
    EXPECT_TRUE(Playing(next));
    EXPECT_FALSE(Playing(m));
    SoundConfigUtil::SetMusicEnable(true);  // no change: the music is not started twice
    EXPECT_TRUE(Playing(next));

    // Stopped music is no longer current: the switch brings nothing back.
    SoundConfigUtil::StopMusic();
    EXPECT_FALSE(Playing(next));
    // The switch is moved off and on again because setting it to the value it already has does
    // nothing.
    SoundConfigUtil::SetMusicEnable(false);
    SoundConfigUtil::SetMusicEnable(true);
    EXPECT_FALSE(Playing(next));
    EXPECT_FALSE(Playing(m));
}

// The stored off switch holds at the next start: the first music stays silent.
TEST_F(SoundConfigUtilTest, MusicStoredOffStaysSilentAfterARestart) {
    const std::string m = Wav("m.wav", 300);
    SoundConfigUtil::SetMusicEnable(false);
    engine::KeyValueStore::getInstance()->reload();
    SoundConfigUtil::Reset();
    // The request is remembered even though the switch was already off when it came, so turning
    // music on below starts it without another PlayMusic.
    SoundConfigUtil::PlayMusic(m);
    EXPECT_FALSE(Playing(m));
    SoundConfigUtil::SetMusicEnable(true);
    EXPECT_TRUE(Playing(m));
}

TEST_F(SoundConfigUtilTest, StopMusicStopsTheMusicStartedLastAndTheBackgroundMusic) {
    const std::string hub = Wav("hub.wav", 300);
    const std::string bgm = Wav("bgm.wav", 300);
    const std::string effect = Wav("effect.wav", 300);
    SoundConfigUtil::PlayMusic(hub);
    // If the second call opened another looping channel, the single StopMusic below would leave
    // one of them playing.
    SoundConfigUtil::PlayMusic(hub);  // a second entry: still one music
    // The effect shows that StopMusic leaves effects alone. No time passes before the checks, so
    // it cannot have ended by itself.
    SoundConfigUtil::PlayEffect(effect, nullptr);
    ASSERT_TRUE(Playing(hub));
    SoundConfigUtil::StopMusic();
    EXPECT_FALSE(Playing(hub));
    EXPECT_TRUE(Playing(effect));
    SoundConfigUtil::PlayBGM(bgm);
    ASSERT_TRUE(Playing(bgm));
    SoundConfigUtil::StopMusic();
    EXPECT_FALSE(Playing(bgm));
}

TEST_F(SoundConfigUtilTest, BackgroundMusicLoopsIsNotRestartedAndWaitsForTheButtonSetting) {
    const std::string m = Wav("m.wav", 300);
    // Written straight to the store instead of through SetBGM, so PlayBGM has to read the key at
    // the time of the call.
    engine::KeyValueStore::getInstance()->setBoolForKey("BGM", false);
    SoundConfigUtil::PlayBGM(m);
    EXPECT_FALSE(Playing(m));
    EXPECT_EQ(SoundConfigUtil::GetChannel(m), nullptr);

    engine::KeyValueStore::getInstance()->setBoolForKey("BGM", true);
    SoundConfigUtil::PlayBGM(m);
    ASSERT_TRUE(Playing(m));
    advance(0.2);
    SoundConfigUtil::PlayBGM(m);  // already the background music: it goes on
    unsigned int position = 0, length = 0;
    ASSERT_TRUE(SoundConfigUtil::GetSoundPlayInfo(m, position, length));
    // A restart would put the position back to 0. After 0.2 s of a 300 ms loop it is near 200, and
    // 100 as the bound leaves room for timing.
    EXPECT_GE(position, 100u);
    advance(1.0);
    EXPECT_TRUE(Playing(m));

    SoundConfigUtil::StopBGM();
    EXPECT_FALSE(Playing(m));
    // StopBGM also has to forget the file. Otherwise this call would take it for the music already
    // running and start nothing.
    SoundConfigUtil::PlayBGM(m);
    EXPECT_TRUE(Playing(m));
}

TEST_F(SoundConfigUtilTest, PlayInfoPauseAndVolume) {
    const std::string a = Wav("a.wav", 2000);
    // The value 7 is one the call would not produce here, so finding it afterwards shows that a
    // failed query leaves both outputs alone.
    unsigned int position = 7, length = 7;
    EXPECT_FALSE(SoundConfigUtil::GetSoundPlayInfo(a, position, length));
    EXPECT_EQ(position, 7u);
    EXPECT_EQ(length, 7u);

    SoundConfigUtil::PlayEffect(a, nullptr);
    advance(0.5);
    ASSERT_TRUE(SoundConfigUtil::GetSoundPlayInfo(a, position, length));
    EXPECT_EQ(length, 2000u);
    EXPECT_NEAR(position, 500u, 20u);

    SoundConfigUtil::PauseEffect(a);
    // A second passes while paused. The position stays near 500 and reaches 1000 after another 0.5
    // s of play, whereas an ignored pause would have brought it to the end of the file.
    advance(1.0);
    SoundConfigUtil::GetSoundPlayInfo(a, position, length);
    EXPECT_NEAR(position, 500u, 20u);
    SoundConfigUtil::ResumeEffect(a);
    advance(0.5);
    SoundConfigUtil::GetSoundPlayInfo(a, position, length);
    EXPECT_NEAR(position, 1000u, 20u);

    testsupport::SpewCapture spew;
    SoundConfigUtil::SetVolume(a, 0.25f);
    SoundConfigUtil::SetVolume(a, 0.5f);
    // The log shows the volume before the change: 1.0 on the first call, then the 0.25 which that
    // call had set.
    EXPECT_TRUE(Contains(spew.Texts(SPEW_MESSAGE), "======== Volume " + a + ", 1.000000"));
    EXPECT_TRUE(Contains(spew.Texts(SPEW_MESSAGE), "======== Volume " + a + ", 0.250000"));
    SoundConfigUtil::SetVolume("not playing", 0.5f);  // nothing
}

TEST_F(SoundConfigUtilTest, PausedMixerHoldsEverySoundUntilResumed) {
    const std::string a = Wav("a.wav", 1000);
    DoneRecorder r;
    SoundConfigUtil::PlayEffect(a, &r);
    // Suspending the mixer holds effects as well as music. After 2 s the 1 s file still has its
    // whole length to play, so it is unfinished 0.9 s after the resume and finished at 1.1 s.
    SoundConfigUtil::PauseMusic();
    advance(2.0);
    EXPECT_TRUE(r.done.empty());
    SoundConfigUtil::ResumeMusic();
    advance(0.9);
    EXPECT_TRUE(r.done.empty());
    advance(0.2);
    EXPECT_EQ(r.done, Strings{a});

    // An effect started while suspended resumes the mixer.
    SoundConfigUtil::PauseMusic();
    // No ResumeMusic follows, so the second report can arrive only if PlayEffect itself set the
    // mixer going again.
    SoundConfigUtil::PlayEffect(a, &r);
    advance(1.1);
    EXPECT_EQ(r.done.size(), 2u);
}

TEST_F(SoundConfigUtilTest, PackageAssetsResolveToTheAndroidAssetUrl) {
    // The device's lookup gives package files as "assets/<path>"; a relative resource root stands in for it.
    engine::testing::TempDir cwd;
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof(previous)), nullptr);
    ASSERT_EQ(::chdir(cwd.path().c_str()), 0);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::FileUtils::getInstance()->createDirectory(cwd.path() + "assets/res/sound");
    soundtest::WriteWav(cwd.path() + "assets/res/sound/click.wav", 100);
    files->setDefaultResourceRootPath("assets/");
    files->setSearchPaths({"res"});
    FMOD::standin::SetAssetRoot(cwd.path() + "assets/");

    DoneRecorder r;
    testsupport::SpewCapture spew;
    SoundConfigUtil::PlayEffect("sound/click.wav", &r);
    // Read now and checked later: the sound ends during the advance below, and the checks wait
    // until the working directory is restored.
    const bool played = Playing("sound/click.wav");
    advance(0.2);
    // The file lookup and the working directory are process-wide. Both are put back before the
    // expectations, and before the temporary directory goes out of scope.
    files->reset();
    ASSERT_EQ(::chdir(previous), 0);

    EXPECT_TRUE(played);
    EXPECT_EQ(r.done, Strings{"sound/click.wav"});
    EXPECT_TRUE(Contains(spew.Texts(SPEW_MESSAGE),
                         "========== Classes/main/util/SoundConfigUtil.cpp, 269, file:///android_asset/res/sound/click.wav"));
}

TEST_F(SoundConfigUtilTest, InitWarnsOfAnOldLibraryAndRunsTheUpdateEveryTenthOfASecond) {
    struct Case {
        unsigned int version;
        bool warned;
    };
    for (const Case& c : {Case{0x11005, true}, Case{0x11006, false}}) {
        SoundConfigUtil::Reset();
        // The version has to be set after the reset and before InitFmodSystem, which compares it
        // with the header's version. One below it warns, the same version does not.
        FMOD::standin::SetVersion(c.version);
        testsupport::SpewCapture spew;
        SoundConfigUtil::InitFmodSystem();
        SoundConfigUtil::InitFmodSystem();  // once only
        EXPECT_EQ(Contains(spew.Texts(SPEW_WARNING), "FMOD lib version 00011005 doesn't match header version 00011006"),
                  c.warned);
    }
    const std::string a = Wav("a.wav", 50);
    DoneRecorder r;
    SoundConfigUtil::PlayEffect(a, &r);
    // The 50 ms sound is over by now, but no update has run yet. The one at 0.1 s falls within the
    // next step and delivers the report.
    advance(0.08);
    EXPECT_TRUE(r.done.empty());
    advance(0.04);
    EXPECT_EQ(r.done, Strings{a});
}

TEST_F(SoundConfigUtilTest, ReleasedSystemStopsEverythingAndLaterCallsDoNothing) {
    const std::string a = Wav("a.wav", 1000);
    DoneRecorder r;
    SoundConfigUtil::PlayEffect(a, &r);
    // Releasing ends a playing sound the way a stop does, so its listener hears of it before the
    // call returns.
    SoundConfigUtil::ReleaseSytem();
    EXPECT_EQ(r.done, Strings{a});
    EXPECT_EQ(SoundConfigUtil::GetChannel(a), nullptr);
    unsigned int position = 0, length = 0;
    EXPECT_FALSE(SoundConfigUtil::GetSoundPlayInfo(a, position, length));
    // The calls from here on find no sound system. They have to return quietly, the second release
    // included, and must not repeat the report.
    SoundConfigUtil::PauseEffect(a);
    SoundConfigUtil::StopMusic();
    SoundConfigUtil::ReleaseSytem();
    advance(1.0);
    EXPECT_EQ(r.done.size(), 1u);
}

}  // namespace

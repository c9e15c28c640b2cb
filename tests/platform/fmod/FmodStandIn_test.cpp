#include <gtest/gtest.h>
#include <sndfile.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "../assets/ZipFixtures.h"
#include "engine/testing/Recorders.h"
#include "engine/testing/TestKit.h"
#include "fmod/fmod.hpp"
#include "fmod/fmod_errors.h"

namespace {

// The fixture's clock in milliseconds, read by the lambda given to SetClock. It starts at 1000
// rather than 0, so a position that was really the raw clock value would show up as wrong.
double g_nowMs = 0;
// Channels in the order their end callbacks came. The handles are dead by then, so tests compare
// the pointers and do not expect calls on them to work.
std::vector<FMOD::Channel*> g_ended;
// An extra step for a test to run inside the end callback. It is a plain function pointer, so a
// lambda put here cannot capture and must reach its data through statics.
bool (*g_onEnd)(FMOD::Channel*) = nullptr;

FMOD_RESULT F_CALLBACK OnChannel(FMOD_CHANNELCONTROL* control, FMOD_CHANNELCONTROL_TYPE type,
                                 FMOD_CHANNELCONTROL_CALLBACK_TYPE callbackType, void*, void*) {
    if (type == FMOD_CHANNELCONTROL_CHANNEL && callbackType == FMOD_CHANNELCONTROL_CALLBACK_END) {
        auto* channel = reinterpret_cast<FMOD::Channel*>(control);
        g_ended.push_back(channel);
        // The channel is recorded before the hook runs, so if the hook stops another channel, that
        // nested end is listed after this one.
        if (g_onEnd) g_onEnd(channel);
    }
    return FMOD_OK;
}

std::vector<std::string> g_debug;
FMOD_RESULT F_CALLBACK OnDebug(FMOD_DEBUG_FLAGS, const char*, int, const char*, const char* message) {
    g_debug.push_back(message);
    return FMOD_OK;
}

// A mono 16-bit WAV of the given length at 8 kHz, written with libsndfile.
bool WriteWav(const std::string& path, int frames) {
    SF_INFO info;
    std::memset(&info, 0, sizeof(info));
    // At 8000 frames a second, 4000 frames last 500 ms and 800 frames last 100 ms; the expected
    // lengths and positions below rest on this rate.
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* f = sf_open(path.c_str(), SFM_WRITE, &info);
    if (!f) return false;
    // The samples are one constant level, since the tests look at length and never at the sound
    // itself.
    std::vector<short> samples(static_cast<size_t>(frames), 1000);
    sf_write_short(f, samples.data(), frames);
    sf_close(f);
    return true;
}

class FmodTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_nowMs = 1000;
        g_ended.clear();
        g_onEnd = nullptr;
        g_debug.clear();
        FMOD::standin::Reset();
        // The clock goes in after Reset and before the system exists, so the system runs on test
        // time from its first call.
        FMOD::standin::SetClock([] { return g_nowMs; });
        ASSERT_TRUE(WriteWav(dir / "half.wav", 4000));  // 500 ms
        ASSERT_EQ(FMOD_OK, FMOD::System_Create(&system));
        ASSERT_EQ(FMOD_OK, system->init(32, FMOD_INIT_NORMAL, nullptr));
    }
    void TearDown() override {
        system->release();
        FMOD::standin::Reset();
    }

    // Makes a new sound from the 500 ms file on each call and starts it unpaused. The callback is
    // attached after the start, which loses nothing because no time passes in between. The checks
    // are EXPECT because gtest's ASSERT macros need a function that returns void.
    FMOD::Channel* Play(FMOD_MODE mode, FMOD::Sound** soundOut = nullptr) {
        FMOD::Sound* sound = nullptr;
        EXPECT_EQ(FMOD_OK, system->createSound((dir / "half.wav").c_str(), mode, nullptr, &sound));
        FMOD::Channel* channel = nullptr;
        EXPECT_EQ(FMOD_OK, system->playSound(sound, nullptr, false, &channel));
        EXPECT_EQ(FMOD_OK, channel->setCallback(OnChannel));
        if (soundOut) *soundOut = sound;
        return channel;
    }
    // Moving the clock and updating belong together: ends by time are reported from update(), so
    // changing g_nowMs alone would not deliver them.
    void Advance(double ms) {
        g_nowMs += ms;
        ASSERT_EQ(FMOD_OK, system->update());
    }
    static unsigned Position(FMOD::Channel* c) {
        // A value no test expects, so a getPosition that reported success without writing would be
        // noticed.
        unsigned p = 12345;
        EXPECT_EQ(FMOD_OK, c->getPosition(&p, FMOD_TIMEUNIT_MS));
        return p;
    }

    testsupport::ScratchDir dir;
    FMOD::System* system = nullptr;
};

}  // namespace

TEST_F(FmodTest, LengthComesFromTheFileAndUnknownPathsFail) {
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(FMOD_OK, system->createSound((dir / "half.wav").c_str(), FMOD_CREATESTREAM, nullptr, &sound));
    unsigned length = 0;
    EXPECT_EQ(FMOD_OK, sound->getLength(&length, FMOD_TIMEUNIT_MS));
    EXPECT_EQ(500u, length);
    EXPECT_EQ(FMOD_OK, sound->getLength(&length, FMOD_TIMEUNIT_PCM));
    EXPECT_EQ(4000u, length);

    ASSERT_EQ(FMOD_OK, FMOD::Debug_Initialize(FMOD_DEBUG_LEVEL_LOG, FMOD_DEBUG_MODE_CALLBACK, OnDebug));
    // A non-null junk pointer, to prove that a failed createSound overwrites the output with null
    // instead of leaving it alone.
    sound = reinterpret_cast<FMOD::Sound*>(1);
    EXPECT_EQ(FMOD_ERR_FILE_NOTFOUND, system->createSound((dir / "nope.mp3").c_str(), FMOD_CREATESTREAM, nullptr, &sound));
    EXPECT_EQ(nullptr, sound);
    // The failed open logs exactly one message, and that message names the path.
    ASSERT_EQ(1u, g_debug.size());
    EXPECT_NE(std::string::npos, g_debug[0].find("nope.mp3"));

    // The file exists but holds no audio, which must give a format error and not the missing file
    // error.
    testsupport::WriteFile(dir / "text.wav", "not audio");
    EXPECT_EQ(FMOD_ERR_FORMAT, system->createSound((dir / "text.wav").c_str(), FMOD_CREATESTREAM, nullptr, &sound));
    EXPECT_STREQ("file not found", FMOD_ErrorString(FMOD_ERR_FILE_NOTFOUND));
}

TEST_F(FmodTest, UpdateAdvancesByTheClockAndReportsEndOnce) {
    FMOD::Sound* sound = nullptr;
    FMOD::Channel* channel = Play(FMOD_CREATESTREAM, &sound);
    FMOD::Sound* current = nullptr;
    EXPECT_EQ(FMOD_OK, channel->getCurrentSound(&current));
    EXPECT_EQ(sound, current);

    Advance(200);
    EXPECT_EQ(200u, Position(channel));
    bool playing = false;
    EXPECT_EQ(FMOD_OK, channel->isPlaying(&playing));
    EXPECT_TRUE(playing);
    EXPECT_TRUE(g_ended.empty());

    // 200 + 299 = 499, one millisecond short of the end, so the channel must still be live.
    Advance(299);
    EXPECT_EQ(499u, Position(channel));
    EXPECT_TRUE(g_ended.empty());

    // The clock reaches exactly 500 ms, and the end is reported by this update, not by the one
    // after it.
    Advance(1);
    ASSERT_EQ(1u, g_ended.size());
    EXPECT_EQ(channel, g_ended[0]);
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, channel->isPlaying(&playing));
    // The flag was true from the earlier call, so this shows that isPlaying writes false even when
    // it returns an error.
    EXPECT_FALSE(playing);
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, channel->stop());

    Advance(1000);
    EXPECT_EQ(1u, g_ended.size());
}

TEST_F(FmodTest, StopReportsEndBeforeItReturns) {
    FMOD::Channel* channel = Play(FMOD_CREATESTREAM);
    Advance(100);
    // There is no Advance between the stop and the check, so the end callback must have run inside
    // stop() itself.
    ASSERT_EQ(FMOD_OK, channel->stop());
    ASSERT_EQ(1u, g_ended.size());
    EXPECT_EQ(channel, g_ended[0]);
    Advance(1000);
    EXPECT_EQ(1u, g_ended.size());
    unsigned p;
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, channel->getPosition(&p, FMOD_TIMEUNIT_MS));
}

TEST_F(FmodTest, LoopWrapsAndNeverEnds) {
    FMOD::Channel* channel = Play(FMOD_CREATESTREAM | FMOD_LOOP_NORMAL);
    // The loop is 500 ms long, so 1200 ms is two full rounds plus 200. The next 300 bring the
    // total to 1500, an exact multiple, and the position reads 0 rather than 500.
    Advance(1200);
    EXPECT_EQ(200u, Position(channel));
    Advance(300);
    EXPECT_EQ(0u, Position(channel));
    EXPECT_TRUE(g_ended.empty());
}

TEST_F(FmodTest, PauseAndSuspendStopTheClockForChannels) {
    FMOD::Channel* channel = Play(FMOD_CREATESTREAM);
    Advance(100);
    ASSERT_EQ(FMOD_OK, channel->setPaused(true));
    // Ten times the length of the sound passes, yet a paused channel neither moves nor ends.
    Advance(5000);
    EXPECT_EQ(100u, Position(channel));
    EXPECT_TRUE(g_ended.empty());
    ASSERT_EQ(FMOD_OK, channel->setPaused(false));
    // Only the 100 ms after the pause count, giving 200; the 5000 ms spent paused are not caught
    // up.
    Advance(100);
    EXPECT_EQ(200u, Position(channel));

    ASSERT_EQ(FMOD_OK, system->mixerSuspend());
    Advance(5000);
    EXPECT_EQ(200u, Position(channel));
    g_nowMs += 5000;  // still suspended: not played
    ASSERT_EQ(FMOD_OK, system->mixerResume());
    // 10000 ms went by while suspended, half of it with no update() before the resume. Playback
    // goes on from 200, so the result is 300.
    Advance(100);
    EXPECT_EQ(300u, Position(channel));
}

TEST_F(FmodTest, VolumeAndUserData) {
    FMOD::Channel* channel = Play(FMOD_CREATESTREAM);
    float v = 0;
    EXPECT_EQ(FMOD_OK, channel->getVolume(&v));
    EXPECT_FLOAT_EQ(1.0f, v);
    EXPECT_EQ(FMOD_OK, channel->setVolume(0.25f));
    EXPECT_EQ(FMOD_OK, channel->getVolume(&v));
    EXPECT_FLOAT_EQ(0.25f, v);

    int holder = 0;
    void* got = nullptr;
    EXPECT_EQ(FMOD_OK, system->setUserData(&holder));
    EXPECT_EQ(FMOD_OK, system->getUserData(&got));
    EXPECT_EQ(&holder, got);

    // The system callback sees each update, with the user data.
    static std::vector<std::pair<FMOD_SYSTEM_CALLBACK_TYPE, void*>> seen;
    // The list is static because the callback lambda becomes a plain function pointer and cannot
    // capture. It outlives the test, so it is emptied first for repeated runs.
    seen.clear();
    ASSERT_EQ(FMOD_OK, system->setCallback(
                           [](FMOD_SYSTEM*, FMOD_SYSTEM_CALLBACK_TYPE type, void*, void*, void* user) {
                               seen.emplace_back(type, user);
                               return FMOD_OK;
                           },
                           FMOD_SYSTEM_CALLBACK_ALL));
    // One update makes two calls, one before and one after the work, both within this step.
    Advance(10);
    ASSERT_EQ(2u, seen.size());
    EXPECT_EQ(static_cast<FMOD_SYSTEM_CALLBACK_TYPE>(FMOD_SYSTEM_CALLBACK_PREUPDATE), seen[0].first);
    EXPECT_EQ(static_cast<FMOD_SYSTEM_CALLBACK_TYPE>(FMOD_SYSTEM_CALLBACK_POSTUPDATE), seen[1].first);
    EXPECT_EQ(&holder, seen[0].second);
}

TEST_F(FmodTest, EndCallbackMayStartAndStopOtherSounds) {
    FMOD::Channel* first = Play(FMOD_CREATESTREAM);
    // Statics again, because the hook below may not capture.
    static FMOD::Channel* other;
    static FMOD::System* sys;
    sys = system;
    other = Play(FMOD_CREATESTREAM | FMOD_LOOP_NORMAL);
    g_onEnd = [](FMOD::Channel* c) {
        // Stopping the other channel calls this hook again from inside itself. Returning here
        // keeps the nested call from trying to stop the same channel a second time.
        if (c == other) return true;
        other->stop();
        FMOD::Sound* s = nullptr;
        c->getCurrentSound(&s);  // invalid now: the channel has ended
        FMOD::Sound* again = nullptr;
        sys->createSound("missing.wav", FMOD_CREATESTREAM, nullptr, &again);
        return true;
    };
    // 600 ms is past the first sound's 500. The other one loops and would not end by time, so its
    // end can only come from the stop in the hook.
    Advance(600);
    ASSERT_EQ(2u, g_ended.size());
    EXPECT_EQ(first, g_ended[0]);
    EXPECT_EQ(other, g_ended[1]);
    // Starts at -1 so that a count of 0 must have been written by the call.
    int live = -1;
    EXPECT_EQ(FMOD_OK, system->getChannelsPlaying(&live));
    EXPECT_EQ(0, live);
}

TEST_F(FmodTest, AssetPrefixMapsToTheAssetRoot) {
    std::filesystem::create_directories(dir / "apk/assets/res/sound");
    ASSERT_TRUE(WriteWav(dir / "apk/assets/res/sound/click.wav", 800));
    FMOD::standin::SetAssetRoot(dir / "apk/assets");
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(FMOD_OK,
              system->createSound("file:///android_asset/res/sound/click.wav", FMOD_CREATESTREAM, nullptr, &sound));
    unsigned length = 0;
    sound->getLength(&length, FMOD_TIMEUNIT_MS);
    EXPECT_EQ(100u, length);
    EXPECT_EQ(FMOD_ERR_FILE_NOTFOUND,
              system->createSound("file:///android_asset/res/sound/none.wav", FMOD_CREATESTREAM, nullptr, &sound));
}

TEST_F(FmodTest, PlayObserversHearEachStartedSoundByTheNameGiven) {
    std::filesystem::create_directories(dir / "apk/assets/sound");
    ASSERT_TRUE(WriteWav(dir / "apk/assets/sound/click.wav", 800));
    FMOD::standin::SetAssetRoot(dir / "apk/assets");
    std::vector<std::string> heard;
    const int id = FMOD::standin::AddPlayObserver(
        [&](const FMOD::standin::PlayRecord& r) { heard.push_back(r.name + " = " + r.path); });
    // A second listener beside the hand-made one. It stays active when that one is removed, which
    // is why the final counts differ: 3 heard, 4 recorded.
    engine::testing::SoundRecorder recorder;

    FMOD::Sound* click = nullptr;
    ASSERT_EQ(FMOD_OK, system->createSound("file:///android_asset/sound/click.wav", FMOD_CREATESTREAM, nullptr, &click));
    EXPECT_TRUE(heard.empty()) << "made, not yet started";
    FMOD::Channel* channel = nullptr;
    ASSERT_EQ(FMOD_OK, system->playSound(click, nullptr, false, &channel));
    ASSERT_EQ(FMOD_OK, system->playSound(click, nullptr, true, &channel));  // a paused start is a start
    Play(FMOD_CREATESTREAM);
    // Failed starts tell nothing.
    FMOD::Sound* missing = nullptr;
    EXPECT_NE(FMOD_OK, system->createSound("file:///android_asset/sound/none.wav", FMOD_CREATESTREAM, nullptr, &missing));
    EXPECT_EQ(FMOD_ERR_INVALID_HANDLE, system->playSound(nullptr, nullptr, false, &channel));

    // A record carries the name as the caller gave it and the path it resolved to. The two differ
    // for an asset and are equal for a plain path.
    const std::string asset = "file:///android_asset/sound/click.wav = " + (dir / "apk/assets/sound/click.wav");
    EXPECT_EQ(heard, (std::vector<std::string>{asset, asset,
                                               (dir / "half.wav") + " = " + (dir / "half.wav")}));
    // The recorder drops the asset prefix from names and leaves a plain path as it is.
    EXPECT_EQ(recorder.records(),
              (std::vector<std::string>{"sound/click.wav", "sound/click.wav", (dir / "half.wav")}));
    FMOD::standin::RemovePlayObserver(id);
    Play(FMOD_CREATESTREAM);
    EXPECT_EQ(heard.size(), 3u);
    EXPECT_EQ(recorder.records().size(), 4u);
}

// A stop by call is told; an end by itself and a stop of an ended channel are not.
TEST_F(FmodTest, StopObserversHearChannelsStoppedByACall) {
    ASSERT_TRUE(WriteWav(dir / "short.wav", 800));  // 100 ms
    std::vector<std::string> stopped;
    const int id = FMOD::standin::AddStopObserver([&](const FMOD::standin::PlayRecord& r) { stopped.push_back(r.name); });
    FMOD::Sound* sound = nullptr;
    ASSERT_EQ(FMOD_OK, system->createSound((dir / "short.wav").c_str(), FMOD_CREATESTREAM, nullptr, &sound));
    FMOD::Channel* ends = nullptr;
    FMOD::Channel* cut = nullptr;
    // One sound drives two channels, so one can be cut off while the other runs out by itself.
    ASSERT_EQ(FMOD_OK, system->playSound(sound, nullptr, false, &ends));
    ASSERT_EQ(FMOD_OK, system->playSound(sound, nullptr, false, &cut));
    ASSERT_EQ(FMOD_OK, cut->stop());
    EXPECT_EQ(stopped, std::vector<std::string>{dir / "short.wav"});
    // 300 ms is well past the 100 ms sound, so the remaining channel ends by time and must not
    // reach the stop observer.
    Advance(300);
    bool playing = true;
    ends->isPlaying(&playing);
    EXPECT_FALSE(playing);
    EXPECT_NE(FMOD_OK, ends->stop());
    EXPECT_EQ(stopped.size(), 1u);
    FMOD::standin::RemoveStopObserver(id);
}

TEST_F(FmodTest, VersionChannelLimitAndStaleCalls) {
    unsigned version = 0;
    EXPECT_EQ(FMOD_OK, system->getVersion(&version));
    EXPECT_EQ(0x00011006u, version);
    // The new number is seen by a system that already exists, not just by ones created later.
    FMOD::standin::SetVersion(0x00011005);
    EXPECT_EQ(FMOD_OK, system->getVersion(&version));
    EXPECT_EQ(0x00011005u, version);
    EXPECT_EQ(FMOD_ERR_INITIALIZED, system->init(32, FMOD_INIT_NORMAL, nullptr));

    FMOD::System* small = nullptr;
    ASSERT_EQ(FMOD_OK, FMOD::System_Create(&small));
    FMOD::Sound* sound = nullptr;
    // A system that was created but not initialised refuses to make sounds.
    EXPECT_EQ(FMOD_ERR_UNINITIALIZED, small->createSound((dir / "half.wav").c_str(), 0, nullptr, &sound));
    // With room for one channel, the second start has to fail and leave its output null.
    ASSERT_EQ(FMOD_OK, small->init(1, FMOD_INIT_NORMAL, nullptr));
    ASSERT_EQ(FMOD_OK, small->createSound((dir / "half.wav").c_str(), 0, nullptr, &sound));
    FMOD::Channel* a = nullptr;
    FMOD::Channel* b = nullptr;
    EXPECT_EQ(FMOD_OK, small->playSound(sound, nullptr, false, &a));
    EXPECT_EQ(FMOD_ERR_CHANNEL_ALLOC, small->playSound(sound, nullptr, false, &b));
    EXPECT_EQ(nullptr, b);
    EXPECT_EQ(FMOD_OK, a->stop());
    // The stop frees the slot at once, with no update() in between.
    EXPECT_EQ(FMOD_OK, small->playSound(sound, nullptr, false, &b));
    // TearDown releases only the fixture's system, so this one is released here.
    small->release();
}

TEST_F(FmodTest, WithoutASetClockTheEngineClockDrivesPositions) {
    engine::testing::EngineScope scope;  // the manual engine clock, at 0
    // A null clock hands timing over to the engine clock, which counts in seconds: 0.3 gives
    // position 300, and 0.25 more makes 550, past the end at 500.
    FMOD::standin::SetClock(nullptr);
    FMOD::Channel* channel = Play(FMOD_CREATESTREAM);
    engine::testing::advance(0.3);
    ASSERT_EQ(FMOD_OK, system->update());
    EXPECT_EQ(300u, Position(channel));
    EXPECT_TRUE(g_ended.empty());
    engine::testing::advance(0.25);
    ASSERT_EQ(FMOD_OK, system->update());
    ASSERT_EQ(1u, g_ended.size());
    EXPECT_EQ(channel, g_ended[0]);
}

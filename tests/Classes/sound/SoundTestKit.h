#pragma once

#include <gtest/gtest.h>
#include <sndfile.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/testing/TestKit.h"
#include "fmod/fmod.hpp"
#include "util/SoundConfigUtil.h"

namespace soundtest {

// A silent 8 kHz mono WAV of `ms` milliseconds, which the FMOD stand-in reads the length of.
inline std::string WriteWav(const std::string& path, int ms) {
    SF_INFO info{};
    info.samplerate = 8000;
    info.channels = 1;
    info.format = SF_FORMAT_WAV | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    std::vector<short> samples(static_cast<size_t>(ms) * 8, 0);
    sf_writef_short(file, samples.data(), static_cast<sf_count_t>(samples.size()));
    sf_close(file);
    return path;
}

// Writes down every OnPlayDone and may act from inside it.
class DoneRecorder : public SoundConfigUtil::IPlayEffectCallback {
public:
    void OnPlayDone(const std::string& file) override {
        done.push_back(file);
        if (onDone) {
            onDone(file);
        }
    }
    std::vector<std::string> done;
    std::function<void(const std::string&)> onDone;
};

// A fresh engine and a sound system as a new process has it.
class SoundTest : public ::testing::Test {
protected:
    SoundTest() {
        FMOD::standin::Reset();
        // Sound positions follow the engine's manual clock, as everything else in the test does.
        FMOD::standin::SetClock([] { return engine::Clock::get().now() * 1000.0; });
    }
    ~SoundTest() override {
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
    }

    std::string Wav(const std::string& name, int ms) { return WriteWav(scope.writablePath() + name, ms); }
    static bool Playing(const std::string& file) {
        SoundConfigUtil::channel_info_t* info = SoundConfigUtil::GetChannel(file);
        bool playing = false;
        return info && info->channel && info->channel->isPlaying(&playing) == FMOD_OK && playing;
    }

    engine::testing::EngineScope scope;
};

}  // namespace soundtest

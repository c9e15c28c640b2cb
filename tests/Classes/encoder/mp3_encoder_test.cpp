/*
 * Runs WAV and raw files through the LAME-based encoder and checks the MP3s by decoding them
 * again, by file size and by log lines. MakeWav builds the input, WriteFile stores it in a
 * temporary folder, and Decode measures both the input and the result. The encoder sits behind
 * free functions with shared state: initEncoder comes first, encodeFile may then run repeatedly,
 * and destroyEncoder ends it.
 */
#include <gtest/gtest.h>
#include <lame/lame.h>
#include <sndfile.h>
#include <sys/stat.h>

#include <cmath>
#include <cstdlib>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "android/LogSink.h"
#include "android/log.h"
#include "encoder/Mp3Encoder.h"
#include "engine/testing/TestKit.h"

namespace {

// Samples per channel in an MPEG-1 Layer III frame, used as the tolerance for tone lengths. At 16
// kHz, which is MPEG-2, a frame has 576 samples, so the tolerance there is two frames.
constexpr int kMp3FrameSamples = 1152;

// Gives -1 when the file cannot be looked up, which keeps a missing file apart from an empty one
// of size 0.
long FileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

// Writes the lowest byte first, as RIFF fields need: 4096 in four bytes becomes 00 10 00 00.
void PutLE(std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out.push_back(static_cast<char>((value >> (8 * i)) & 0xFF));
    }
}

// A WAV whose sample data starts at byte 4,096 (a JUNK chunk pads the header), as the host's recorder writes
// it; `frames` frames of a 440 Hz tone, two 16-bit samples per frame (for one channel: consecutive samples).
std::string MakeWav(int sampleRate, int channels, int frames) {
    // The count does not depend on the channels, so 16000 frames in mono are 32000 samples, or two
    // seconds at 16 kHz.
    const int samples = frames * 2;
    const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples) * 2;
    std::string out = "RIFF";
    // A RIFF size leaves out the eight bytes of the "RIFF" tag and of the size field itself.
    PutLE(out, 4096 - 8 + dataBytes, 4);
    out += "WAVEfmt ";
    PutLE(out, 16, 4);
    PutLE(out, 1, 2);  // PCM
    PutLE(out, static_cast<std::uint32_t>(channels), 2);
    PutLE(out, static_cast<std::uint32_t>(sampleRate), 4);
    PutLE(out, static_cast<std::uint32_t>(sampleRate * channels * 2), 4);
    PutLE(out, static_cast<std::uint32_t>(channels * 2), 2);
    PutLE(out, 16, 2);
    out += "JUNK";
    // At this point 40 bytes are written. Taking off this chunk's size field (4) and the data
    // chunk's header (8) leaves 4044, and 40 + 4 + 4044 + 8 is 4096.
    const std::uint32_t junk = 4096 - static_cast<std::uint32_t>(out.size()) - 4 - 8;
    PutLE(out, junk, 4);
    out.append(junk, '\0');
    out += "data";
    PutLE(out, dataBytes, 4);
    EXPECT_EQ(out.size(), 4096u);
    for (int i = 0; i < samples; ++i) {
        // In stereo both samples of a frame get the same index, so left and right carry the same
        // tone.
        const int sampleIndex = channels == 2 ? i / 2 : i;
        const double v = std::sin(2.0 * M_PI * 440.0 * sampleIndex / sampleRate) * 12000.0;
        // The peak of 12000 stays within 16 bits and far above the threshold of 3000 by which
        // Decode finds the tone.
        PutLE(out, static_cast<std::uint32_t>(static_cast<std::int16_t>(v)) & 0xFFFF, 2);
    }
    return out;
}

void WriteFile(const std::string& path, const std::string& bytes) {
    // The stream is a temporary that closes at the end of the statement, so the bytes are written
    // out before the encoder opens the file.
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

struct Decoded {
    bool ok = false;
    int sampleRate = 0;
    int channels = 0;
    long frames = 0;
    long toneFrames = 0;  // from the first to the last frame whose first channel is loud
};

// Decodes the whole file with libsndfile. A decoder without gapless information plays LAME's lead-in (the
// reserved tag frame, the encoder delay) and end padding as silence, so durations are compared by the tone.
Decoded Decode(const std::string& path) {
    Decoded d;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) {
        return d;
    }
    // libsndfile counts in frames, while the buffer needs one element per channel for each of
    // them.
    std::vector<short> buffer(4096 * static_cast<std::size_t>(info.channels));
    long first = -1;
    long last = -1;
    sf_count_t got;
    while ((got = sf_readf_short(file, buffer.data(), 4096)) > 0) {
        for (sf_count_t i = 0; i < got; ++i) {
            if (std::abs(buffer[static_cast<std::size_t>(i * info.channels)]) > 3000) {
                // d.frames grows after this loop, so here it still holds the length of the earlier
                // blocks and the sum is an index into the whole file: i = 10 in the second full
                // block gives 4106.
                last = d.frames + static_cast<long>(i);
                if (first < 0) {
                    first = last;
                }
            }
        }
        d.frames += static_cast<long>(got);
    }
    sf_close(file);
    d.ok = true;
    d.sampleRate = info.samplerate;
    d.channels = info.channels;
    // Both ends count, so a tone from frame 100 to frame 199 is 100 frames long; a silent file
    // gives 0.
    d.toneFrames = first < 0 ? 0 : last - first + 1;
    return d;
}

// Destroys the encoder in the destructor, so a test that stops at a failed ASSERT leaves none
// behind for the next one. Log echo is off for the length of a test.
class Mp3EncoderTest : public ::testing::Test {
protected:
    Mp3EncoderTest() { android::LogSink::getInstance().setEcho(false); }
    ~Mp3EncoderTest() override {
        destroyEncoder();
        android::LogSink::getInstance().setEcho(true);
    }

    engine::testing::TempDir dir;
};

struct RoundTrip {
    const char* name;
    int sampleRate;
    int channels;
    int bitrate;
    MPEG_mode mode;
    int frames;
};

// The second row overflows an 8,192-byte output buffer per block; the third reads the frames as mono samples.
const RoundTrip kRoundTrips[] = {
    {"joint stereo 44.1 kHz", 44100, 2, 128, JOINT_STEREO, 44100 * 2 + 123},
    {"stereo 32 kHz 320 kbit/s", 32000, 2, 320, STEREO, 32000 * 3},
    {"mono 16 kHz", 16000, 1, 32, MONO, 16000},
};

TEST_F(Mp3EncoderTest, WavEncodesToAnMp3OfTheSameDuration) {
    for (const RoundTrip& c : kRoundTrips) {
        SCOPED_TRACE(c.name);
        const std::string wav = dir.file("in.wav");
        const std::string mp3 = dir.file("out.mp3");
        WriteFile(wav, MakeWav(c.sampleRate, c.channels, c.frames));
        const Decoded in = Decode(wav);
        // A mono file has one sample per frame, so the pairs written by MakeWav are read back as
        // twice as many frames.
        ASSERT_EQ(in.frames, c.channels == 2 ? c.frames : c.frames * 2);

        ASSERT_GE(initEncoder(c.channels, c.sampleRate, c.bitrate, c.mode, 5), 0);
        android::LogSink::Capture log;
        const std::int32_t written = encodeFile(wav, mp3);
        ASSERT_GT(written, 0);
        // The returned count covers the whole target, including the bytes of the final flush.
        EXPECT_EQ(written, FileSize(mp3));
        EXPECT_TRUE(log.contains("Encoded " + std::to_string(written) + " bytes"));

        const Decoded out = Decode(mp3);
        ASSERT_TRUE(out.ok);
        EXPECT_EQ(out.sampleRate, c.sampleRate);
        EXPECT_EQ(out.channels, c.channels);
        // Delay and padding lengthen the file, so the total has just a lower bound and the tone
        // shows the real duration, to within 26 ms at 44.1 kHz or 72 ms at 16 kHz.
        EXPECT_GE(out.frames, in.frames);
        EXPECT_NEAR(out.toneFrames, in.toneFrames, kMp3FrameSamples);
        destroyEncoder();
    }
}

// The first 4096 bytes of a source are not encoded. A source of that size gives just the flush,
// and three bytes past a full block are less than one 4-byte stereo frame, so they are dropped.
TEST_F(Mp3EncoderTest, BlocksAndFlushMakeUpTheTarget) {
    struct Case {
        const char* name;
        std::size_t sourceBytes;
        bool onlyFlush;
    };
    const Case cases[] = {
        {"header only", 4096, true},
        {"one full block", 4096 + 32768, false},
        {"a short last frame is dropped", 4096 + 32768 + 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string src = dir.file("src.pcm");
        std::string bytes(c.sourceBytes, '\0');
        // The leading bytes stay zero and hold no WAV header, so encoding must work without
        // reading one. The rest is a byte pattern that wraps at 256.
        for (std::size_t i = 4096; i < bytes.size(); ++i) {
            bytes[i] = static_cast<char>(i * 7);
        }
        WriteFile(src, bytes);
        ASSERT_GE(initEncoder(2, 44100, 128, JOINT_STEREO, 5), 0);
        android::LogSink::Capture log;
        const std::int32_t written = encodeFile(src, dir.file("out.mp3"));
        ASSERT_GE(written, 0);
        EXPECT_EQ(written, FileSize(dir.file("out.mp3")));
        // sscanf leaves this alone when a line does not match, so -1 remains if no flush was
        // logged and the ASSERT below stops the test.
        int flushed = -1;
        for (const auto& line : log.linesWithTag("LAME ENCODER")) {
            EXPECT_EQ(line.priority, ANDROID_LOG_DEBUG);
            std::sscanf(line.text.c_str(), "Flushed %d bytes", &flushed);
        }
        ASSERT_GT(flushed, 0);
        if (c.onlyFlush) {
            EXPECT_EQ(written, flushed);
        } else {
            EXPECT_GT(written, flushed);
        }
        destroyEncoder();
    }
}

TEST_F(Mp3EncoderTest, FailuresWriteNothingAndReportAnError) {
    const std::string src = dir.file("src.pcm");
    // After the skipped 4096 bytes, 4000 remain: 1000 stereo frames, less than a full block but
    // enough to encode.
    WriteFile(src, std::string(4096 + 4000, '\1'));

    EXPECT_EQ(encodeFile(src, dir.file("before-init.mp3")), -1);
    // The target must not even be created when there is no encoder, and the same holds below when
    // the source cannot be opened.
    EXPECT_EQ(FileSize(dir.file("before-init.mp3")), -1);

    ASSERT_GE(initEncoder(2, 44100, 128, JOINT_STEREO, 5), 0);
    EXPECT_EQ(encodeFile(dir.file("missing.pcm"), dir.file("no-source.mp3")), -1);
    EXPECT_EQ(FileSize(dir.file("no-source.mp3")), -1);
    // Here the source is good and the target fails, because its folder does not exist.
    EXPECT_EQ(encodeFile(src, dir.file("no/such/folder.mp3")), -1);

    // A second init replaces the first encoder; destroy then leaves none.
    ASSERT_GE(initEncoder(1, 16000, 32, MONO, 5), 0);
    EXPECT_GT(encodeFile(src, dir.file("mono.mp3")), 0);
    destroyEncoder();
    EXPECT_EQ(encodeFile(src, dir.file("after-destroy.mp3")), -1);
    EXPECT_EQ(FileSize(dir.file("after-destroy.mp3")), -1);
    destroyEncoder();  // a second destroy does nothing
}

TEST_F(Mp3EncoderTest, InitLogsItsParameters) {
    android::LogSink::Capture log;
    EXPECT_EQ(initEncoder(2, 44100, 128, JOINT_STEREO, 5), 0);
    // The mode is logged as a number; JOINT_STEREO is 1 in LAME's enumeration.
    for (const char* line : {"Init parameters:", "Number of channels: 2", "Sample rate: 44100", "Bitrate: 128",
                             "Mode: 1", "Quality: 5", "Init returned: 0"}) {
        EXPECT_TRUE(log.contains(line)) << line;
    }
}

TEST(Mp3EncoderReadSamples, SwapsABigEndianSample) {
    engine::testing::TempDir dir;
    // The length is given explicitly so that all three bytes are taken: one whole sample, high
    // byte first, and one byte left over.
    WriteFile(dir.file("s"), std::string("\x12\x34\x80", 3));
    std::FILE* f = std::fopen(dir.file("s").c_str(), "rb");
    ASSERT_NE(f, nullptr);
    short sample = 0;
    EXPECT_EQ(read_samples(f, &sample), 1);
    EXPECT_EQ(sample, 0x1234);
    EXPECT_EQ(read_samples(f, &sample), 0);  // one byte left is not a sample
    EXPECT_EQ(sample, 0x1234);
    std::fclose(f);
}

}  // namespace

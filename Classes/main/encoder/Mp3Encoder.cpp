#include "encoder/Mp3Encoder.h"

#include <lame/lame.h>

#include <cstddef>
#include <vector>

#include "android/log.h"

namespace {

constexpr const char* kTag = "LAME ENCODER";
constexpr long kHeaderBytes = 4096;
constexpr std::size_t kFrameBytes = 4;  // two 16-bit samples
constexpr std::size_t kFramesPerRead = 8192;

// LAME's documented worst case for one call: 1.25 x samples per channel + 7,200 bytes.
constexpr std::size_t Mp3BufferSize(std::size_t samplesPerChannel) { return samplesPerChannel * 5 / 4 + 7200; }

lame_global_flags* g_encoder = nullptr;

#define LAME_LOG(...) __android_log_print(ANDROID_LOG_DEBUG, kTag, __VA_ARGS__)

bool WriteAll(std::FILE* file, const unsigned char* data, int count) {
    return count <= 0 || std::fwrite(data, 1, static_cast<std::size_t>(count), file) == static_cast<std::size_t>(count);
}

}  // namespace

std::int32_t initEncoder(std::int32_t channels, std::int32_t sampleRate, std::int32_t bitrate, std::int32_t mode,
                         std::int32_t quality) {
    destroyEncoder();  // one encoder at a time; a second init must not leak the first
    g_encoder = lame_init();
    if (!g_encoder) {
        LAME_LOG("Init failed: no encoder");
        return -1;
    }
    lame_set_num_channels(g_encoder, channels);
    lame_set_in_samplerate(g_encoder, sampleRate);
    lame_set_brate(g_encoder, bitrate);
    lame_set_mode(g_encoder, static_cast<MPEG_mode>(mode));
    lame_set_quality(g_encoder, quality);
    const int result = lame_init_params(g_encoder);
    LAME_LOG("Init parameters:");
    LAME_LOG("Number of channels: %d", channels);
    LAME_LOG("Sample rate: %d", sampleRate);
    LAME_LOG("Bitrate: %d", bitrate);
    LAME_LOG("Mode: %d", mode);
    LAME_LOG("Quality: %d", quality);
    LAME_LOG("Init returned: %d", result);
    return result;
}

std::int32_t encodeFile(const std::string& sourcePath, const std::string& targetPath) {
    if (!g_encoder) {
        LAME_LOG("Encode failed: no encoder, call initEncoder first");
        return -1;
    }
    std::FILE* source = std::fopen(sourcePath.c_str(), "rb");
    if (!source) {
        LAME_LOG("Encode failed: cannot open the source");
        return -1;
    }
    std::FILE* target = std::fopen(targetPath.c_str(), "wb");
    if (!target) {
        LAME_LOG("Encode failed: cannot open the target");
        std::fclose(source);
        return -1;
    }
    std::fseek(source, kHeaderBytes, SEEK_SET);
    LAME_LOG("Encoding started");

    // With one channel the frame's two samples are consecutive mono samples, not a left and right pair.
    const bool mono = lame_get_num_channels(g_encoder) == 1;
    std::vector<unsigned char> bytes(kFramesPerRead * kFrameBytes);
    std::vector<short> pcm(kFramesPerRead * 2);
    std::vector<unsigned char> mp3(Mp3BufferSize(mono ? kFramesPerRead * 2 : kFramesPerRead));
    const int mp3Size = static_cast<int>(mp3.size());

    long total = 0;
    bool ok = true;
    for (;;) {
        const std::size_t frames = std::fread(bytes.data(), kFrameBytes, kFramesPerRead, source);
        int produced;
        if (frames > 0) {
            for (std::size_t i = 0; i < frames * 2; ++i) {
                pcm[i] = static_cast<short>(bytes[2 * i] | (bytes[2 * i + 1] << 8));
            }
            const int count = static_cast<int>(frames);
            produced = mono ? lame_encode_buffer(g_encoder, pcm.data(), pcm.data(), count * 2, mp3.data(), mp3Size)
                            : lame_encode_buffer_interleaved(g_encoder, pcm.data(), count, mp3.data(), mp3Size);
        } else {
            produced = lame_encode_flush(g_encoder, mp3.data(), mp3Size);
            if (produced >= 0) {
                LAME_LOG("Flushed %d bytes", produced);
            }
        }
        if (produced < 0) {
            LAME_LOG("Encode failed: LAME returned %d", produced);
            ok = false;
            break;
        }
        if (!WriteAll(target, mp3.data(), produced)) {
            LAME_LOG("Encode failed: cannot write the target");
            ok = false;
            break;
        }
        total += produced;
        if (frames == 0) {
            break;
        }
    }
    LAME_LOG("Encoded %d bytes", static_cast<int>(total));
    std::fclose(source);
    if (std::fclose(target) != 0 && ok) {
        LAME_LOG("Encode failed: cannot write the target");
        ok = false;
    }
    return ok ? static_cast<std::int32_t>(total) : -1;
}

void destroyEncoder() {
    if (!g_encoder) {
        return;
    }
    const int result = lame_close(g_encoder);
    g_encoder = nullptr;
    LAME_LOG("Deinit returned: %d", result);
}

int read_samples(std::FILE* file, short* buffer) {
    unsigned char b[2];
    if (std::fread(b, 1, 2, file) != 2) {
        return 0;
    }
    *buffer = static_cast<short>((b[0] << 8) | b[1]);
    return 1;
}

#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

// The host activity's MP3 natives over LAME: the host turns a recorded PCM file into an MP3 file with them, on
// a thread of its own. One process-wide encoder; the host must not encode two files at once.

// Makes the encoder (closing an earlier one) with the channel count, input sample rate in Hz, bit rate in
// kbit/s, LAME's mode code and LAME's quality (0 best to 9 fastest). Returns LAME's init result (negative on
// failure), or -1 when no encoder could be made.
std::int32_t initEncoder(std::int32_t channels, std::int32_t sampleRate, std::int32_t bitrate, std::int32_t mode,
                         std::int32_t quality);

// Encodes the source (a 4,096-byte header that is skipped, then 16-bit little-endian PCM in frames of 4 bytes)
// into the target, created or truncated, and ends it with one flush. Returns the bytes written, or -1 when
// there is no encoder, a file cannot be opened, or LAME or the write fails (the target keeps what was written).
std::int32_t encodeFile(const std::string& sourcePath, const std::string& targetPath);

// Closes the encoder; nothing when there is none.
void destroyEncoder();

// Reads one big-endian 16-bit sample into native order; returns the number of samples read (0 or 1).
int read_samples(std::FILE* file, short* buffer);

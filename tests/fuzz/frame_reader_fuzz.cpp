// Feeds arbitrary bytes to the devserver's frame reader twice: whole, and in slices whose sizes the input's
// first byte chooses. Both must cut the same frames with the same results, no body may exceed the body
// capacity, and each frame, framed again, must read back equal.
// fuzz-flags: -max_len=140000
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "Frame.h"
#include "QuietSpew.h"

namespace {

using devserver::Frame;
using devserver::FrameReader;

struct Cut {
    FrameReader::Result result;
    Frame frame;
};

bool Same(const Frame& a, const Frame& b) {
    return a.opcode == b.opcode && a.subCommand == b.subCommand && a.body == b.body;
}

void Drain(FrameReader& reader, std::vector<Cut>& out) {
    for (;;) {
        Frame frame;
        const FrameReader::Result result = reader.Next(frame);
        if (result == FrameReader::Result::kNeedMore) {
            return;
        }
        if (result == FrameReader::Result::kFrame && frame.body.size() > devserver::kMaxBodySize) {
            std::abort();
        }
        out.push_back({result, frame});
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const size_t slice = data[0] % 64 + 1;
    const uint8_t* stream = data + 1;
    const size_t length = size - 1;

    std::vector<Cut> whole;
    FrameReader once;
    once.Append(stream, length);
    Drain(once, whole);

    std::vector<Cut> sliced;
    FrameReader piecewise;
    for (size_t at = 0; at < length; at += slice) {
        piecewise.Append(stream + at, at + slice < length ? slice : length - at);
        Drain(piecewise, sliced);
    }
    if (whole.size() != sliced.size() || once.Buffered() != piecewise.Buffered()) {
        std::abort();
    }
    for (size_t i = 0; i < whole.size(); ++i) {
        if (whole[i].result != sliced[i].result || !Same(whole[i].frame, sliced[i].frame)) {
            std::abort();
        }
    }

    for (const Cut& cut : whole) {
        if (cut.result != FrameReader::Result::kFrame) {
            continue;
        }
        const Frame& frame = cut.frame;
        std::string framed;
        if (!devserver::EncodeFrame(frame.opcode, frame.subCommand, frame.body.data(), frame.body.size(), false,
                                    framed)) {
            continue;  // a body that inflated beyond what one frame can carry
        }
        FrameReader again;
        again.Append(framed.data(), framed.size());
        Frame back;
        if (again.Next(back) != FrameReader::Result::kFrame || !Same(back, frame) || again.Buffered() != 0) {
            std::abort();
        }
    }
    return 0;
}

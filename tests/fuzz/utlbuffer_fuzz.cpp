// Feeds arbitrary bytes to the CUtlBuffer readers. The first byte picks the mode and the length of an
// operation script that follows it; the remaining bytes are the buffer's content, held in memory of exactly
// their size so that any read past them is caught.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "util/CUtlBuffer.h"

namespace {

SpewRetval_t QuietSpew(SpewType_t, const char*) {
    return SPEW_CONTINUE;
}

const int kMaxLens[] = {0, 1, 64, 128, 512, 1024, 61440, 102400};

void RunOp(CUtlBuffer& buf, uint8_t op, std::vector<char>& scratch) {
    switch (op % 14) {
        case 0:
            buf.GetByte();
            break;
        case 1:
            buf.GetShort();
            break;
        case 2:
            buf.GetInt();
            break;
        case 3:
            buf.GetFloat();
            break;
        case 4: {
            std::string s;
            buf.GetUTF(s, kMaxLens[(op >> 4) % 8]);
            break;
        }
        case 5: {
            char s[129];
            buf.GetUTF(s, 128);
            break;
        }
        case 6: {
            char s[65];
            buf.GetString(s, 1 + (op >> 4) * 4);  // at most 61, within the array
            break;
        }
        case 7: {
            unsigned char out[16];
            buf.Get(out, (op >> 4) + 1);
            break;
        }
        case 8:
            buf.SeekGet(CUtlBuffer::SEEK_CURRENT, static_cast<int>(op >> 4) - 8);
            break;
        case 9:
            buf.EatWhiteSpace();
            break;
        case 10: {
            int a = 0;
            unsigned int u = 0;
            float f = 0;
            buf.Scanf("%d %u %f", &a, &u, &f);
            break;
        }
        case 11: {
            int x = 0;
            char c = 0;
            buf.Scanf("%x,%c", &x, &c);
            break;
        }
        case 12:
            // A word with no limit: the scratch holds the whole content.
            buf.Scanf("%s", scratch.data());
            break;
        case 13:
            buf.CheckGet(static_cast<int>(op >> 4) * 1000 - 3000);
            break;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool quiet = (SpewOutputFunc(QuietSpew), true);
    (void)quiet;
    if (size == 0) {
        return 0;
    }
    const bool text = (data[0] & 0x80) != 0;
    size_t scriptLen = 1 + (data[0] & 0x0F);
    if (scriptLen > size - 1) {
        scriptLen = size - 1;
    }
    const uint8_t* script = data + 1;
    std::vector<unsigned char> content(data + 1 + scriptLen, data + size);
    std::vector<char> scratch(content.size() + 1);

    CUtlBuffer buf(content.empty() ? nullptr : content.data(), static_cast<int>(content.size()), true, text);
    for (int round = 0; round < 64; ++round) {
        int before = buf.TellGet();
        for (size_t i = 0; i < scriptLen; ++i) {
            RunOp(buf, script[i], scratch);
        }
        if (!buf.IsValid() || buf.TellGet() == before) {
            break;
        }
    }
    return 0;
}

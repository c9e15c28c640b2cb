/*
 * Keeps the get position in step with the server's fields when a string is too long, and tests
 * counts before readers rely on them.
 */
#include "network/BodyRead.h"

#include <cstring>

#include "base/Spew.h"

namespace network {

int ReadUTF(CUtlBuffer& body, std::string& dest, int maxlen) {
    const int start = body.TellGet();
    const int len = body.GetUTF(dest, maxlen);
    if (len >= 0 || !body.IsValid() || body.IsText()) {
        return len;
    }
    // Refused for its length alone: the get position is just behind the length field.
    unsigned short wireLen = 0;
    // start was taken before GetUTF moved on, so it still marks the length field.
    std::memcpy(&wireLen, body.Base() + start, sizeof wireLen);
    if (body.CheckGet(wireLen)) {
        body.SeekGet(CUtlBuffer::SEEK_CURRENT, wireLen);
        dest.clear();
    }
    return -1;
}

bool CountFits(const CUtlBuffer& body, int count, int minItemSize) {
    if (count < 0) {
        return false;
    }
    const int left = body.GetBytesRemaining();
    // Widened to 64 bits against overflow: 1,000,000,000 items of 8 bytes compare as 8,000,000,000
    // and are refused.
    return static_cast<long long>(count) * minItemSize <= (left > 0 ? left : 0);
}

void WarnMalformed(const char* reader, uint32_t opcode, uint32_t subCmd) {
    Warning("%s: malformed message 0x%X sub-command %u dropped\n", reader, opcode, subCmd);
}

}  // namespace network

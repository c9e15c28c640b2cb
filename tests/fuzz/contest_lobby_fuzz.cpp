// The contest lobby's readers of outside bytes: the 0x145001 bodies, the two name replies (the site's list
// of names and the interface service's user record) and the play-count reply. No crash, no read past the
// body; a refused body changes nothing; what is read reads the same again.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QuietSpew.h"
#include "util/CUtlBuffer.h"
#include "zldbp/ContestCodec.h"
#include "zldbp/Lobby.h"

namespace {

template <class T, class Read, class Same>
void Check(const uint8_t* data, size_t size, Read read, Same same) {
    CUtlBuffer first;
    first.Put(data, static_cast<int>(size));
    T a{};
    const bool ok = read(first, a);
    if (!ok && !same(a, T())) std::abort();  // a refused body leaves the output as it was
    if (first.TellGet() > static_cast<int>(size)) std::abort();
    CUtlBuffer second;
    second.Put(data, static_cast<int>(size));
    T b{};
    if (read(second, b) != ok || !same(a, b)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t which = data[0] % 6;
    ++data;
    --size;
    const std::string text(reinterpret_cast<const char*>(data), size);
    switch (which) {
    case 0:
        Check<zldbp::RoomEntry>(data, size, zldbp::ReadRoomEntry,
                                [](const auto& x, const auto& y) { return x.result == y.result && x.roomId == y.roomId; });
        Check<zldbp::RoomPlayers>(data, size, zldbp::ReadRoomPlayers,
                                  [](const auto& x, const auto& y) { return x.roomId == y.roomId && x.count == y.count; });
        Check<zldbp::RandomRoom>(data, size, zldbp::ReadRandomRoom,
                                 [](const auto& x, const auto& y) { return x.result == y.result && x.value == y.value; });
        break;
    case 1:
        Check<zldbp::WinnerNotice>(data, size, zldbp::ReadWinnerNotice, [](const auto& x, const auto& y) {
            return x.kind == y.kind && x.userId == y.userId && x.roomId == y.roomId && x.roomNumber == y.roomNumber &&
                   x.bestStreak == y.bestStreak;
        });
        Check<int>(data, size, zldbp::ReadTableEntry, [](int x, int y) { return x == y; });
        break;
    case 2:
    case 3: {
        // Both forms of the site's reply, and the bytes as they came.
        for (const std::string& reply : {text, "1|" + text, "ret=1|" + text}) {
            for (const auto& entry : zldbp::ReadNames(reply)) {
                if (entry.first.find_first_of(":,|") != std::string::npos) std::abort();
                if (entry.second.find_first_of(":,|") != std::string::npos) std::abort();
            }
            if (zldbp::ReadNames(reply) != zldbp::ReadNames(reply)) std::abort();
        }
        break;
    }
    case 4: {
        std::string userId = "kept";
        std::string name = "kept";
        if (!zldbp::ReadUserName(text, userId, name) && (userId != "kept" || name != "kept")) std::abort();
        if (userId.find('|') != std::string::npos || name.find('|') != std::string::npos) std::abort();
        break;
    }
    default:
        if (zldbp::ReadPlayCount(text) != zldbp::ReadPlayCount(text)) std::abort();
        break;
    }
    return 0;
}

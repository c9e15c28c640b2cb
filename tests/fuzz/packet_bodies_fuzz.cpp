// Reply bodies from the game server as the shared commands and the session channel read them. The first
// byte picks the reader (common look-up of each kind, rank reply, session token); the rest is the body after
// what the reader needs to route it. Counts on the wire never allocate or loop beyond what the body holds:
// every item delivered took at least its smallest wire size from the body, and a token is at most 64 bytes.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QuietSpew.h"
#include "network/NetworkManager.h"
#include "public/network/packet/PacketBase.h"
#include "util/CommonCmdUtil.h"
#include "util/RankingCmdUtil.h"

namespace {

class Sink : public CommonCmdUtil::IDelegate, public RankingCmdUtil::IPacketDelegate {
public:
    void SendPacket(PacketBase&) override {}
};

// Records how many items each answer carried.
class Window : public CommonCmdUtil::IPlayerNameCallback,
               public CommonCmdUtil::ISiteIdMapCallback,
               public CommonCmdUtil::IUserIdMapCallback,
               public CommonCmdUtil::IPlayerInfoCallback,
               public RankingCmdUtil::IDelegate {
public:
    void OnPlayerName(CUtlMap<int, std::string, unsigned short>& m) override { items = m.Count(); }
    void OnSiteIdMap(CUtlMap<int, std::string, unsigned short>& m) override { items = m.Count(); }
    void OnUserIdMap(CUtlMap<std::string, int, unsigned short>& m) override { items = m.Count(); }
    void OnPlayerInfoMap(CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short>& m) override { items = m.Count(); }
    void onRankList(int, CUtlVector<int>& list, int, int count) override {
        items = count;
        if (list.Count() != 2 * count) {
            std::abort();
        }
    }
    void onMyRankInfo(int, int, int) override {}
    void onOtherRankInfo(int, int, int, int) override {}
    int items = -1;
};

// The smallest wire size of one item of each look-up kind: an int and an empty text (2 bytes), or for the
// player information an int, a text and three ints.
int SmallestItem(int kind) { return kind == CommonCmdUtil::KIND_PLAYER_INFO ? 4 + 2 + 12 : 4 + 2; }

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0 || size > static_cast<size_t>(PacketBase::kBodyCapacity) - 8) {
        return 0;
    }
    const uint8_t pick = data[0] % 6;
    const uint8_t* body = data + 1;
    const int length = static_cast<int>(size - 1);
    static Sink sink;
    Window window;

    if (pick < 4) {
        const int kinds[] = {CommonCmdUtil::KIND_USER_ID, CommonCmdUtil::KIND_PLAYER_NAME,
                             CommonCmdUtil::KIND_SITE_NAME, CommonCmdUtil::KIND_PLAYER_INFO};
        const int kind = kinds[pick];
        CommonCmdUtil* util = CommonCmdUtil::Instance();
        util->SetDelegate(&sink);
        int id = 0;
        switch (kind) {
            case CommonCmdUtil::KIND_USER_ID: id = util->SendLookupUserId(CUtlVector<std::string>(), &window); break;
            case CommonCmdUtil::KIND_PLAYER_NAME: id = util->SendGetPlayerName(CUtlVector<int>(), &window); break;
            case CommonCmdUtil::KIND_SITE_NAME: id = util->SendLookupSiteId(CUtlVector<int>(), &window); break;
            default: id = util->SendLookupPlayerInfo(CUtlVector<int>(), &window); break;
        }
        PacketBase packet(0x145300, 0);
        packet.GetBody().PutInt(kind);
        packet.GetBody().PutInt(id);
        packet.GetBody().Put(body, length);
        util->GetPacketHandler()->OnPacketArrived(packet);
        util->RemoveCallback(static_cast<CommonCmdUtil::IPlayerNameCallback*>(&window));
        util->RemoveDelegate(&sink);
        // The count itself takes 4 bytes; each item at least its smallest size.
        Check(window.items < 0 || window.items * SmallestItem(kind) <= (length > 4 ? length - 4 : 0));
    } else if (pick == 4) {
        RankingCmdUtil* util = RankingCmdUtil::Instance();
        util->SetDelegate(&window);
        PacketBase packet(0x146600, 0);
        packet.GetBody().Put(body, length);
        util->GetPacketHandler()->OnPacketArrived(packet);
        util->RemoveDelegate(&window);
        // kind, type, second and count come first; each pair takes 8 bytes.
        Check(window.items < 0 || window.items * 8 <= (length > 16 ? length - 16 : 0));
    } else {
        // The session channel's token, read as the network manager reads it.
        PacketBase packet(0x5000B, 0);
        packet.GetBody().Put(body, length);
        std::string token = "old";
        packet.GetBody().GetUTF(token, network::NetworkManager::kMaxTokenLength);
        const int announced = length >= 2 ? body[0] | body[1] << 8 : -1;
        if (announced >= 0 && announced <= network::NetworkManager::kMaxTokenLength && announced <= length - 2) {
            Check(token == std::string(reinterpret_cast<const char*>(body) + 2, static_cast<size_t>(announced)));
        } else {
            Check(token == "old");
        }
    }
    return 0;
}

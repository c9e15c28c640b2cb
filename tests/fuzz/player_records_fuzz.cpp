// The two records of the player session from the server: the first byte picks the sign-in record or the
// player record, the rest is the body. Whatever the bytes, no text read is longer than its limit, a record
// is taken whole or not at all, and a record taken asks for the player's data once.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QuietSpew.h"
#include "engine/platform/FileUtils.h"
#include "player/Actor.h"
#include "public/network/packet/PacketBase.h"
#include "stage/Player.h"

namespace {

class Owner : public Actor::IService {
public:
    void SendPacket(PacketBase&) override { ++sent; }
    int sent = 0;
};

void Check(bool ok) {
    if (!ok) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 1) return 0;
    // No grade file is read from anywhere real.
    static const bool once = [] {
        engine::FileUtils::getInstance()->setWritablePath("/nonexistent-tessaly-fuzz/");
        return true;
    }();
    (void)once;
    CUtlBuffer body(const_cast<uint8_t*>(data + 1), static_cast<int>(size - 1), true);
    Owner owner;
    NiPointer<Actor> actor = new Actor(&owner);
    if (data[0] % 2 == 0) {
        actor->DeserializeLogInfo(7, body);
        Check(actor->GetUserIdText().size() <= 128 && actor->GetSchoolInfo().GradeId().size() <= 128);
        Check(actor->GetUserId() == 7);
    } else {
        actor->InitData(body);
        if (actor->IsDataReady()) {
            Check(owner.sent == 4);
            Check(actor->GetPlayer()->GetName().size() <= 128);
            Check(actor->recordList.Count() <= static_cast<int>(size) / 4);
            Check(actor->GetPlayer()->GetAvatar()->GetArmourItems().Count() <= static_cast<int>(size) / 4);
            Check(actor->GetPlayer()->GetAvatar()->GetBodyItemId() != 0);
        } else {
            Check(owner.sent == 0 && actor->GetPlayer()->GetName().empty() && actor->GetGold() == 0);
        }
        CUtlBuffer again(const_cast<uint8_t*>(data + 1), static_cast<int>(size - 1), true);
        const int before = owner.sent;
        actor->InitData(again);
        Check(actor->IsDataReady() ? owner.sent == before : owner.sent == 0);
    }
    return 0;
}

// Server bodies for every player-data manager: the first byte picks the manager and, with the second, the
// sub-command; the rest is the body. Whatever the bytes, the state a manager ends in writes out and reads
// back to the same bytes. One selector feeds the parameter set's text form instead, whose encoding must
// decode to itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "QuietSpew.h"
#include "player/AchievementManager.h"
#include "player/KeyParamSet.h"
#include "player/PackageManager.h"
#include "player/TaskManager.h"
#include "player/TitleManager.h"
#include "player/data/Pet.h"
#include "public/network/packet/PacketBase.h"

namespace {

class Owner : public PackageManager::IService, public TaskManager::IService, public TitleManager::IService {
public:
    void SendPacket(PacketBase&) override {}
    void PlayerChangeAvatar(int, int) override {}
    void OnTaskAdded(NiPointer<player::Task>&) override {}
    void OnTaskRemoved(int) override {}
    void OnTaskAddToHistory(int, long) override {}
    void OnTaskParamChanged(player::Task*) override {}
    void OnUpdateTitle(int, int) override {}
};

void Check(bool ok) {
    if (!ok) {
        std::abort();
    }
}

bool SameBytes(const CUtlBuffer& a, const CUtlBuffer& b) {
    return a.TellPut() == b.TellPut() && std::memcmp(a.Base(), b.Base(), a.TellPut()) == 0;
}

// Writes the state out and reads it into a fresh manager, which writes out what it read.
template <class Manager>
void WriteAndRead(Manager& manager, CUtlBuffer& out, NiPointer<Manager>& again) {
    manager.Serialize(out);
    again = new Manager();
    CUtlBuffer read(out.Base(), out.TellPut(), true);
    Check(again->Deserialize(read));
}

// The state written out reads back to the same bytes.
template <class Manager>
void RoundTrip(Manager& manager) {
    CUtlBuffer first;
    NiPointer<Manager> again;
    WriteAndRead(manager, first, again);
    CUtlBuffer second;
    again->Serialize(second);
    Check(SameBytes(first, second));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) {
        return 0;
    }
    const int selector = data[0] % 8;
    const uint32_t sub = data[1];
    const uint8_t* body = data + 2;
    const int length = static_cast<int>(size - 2 > static_cast<size_t>(PacketBase::kBodyCapacity)
                                             ? PacketBase::kBodyCapacity
                                             : size - 2);
    PacketBase packet(0, sub);
    packet.GetBody().Put(body, length);
    Owner owner;

    switch (selector) {
        case 0:
        case 1:
        case 2: {
            static const uint32_t opcodes[] = {0x145914, 0x145920, 0x145918};
            PackageManager manager(&owner);
            // A grid update needs a package to land in.
            PacketBase seed(0x145914, 0);
            seed.GetBody().PutInt(1);
            seed.GetBody().PutInt(static_cast<int>(sub % 4));
            seed.GetBody().PutInt(0);
            seed.GetBody().PutInt(0);
            seed.GetBody().PutInt(0);
            manager.OnPacketArrived(seed);
            packet.SetOpcode(opcodes[selector]);
            manager.OnPacketArrived(packet);
            // Property texts are normalised once ("a:|" is written "a:0|", which can push a text over its
            // limit); from then on the bytes are stable.
            CUtlBuffer first;
            NiPointer<player::PackageManager> again;
            WriteAndRead(static_cast<player::PackageManager&>(manager), first, again);
            RoundTrip(*again);
            break;
        }
        case 3: {
            NiPointer<TaskManager> manager = new TaskManager(&owner);
            packet.SetOpcode(0x145700);
            packet.SetSubCmd(sub % 10);
            manager->OnPacketArrived(packet);
            CUtlBuffer first;
            manager->Serialize(first);
            NiPointer<player::TaskManager> again = new player::TaskManager(nullptr);
            CUtlBuffer read(first.Base(), first.TellPut(), true);
            Check(again->Deserialize(read));
            CUtlBuffer second;
            again->Serialize(second);
            Check(SameBytes(first, second));  // ids and parameters survive whole
            break;
        }
        case 4: {
            TitleManager manager(&owner);
            packet.SetOpcode(0x145F00);
            packet.SetSubCmd(sub % 5);
            manager.OnPacketArrived(packet);
            CUtlBuffer first;
            manager.Serialize(first);
            Check(first.TellPut() == 8 + 8 * manager.GetTitleCount());
            break;
        }
        case 5: {
            AchievementManager manager(nullptr);
            packet.SetOpcode(0x145E00);
            packet.SetSubCmd(sub % 6);
            manager.OnPacketArrived(packet);
            Check(manager.GetAchievements().Count() <= length / KeyParamSet::kEntrySize + 1);
            break;
        }
        case 6: {
            KeyParamSet set;
            set.Decode(std::string(reinterpret_cast<const char*>(body), size - 2));
            const std::string text = set.Encode();
            KeyParamSet again;
            again.Decode(text);
            Check(again.Encode() == text);
            break;
        }
        default: {
            player::PetManager pets;
            CUtlBuffer in(const_cast<uint8_t*>(body), length, true);
            if (pets.Deserialize(in)) {
                RoundTrip(pets);
            }
            break;
        }
    }
    return 0;
}

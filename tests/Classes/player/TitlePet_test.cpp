#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PlayerTestKit.h"
#include "engine/testing/TestKit.h"
#include "player/TitleManager.h"
#include "player/data/Pet.h"
#include "util/TimeUtil.h"
#include "vesk/Vesk.h"

using namespace playertest;

namespace {

Bytes Int(int v) {
    Bytes b(4);
    for (int i = 0; i < 4; ++i) b[i] = static_cast<unsigned char>(static_cast<unsigned>(v) >> (8 * i));
    return b;
}

class Service : public TitleManager::IService {
public:
    void SendPacket(PacketBase& packet) override { sent.push_back(Record(packet)); }
    void OnUpdateTitle(int userId, int titleId) override { updates.emplace_back(userId, titleId); }
    std::vector<Sent> sent;
    std::vector<std::pair<int, int>> updates;
};

std::vector<std::pair<int, int>> Titles(const player::TitleManager& m) {
    std::vector<std::pair<int, int>> out;
    for (int i = 0; i < m.GetTitleCount(); ++i) out.emplace_back(m.GetTitleAt(i)->GetId(), m.GetTitleAt(i)->GetExpiry());
    return out;
}

class TitleManagerTest : public ::testing::Test {
protected:
    void TearDown() override { TimeUtil::ClearBenchmark(); }
    void Deliver(uint32_t sub, const Bytes& body) {
        Incoming in(0x145F00, sub, body);
        manager.GetPacketHandler()->OnPacketArrived(in.packet);
    }
    engine::testing::EngineScope engine;
    Service service;
    TitleManager manager{&service};
};

TEST_F(TitleManagerTest, Requests) {
    manager.SendGetMyTitleList();
    manager.SendSetCurrentTitle(6);
    EXPECT_EQ(service.sent, (std::vector<Sent>{{0x125F00, 2, {}}, {0x125F00, 3, Hex("06000000")}}));
}

TEST_F(TitleManagerTest, ExpiryAgainstTheServerCorrectedPresent) {
    // The present lies well after the program's start; a title that expired in between is dropped.
    const int start = Vesk::GetUnixTime();
    const int now = start + 100000;
    TimeUtil::SetBenchmarkTime(now);
    struct Case {
        const char* what;
        int current;
        std::vector<std::pair<int, int>> sent;
        std::vector<std::pair<int, int>> kept;
        int currentAfter;
    };
    const Case cases[] = {
        {"never expires", 1, {{1, 0}}, {{1, 0}}, 1},
        {"expires later", 2, {{2, now + 1}}, {{2, now + 1}}, 2},
        {"expires now", 3, {{3, now}}, {}, 0},
        {"expired after the start", 4, {{4, start + 50000}, {5, 0}}, {{5, 0}}, 0},
        {"another title expired", 5, {{4, now - 1}, {5, 0}}, {{5, 0}}, 5},
        {"negative expiry", 6, {{6, -1}}, {}, 0},
        {"the same id twice", 7, {{7, 0}, {7, 0}}, {{7, 0}, {7, 0}}, 7},
        {"current not in the list", 9, {{8, 0}}, {{8, 0}}, 9},
    };
    for (const Case& c : cases) {
        Bytes body = Int(c.current) + Int(static_cast<int>(c.sent.size()));
        for (const auto& t : c.sent) body = body + Int(t.first) + Int(t.second);
        Deliver(2, body);
        EXPECT_EQ(Titles(manager), c.kept) << c.what;
        EXPECT_EQ(manager.GetCurrentTitleId(), c.currentAfter) << c.what;
    }
    // The duplicate: GetTitle finds the first.
    Deliver(2, Hex("00000000 02000000 | 07000000 00000000 | 07000000 ffffff7f"));
    EXPECT_EQ(manager.GetTitle(7)->GetExpiry(), 0);
    EXPECT_FALSE(manager.GetTitle(8));
}

TEST_F(TitleManagerTest, NoticesAndShortBodies) {
    Deliver(2, Hex("05000000 01000000 05000000 00000000"));
    Deliver(1, Hex("2a000000 0b000000"));  // another player's title: to the owner, the own list unchanged
    Deliver(3, Hex("01000000"));
    Deliver(4, Hex("00000000 00000000"));
    EXPECT_EQ(service.updates, (std::vector<std::pair<int, int>>{{42, 11}}));
    EXPECT_EQ(manager.GetCurrentTitleId(), 5);
    EXPECT_EQ(manager.GetTitleCount(), 1);
    Deliver(2, Bytes{});  // no count: no titles and current title 0
    EXPECT_EQ(manager.GetTitleCount(), 0);
    EXPECT_EQ(manager.GetCurrentTitleId(), 0);
    CUtlBuffer out;
    manager.Serialize(out);
    EXPECT_EQ(Written(out), Hex("00000000 00000000"));
}

TEST(PetManagerTest, RoundTripAndNextId) {
    const Bytes list = Hex("07000000 | 02000000") +
                       Hex("03000000 01000000 02000000 03000000 04000000 05000000 06000000") +
                       Hex("07000000 ffffffff 00000000 00000000 00000000 00000000 09000000") + Hex("2a000000");
    player::PetManager pets;
    Reading in(list);
    ASSERT_TRUE(pets.Deserialize(in.buffer));
    EXPECT_EQ(pets.GetPetCount(), 2);
    EXPECT_EQ(pets.GetPet(7)->GetValue(0), -1);
    EXPECT_EQ(pets.GetPet(3)->GetValue(5), 6);
    CUtlBuffer out;
    pets.Serialize(out);
    EXPECT_EQ(Written(out), list);

    NiPointer<player::Pet> added = pets.AddPet(pets.AllocatePet());
    EXPECT_EQ(added->GetId(), 8);
    EXPECT_EQ(pets.GetPet(8), added);
    EXPECT_EQ(pets.AddPet(pets.AllocatePet())->GetId(), 9);

    // A count beyond the body changes nothing.
    Reading bad(Hex("01000000 03000000 00000000"));
    EXPECT_FALSE(pets.Deserialize(bad.buffer));
    EXPECT_EQ(pets.GetPetCount(), 4);
    EXPECT_EQ(pets.GetLastPetId(), 9);
}

}  // namespace

#include "player/PackageManager.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PlayerTestKit.h"

using namespace playertest;

namespace {

class Service : public PackageManager::IService {
public:
    void SendPacket(PacketBase& packet) override { sent.push_back(Record(packet)); }
    void PlayerChangeAvatar(int userId, int itemId) override { changes.emplace_back(userId, itemId); }
    std::vector<Sent> sent;
    std::vector<std::pair<int, int>> changes;
};

std::string Props(const player::Package::Item& item) {
    std::string text;
    const auto& map = item.GetProperties();
    for (auto i = map.FirstInorder(); map.IsValidIndex(i); i = map.NextInorder(i)) {
        text += map.Key(i) + "=" + std::to_string(map.Element(i)) + ";";
    }
    return text;
}

// The packages reply: package 7 (values 1, 2) with three slots (item 501 × 3 "gold:5|hp:10|", empty, item
// 502 × 1 without properties), and package 8 with one slot holding item 501 × 4.
const Bytes kPackages = Hex("02000000") +
                        Hex("07000000 01000000 02000000 | 03000000") +
                        Hex("f5010000 | f5010000 03000000") + Utf("gold:5|hp:10|") +
                        Hex("00000000") +
                        Hex("f6010000 | f6010000 01000000 0000") +
                        Hex("08000000 00000000 00000000 | 01000000") +
                        Hex("f5010000 | f5010000 04000000 0000");

class PackageManagerTest : public ::testing::Test {
protected:
    void Deliver(uint32_t opcode, uint32_t sub, const Bytes& body) {
        Incoming in(opcode, sub, body);
        manager.GetPacketHandler()->OnPacketArrived(in.packet);
    }
    Service service;
    PackageManager manager{&service};
};

TEST_F(PackageManagerTest, Requests) {
    manager.SendReqPackages();
    manager.SendChangePhoneBodyIid(10600127);
    ASSERT_EQ(service.sent.size(), 2u);
    EXPECT_EQ(service.sent[0], (Sent{0x125914, 0, {}}));
    EXPECT_EQ(service.sent[1], (Sent{0x125918, 20, Hex("bfbea100")}));
    PackageManager alone(nullptr);
    alone.SendReqPackages();  // no service: dropped
}

TEST_F(PackageManagerTest, PackagesReplyFillsSlotsToAtLeastAHundred) {
    Deliver(0x145914, 0, kPackages);
    ASSERT_EQ(manager.GetPackageCount(), 2);
    NiPointer<player::Package> p7 = manager.GetPackage(7);
    ASSERT_TRUE(p7);
    EXPECT_EQ(p7->GetSlotCount(), 100);
    EXPECT_EQ(p7->GetValue1(), 1);
    EXPECT_EQ(p7->GetValue2(), 2);
    ASSERT_TRUE(p7->GetItem(0));
    EXPECT_EQ(p7->GetItem(0)->GetItemId(), 501);
    EXPECT_EQ(p7->GetItem(0)->GetCount(), 3u);
    EXPECT_EQ(Props(*p7->GetItem(0)), "gold=5;hp=10;");
    EXPECT_FALSE(p7->GetItem(1));
    EXPECT_EQ(p7->GetItem(2)->GetItemId(), 502);
    EXPECT_EQ(Props(*p7->GetItem(2)), "");
    for (int slot = 3; slot < 100; ++slot) {
        EXPECT_FALSE(p7->GetItem(slot)) << slot;
    }
    EXPECT_FALSE(p7->GetItem(100));
    EXPECT_FALSE(p7->GetItem(-1));
    // The same id in two packages counts twice.
    EXPECT_EQ(manager.GetItemNum(501), 7u);
    EXPECT_EQ(manager.GetItemNum(502), 1u);
    EXPECT_EQ(manager.GetItemNum(503), 0u);
    EXPECT_FALSE(manager.GetPackage(9));

    // A later reply replaces the whole inventory.
    Deliver(0x145914, 0, Hex("01000000 | 09000000 00000000 00000000 | 00000000"));
    EXPECT_EQ(manager.GetPackageCount(), 1);
    EXPECT_FALSE(manager.GetPackage(7));
    EXPECT_EQ(manager.GetPackage(9)->GetSlotCount(), 100);
}

TEST_F(PackageManagerTest, ManySlotsAreKept) {
    Bytes body = Hex("01000000 | 05000000 00000000 00000000 | 78000000");
    for (int i = 0; i < 120; ++i) {
        body = body + Hex("00000000");
    }
    body = body + Bytes{};
    Deliver(0x145914, 0, body);
    EXPECT_EQ(manager.GetPackage(5)->GetSlotCount(), 120);
}

TEST(PackageItemTest, PropertyTexts) {
    struct Case {
        std::string text;
        std::string props;
    };
    const Case cases[] = {
        {"a:1||b:2:3|c|", "a=1;b=2;"},
        {"", ""},
        {"x:1|x:2|", "x=2;"},
        {"n:-4|m:z|", "m=0;n=-4;"},
        {std::string(256 - 4, 'k') + ":12|", std::string(256 - 4, 'k') + "=12;"},
        {std::string(257 - 4, 'k') + ":12|", ""},  // over 256 bytes: no properties
    };
    for (const Case& c : cases) {
        Reading in(Hex("2a000000 02000000") + Utf(c.text) + Hex("99000000"));
        player::Package::Item item;
        item.SetProperty("old", 1);
        item.Deserialize(in.buffer);
        EXPECT_EQ(item.GetItemId(), 42);
        EXPECT_EQ(item.GetCount(), 2u);
        EXPECT_EQ(Props(item), c.props) << c.text.size();
        // The field behind the text reads in step, also behind a text stepped over.
        EXPECT_EQ(in.buffer.GetInt(), 0x99) << c.text.size();
    }
}

TEST(PackageItemTest, WireFormWritten) {
    player::Package::Item item(501, 3);
    item.SetProperty("hp", 10);
    item.SetProperty("gold", 5);
    CUtlBuffer out;
    item.Serialize(out);
    EXPECT_EQ(Written(out), Hex("f5010000 03000000") + Utf("gold:5|hp:10|"));

    player::PackageManager manager;
    Reading in(kPackages);
    ASSERT_TRUE(manager.Deserialize(in.buffer));
    CUtlBuffer all;
    manager.Serialize(all);
    Bytes expected = Hex("02000000") + Hex("07000000 01000000 02000000 | 64000000") +
                     Hex("f5010000 | f5010000 03000000") + Utf("gold:5|hp:10|") + Hex("00000000") +
                     Hex("f6010000 | f6010000 01000000 0000");
    for (int i = 3; i < 100; ++i) expected = expected + Hex("00000000");
    expected = expected + Hex("08000000 00000000 00000000 | 64000000") + Hex("f5010000 | f5010000 04000000 0000");
    for (int i = 1; i < 100; ++i) expected = expected + Hex("00000000");
    EXPECT_EQ(Written(all), expected);
    EXPECT_EQ(manager.GetPackage(7)->EncodeItemList(), "501:3:502:1:");
}

TEST_F(PackageManagerTest, GridUpdates) {
    Deliver(0x145914, 0, kPackages);
    struct Step {
        const char* what;
        uint32_t sub;
        Bytes body;
        int package;
        int slot;
        int itemId;  // 0: empty
    };
    const Step steps[] = {
        {"sub 0 empties and reads no item", 0, Hex("07000000 00000000 f6010000 05000000 0000"), 7, 0, 0},
        {"sub not 0 sets the item", 5, Hex("07000000 01000000 | f7010000 02000000") + Utf("hp:1|"), 7, 1, 503},
        {"the last slot", 1, Hex("07000000 63000000 | f8010000 01000000 0000"), 7, 99, 504},
        {"a slot outside the package", 1, Hex("07000000 64000000 | f9010000 01000000 0000"), 7, 1, 503},
        {"a negative slot", 1, Hex("07000000 ffffffff | f9010000 01000000 0000"), 7, 1, 503},
        {"an unknown package", 1, Hex("63000000 01000000 | f9010000 01000000 0000"), 7, 1, 503},
    };
    for (const Step& s : steps) {
        Deliver(0x145920, s.sub, s.body);
        NiPointer<player::Package::Item> item = manager.GetPackage(s.package)->GetItem(s.slot);
        EXPECT_EQ(item ? item->GetItemId() : 0, s.itemId) << s.what;
    }
    EXPECT_EQ(Props(*manager.GetPackage(7)->GetItem(1)), "hp=1;");
    EXPECT_EQ(manager.GetItemNum(501), 4u);
    EXPECT_EQ(manager.GetItemNum(505), 0u);
}

TEST_F(PackageManagerTest, FigureChanges) {
    const struct {
        uint32_t sub;
        Bytes body;
        std::vector<std::pair<int, int>> changes;
    } cases[] = {
        {20, Hex("05000000 bfbea100"), {{5, 10600127}}},
        {20, Hex("00000000 bfbea100"), {}},  // user id 0: no item id read, nothing changes
        {20, Hex("ffffffff bfbea100"), {}},
        {21, Hex("05000000 bfbea100"), {}},  // only sub-command 20
        {20, Hex("01000000"), {{1, 0}}},      // a short body reads zeros
    };
    for (const auto& c : cases) {
        service.changes.clear();
        Deliver(0x145918, c.sub, c.body);
        EXPECT_EQ(service.changes, c.changes);
    }
}

}  // namespace

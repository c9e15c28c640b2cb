/*
 * Checks a set of int keys and values in its binary and text forms, and the achievement manager
 * that fills such a set from packets. Both are fed good, cut and oversized input, and their
 * contents are compared as lists in key order. Reading the binary form replaces the whole set or,
 * on a malformed count, leaves it as it was, whereas decoding text merges into what is held. The
 * manager follows the same all-or-nothing rule for its list packets, points included.
 */
#include "player/KeyParamSet.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "PlayerTestKit.h"
#include "network/Opcodes.h"
#include "player/AchievementManager.h"

using namespace playertest;

namespace {

// Walks the map in key order, so expected lists are written by ascending key whatever the order of
// insertion. Comparing whole lists also catches an entry too many.
std::vector<std::pair<int, int>> Entries(const KeyParamSet& set) {
    std::vector<std::pair<int, int>> out;
    const KeyParamSet::Map& map = set.GetMap();
    for (auto i = map.FirstInorder(); map.IsValidIndex(i); i = map.NextInorder(i)) {
        out.emplace_back(map.Key(i), map.Element(i));
    }
    return out;
}

// Counts the virtual inserts, as a task's set does.
class CountingSet : public KeyParamSet {
public:
    // Passes on to the base so that the entries are really stored. The count shows that reading
    // goes through this virtual method and doesn't fill the map behind its back.
    void InsertParam(int key, int value) override {
        ++inserts;
        KeyParamSet::InsertParam(key, value);
    }
    int inserts = 0;
};

TEST(KeyParamSetTest, BinaryFormBothWays) {
    KeyParamSet set;
    set.InsertParam(10, 2);
    set.InsertParam(3, 1);
    set.InsertParam(-1, -7);
    CUtlBuffer out;
    set.Serialize(out);
    // The count comes first, then the pairs by ascending signed key: -1 with -7 leads although it
    // was inserted last.
    EXPECT_EQ(Written(out), Hex("03000000 | ffffffff f9ffffff | 03000000 01000000 | 0a000000 02000000"));

    CountingSet read;
    read.InsertParam(99, 9);  // replaced by the whole read
    // Leaves out the insert of 99 above, so the final count of 2 covers just the entries read.
    read.inserts = 0;
    Reading in(Hex("02000000 | 05000000 2a000000 | 01000000 00000000"));
    ASSERT_TRUE(read.Deserialize(in.buffer));
    EXPECT_EQ(Entries(read), (std::vector<std::pair<int, int>>{{1, 0}, {5, 42}}));
    EXPECT_EQ(read.inserts, 2);
}

TEST(KeyParamSetTest, TextForm) {
    struct Case {
        std::string text;
        std::vector<std::pair<int, int>> entries;
    };
    // An entry is "key:value|". Pieces without a colon are skipped, a third field is ignored and a
    // later duplicate wins, so "3:1||x|5:2:9|" gives 3 to 1 and 5 to 2. A missing number reads as
    // 0: "8:|:9|" stores 8 with 0 and 0 with 9.
    const Case cases[] = {
        {"3:1||x|5:2:9|", {{3, 1}, {5, 2}}},
        {"", {}},
        {"|||", {}},
        {"7:1|7:4|", {{7, 4}}},
        {"-2:-3|", {{-2, -3}}},
        {"8:|:9|", {{0, 9}, {8, 0}}},
    };
    for (const Case& c : cases) {
        KeyParamSet set;
        set.Decode(c.text);
        EXPECT_EQ(Entries(set), c.entries) << c.text;
    }
    KeyParamSet set;
    set.InsertParam(10, 2);
    set.InsertParam(3, 1);
    EXPECT_EQ(set.Encode(), "3:1|10:2|");
    EXPECT_EQ(KeyParamSet().Encode(), "");
    // Decoding keeps what is held unless replaced.
    set.Decode("10:5|");
    EXPECT_EQ(Entries(set), (std::vector<std::pair<int, int>>{{3, 1}, {10, 5}}));
}

TEST(KeyParamSetTest, MalformedCountsChangeNothing) {
    // An entry takes eight bytes, so a count of 2 needs sixteen and finds eight. The last count is
    // 2147483647, whose size in bytes no longer fits in 32 bits. In each case the count has to be
    // refused before the held entry 4 is cleared.
    const Bytes bodies[] = {
        Hex("ffffffff"),                    // below 0
        Hex("02000000 01000000 02000000"),  // two entries, bytes for one
        Hex("00000080"),                    // a huge negative
        Hex("ffffff7f 01000000 02000000"),  // a huge count
    };
    for (const Bytes& body : bodies) {
        KeyParamSet set;
        set.InsertParam(4, 4);
        Reading in(body);
        EXPECT_FALSE(set.Deserialize(in.buffer));
        EXPECT_EQ(Entries(set), (std::vector<std::pair<int, int>>{{4, 4}}));
    }
    // A missing count reads as an empty set.
    KeyParamSet set;
    set.InsertParam(4, 4);
    // The braces matter: with Bytes() this line would declare a function instead of a variable.
    Reading empty(Bytes{});
    EXPECT_TRUE(set.Deserialize(empty.buffer));
    EXPECT_EQ(set.Count(), 0);
}

TEST(KeyParamSetTest, AFullSetRefusesAFurtherKeyAndKeepsWhatItHolds) {
    KeyParamSet set;
    // Fills the set with keys 0 to 65534, which is 65535 entries and as many as it takes.
    for (int k = 0; k < 65535; ++k) {
        set.InsertParam(k, k);
    }
    ASSERT_EQ(set.Count(), 65535);
    // Starts capturing after the filling, so the message found below comes from the refused
    // insert.
    testsupport::SpewCapture spew;
    set.InsertParam(70000, 1);
    EXPECT_EQ(set.Count(), 65535);
    EXPECT_FALSE(set.HasParam(70000));
    EXPECT_NE(Spewed(spew).find("full"), std::string::npos);
    // Replacing a held key still works.
    set.InsertParam(12, -12);
    EXPECT_EQ(set.GetParam(12), -12);
    EXPECT_EQ(set.GetParam(65534), 65534);
}

class Delegate : public AchievementManager::IDelegate {
public:
    void SendPacket(PacketBase& packet) override { sent.push_back(Record(packet)); }
    std::vector<Sent> sent;
};

TEST(AchievementManagerTest, RequestAndNotices) {
    Delegate delegate;
    AchievementManager manager(&delegate);
    manager.SendReqList();
    ASSERT_EQ(delegate.sent.size(), 1u);
    EXPECT_EQ(delegate.sent[0], (Sent{0x125E00, 1, {}}));

    struct Step {
        const char* what;
        uint32_t sub;
        Bytes body;
        std::vector<std::pair<int, int>> entries;
        int points;
    };
    // All steps act on one manager, so each expected set builds on the step before. A list holds a
    // count, the pairs and then the points: 64000000 is 100. A single change leaves the points
    // alone, and 2c010000 (0x12c) sets them to 300 without touching the entries. A list with an
    // empty body counts as valid and clears both.
    const Step steps[] = {
        {"list", 1, Hex("02000000 | 0b000000 01000000 | 0c000000 00000000 | 64000000"), {{11, 1}, {12, 0}}, 100},
        {"list replaces the set", 1, Hex("01000000 | 0d000000 05000000 | 07000000"), {{13, 5}}, 7},
        {"change of an absent id stores it", 2, Hex("0e000000 03000000 00000000"), {{13, 5}, {14, 3}}, 7},
        {"completed flag stores like any other", 2, Hex("0d000000 09000000 01000000"), {{13, 9}, {14, 3}}, 7},
        {"points", 4, Hex("2c010000"), {{13, 9}, {14, 3}}, 300},
        {"sub-command 3 ignored", 3, Hex("0d000000 00000000 00000000"), {{13, 9}, {14, 3}}, 300},
        {"list without a count", 1, Bytes{}, {}, 0},
    };
    for (const Step& s : steps) {
        Incoming in(0x145E00, s.sub, s.body);
        manager.GetPacketHandler()->OnPacketArrived(in.packet);
        EXPECT_EQ(Entries(manager.GetAchievements()), s.entries) << s.what;
        EXPECT_EQ(manager.GetPoints(), s.points) << s.what;
    }
    // Still just the first request: none of the notices makes the manager send anything.
    EXPECT_EQ(delegate.sent.size(), 1u);
}

TEST(AchievementManagerTest, ValuesOfAbsentAndZeroIds) {
    AchievementManager manager(nullptr);
    manager.AddAchievement(5, 0);
    EXPECT_EQ(manager.GetAchievementValue(5), 0);
    // An absent id answers 65535, which keeps it apart from an achievement stored with value 0.
    EXPECT_EQ(manager.GetAchievementValue(6), 65535);
    manager.RemoveAchievement(5);
    EXPECT_EQ(manager.GetAchievementValue(5), 65535);
    manager.SendReqList();  // no delegate: nothing to send to, nothing breaks
}

TEST(AchievementManagerTest, MalformedListsChangeNothing) {
    // 24 bytes: the count up to 4, two entries up to 20, then the points.
    const Bytes list = Hex("02000000 | 0b000000 01000000 | 0c000000 00000000 | 64000000");
    struct Case {
        const char* what;
        Bytes body;
        bool unchanged;
    };
    std::vector<Case> cases = {
        {"negative count", Hex("ffffffff 64000000"), true},
        {"count beyond the body", Hex("03000000 | 0b000000 01000000 | 0c000000 00000000"), true},
    };
    // Cut at each field boundary: a cut inside the entries is malformed; one before the points reads 0.
    for (size_t cut = 0; cut <= list.size(); cut += 4) {
        // Cuts at 4 to 16 promise two entries without holding them and must change nothing. At 0
        // there is no count, at 20 just the points are missing, and 24 is the whole list; these
        // three are accepted.
        cases.push_back({"cut", Bytes(list.begin(), list.begin() + cut), cut > 0 && cut < 20});
    }
    for (const Case& c : cases) {
        // A new manager for each case, given one entry and 5 points, so that both a kept and a
        // replaced state can be told from an empty one.
        AchievementManager manager(nullptr);
        manager.AddAchievement(1, 1);
        Incoming before(0x145E00, 4, Hex("05000000"));
        manager.OnPacketArrived(before.packet);
        testsupport::SpewCapture spew;
        Incoming in(0x145E00, 1, c.body);
        manager.OnPacketArrived(in.packet);
        if (c.unchanged) {
            EXPECT_EQ(Entries(manager.GetAchievements()), (std::vector<std::pair<int, int>>{{1, 1}}))
                << c.what << " " << c.body.size();
            EXPECT_EQ(manager.GetPoints(), 5) << c.what;
            EXPECT_NE(Spewed(spew).find("0x145E00 sub-command 1"), std::string::npos) << c.what;
        } else {
            // An accepted list replaces the entry added above, so a full one leaves two entries
            // and not three, and an empty body leaves none. Points are 100 only for the uncut
            // list.
            const size_t entries = c.body.size() >= 4 ? (c.body.size() >= 20 ? 2 : 0) : 0;
            EXPECT_EQ(Entries(manager.GetAchievements()).size(), entries) << c.what << " " << c.body.size();
            EXPECT_EQ(manager.GetPoints(), c.body.size() == list.size() ? 100 : 0) << c.body.size();
        }
    }
}

}  // namespace

// Every manager against bodies a server should never send: negative counts, counts beyond the body, an
// over-long string inside a list, and a good body cut at each field boundary. A malformed body leaves the
// state exactly as it was (and warns with opcode and sub-command); any other cut reads as the same body
// padded with zeros (short bodies read as zeros).
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "PlayerTestKit.h"
#include "player/AchievementManager.h"
#include "player/PackageManager.h"
#include "player/TaskManager.h"
#include "player/TitleManager.h"

using namespace playertest;

namespace {

// One manager under test: seeded with a known state, fed one packet, its state written out.
class Target {
public:
    virtual ~Target() = default;
    virtual void Deliver(PacketBase& packet) = 0;
    virtual Bytes State() = 0;
};

class Packages : public Target, public PackageManager::IService {
public:
    Packages() {
        Incoming seed(0x145914, 0, Hex("01000000 | 03000000 00000000 00000000 | 01000000 | 05000000 05000000 01000000 0000"));
        manager.OnPacketArrived(seed.packet);
    }
    void SendPacket(PacketBase&) override {}
    void PlayerChangeAvatar(int, int) override {}
    void Deliver(PacketBase& packet) override { manager.OnPacketArrived(packet); }
    Bytes State() override {
        CUtlBuffer out;
        manager.Serialize(out);
        return Written(out);
    }
    PackageManager manager{this};
};

class Tasks : public Target, public TaskManager::IService {
public:
    Tasks() {
        Incoming seed(0x145700, 0, Hex("01000000 | 02000000 00000000 | 01000000 | 02000000 05000000"));
        manager.OnPacketArrived(seed.packet);
        reports = 0;
    }
    void OnTaskAdded(NiPointer<player::Task>&) override { ++reports; }
    void OnTaskRemoved(int) override { ++reports; }
    void OnTaskAddToHistory(int, long) override { ++reports; }
    void OnTaskParamChanged(player::Task*) override { ++reports; }
    void SendPacket(PacketBase&) override {}
    void Deliver(PacketBase& packet) override { manager.OnPacketArrived(packet); }
    Bytes State() override {
        CUtlBuffer out;
        manager.Serialize(out);
        return Written(out);
    }
    TaskManager manager{this};
    int reports = 0;
};

class Titles : public Target, public TitleManager::IService {
public:
    Titles() {
        Incoming seed(0x145F00, 2, Hex("04000000 01000000 04000000 00000000"));
        manager.OnPacketArrived(seed.packet);
    }
    void SendPacket(PacketBase&) override {}
    void OnUpdateTitle(int, int) override {}
    void Deliver(PacketBase& packet) override { manager.OnPacketArrived(packet); }
    Bytes State() override {
        CUtlBuffer out;
        manager.Serialize(out);
        return Written(out);
    }
    TitleManager manager{this};
};

class Achievements : public Target {
public:
    Achievements() {
        Incoming seed(0x145E00, 1, Hex("01000000 | 01000000 01000000 | 05000000"));
        manager.OnPacketArrived(seed.packet);
    }
    void Deliver(PacketBase& packet) override { manager.OnPacketArrived(packet); }
    Bytes State() override {
        CUtlBuffer out;
        manager.GetAchievements().Serialize(out);
        out.PutInt(manager.GetPoints());
        return Written(out);
    }
    AchievementManager manager{nullptr};
};

struct Fixture {
    const char* name;
    std::function<std::unique_ptr<Target>()> make;
    uint32_t opcode;
    uint32_t sub;
    Bytes body;
    std::vector<size_t> boundaries;
    std::set<size_t> malformedCuts;
};

std::vector<Fixture> Fixtures() {
    return {
        {"packages", [] { return std::unique_ptr<Target>(new Packages()); }, 0x145914, 0,
         Hex("01000000 | 07000000 01000000 02000000 | 02000000 | f5010000 | f5010000 03000000") + Utf("a:1|") +
             Hex("00000000"),
         {0, 4, 8, 12, 16, 20, 24, 28, 32, 34, 38, 42},
         {4, 8, 12, 16, 20, 24}},
        {"tasks", [] { return std::unique_ptr<Target>(new Tasks()); }, 0x145700, 0,
         Hex("01000000 | 0a000000 02000000 | 22020000 03000000 | 07000000 08000000 | 01000000 | 09000000 10000000"),
         {0, 4, 8, 12, 16, 20, 24, 28, 32, 36, 40},
         {4, 8, 12, 16, 20, 24, 32, 36}},
        {"task added", [] { return std::unique_ptr<Target>(new Tasks()); }, 0x145700, 3,
         Hex("0a000000 02000000 | 22020000 03000000 | 07000000 08000000"), {0, 4, 8, 12, 16, 20, 24}, {8, 12, 16, 20}},
        {"task params", [] { return std::unique_ptr<Target>(new Tasks()); }, 0x145700, 6,
         Hex("02000000 02000000 | 22020000 03000000 | 07000000 08000000"), {0, 4, 8, 12, 16, 20, 24}, {8, 12, 16, 20}},
        {"titles", [] { return std::unique_ptr<Target>(new Titles()); }, 0x145F00, 2,
         Hex("05000000 02000000 | 05000000 00000000 | 06000000 00000000"), {0, 4, 8, 12, 16, 20, 24}, {8, 12, 16, 20}},
        {"achievements", [] { return std::unique_ptr<Target>(new Achievements()); }, 0x145E00, 1,
         Hex("02000000 | 0b000000 01000000 | 0c000000 00000000 | 64000000"), {0, 4, 8, 12, 16, 20, 24}, {4, 8, 12, 16}},
    };
}

Bytes Apply(const Fixture& f, const Bytes& body, bool* warned) {
    std::unique_ptr<Target> target = f.make();
    testsupport::SpewCapture spew;
    Incoming in(f.opcode, f.sub, body);
    target->Deliver(in.packet);
    char tag[64];
    std::snprintf(tag, sizeof tag, "0x%X sub-command %u", f.opcode, f.sub);
    *warned = Spewed(spew).find(tag) != std::string::npos;
    return target->State();
}

TEST(MalformedBodiesTest, CutsAtEveryFieldBoundary) {
    for (const Fixture& f : Fixtures()) {
        bool warned = false;
        const Bytes before = f.make()->State();
        ASSERT_NE(Apply(f, f.body, &warned), before) << f.name << ": the full body must change something";
        EXPECT_FALSE(warned) << f.name;
        for (size_t cut : f.boundaries) {
            const Bytes body(f.body.begin(), f.body.begin() + cut);
            const Bytes after = Apply(f, body, &warned);
            if (f.malformedCuts.count(cut)) {
                EXPECT_EQ(after, before) << f.name << " cut at " << cut;
                EXPECT_TRUE(warned) << f.name << " cut at " << cut;
            } else {
                Bytes padded = body;
                padded.resize(f.body.size() * 2, 0);
                bool paddedWarned = false;
                EXPECT_EQ(after, Apply(f, padded, &paddedWarned)) << f.name << " cut at " << cut;
                EXPECT_FALSE(warned) << f.name << " cut at " << cut;
            }
        }
    }
}

TEST(MalformedBodiesTest, BadCountsChangeNothing) {
    struct Case {
        const char* fixture;
        Bytes body;
    };
    const Case cases[] = {
        {"packages", Hex("ffffffff")},
        {"packages", Hex("02000000 | 07000000 00000000 00000000 00000000")},
        {"packages", Hex("01000000 | 07000000 00000000 00000000 | ffffffff")},
        {"packages", Hex("01000000 | 07000000 00000000 00000000 | ffffff7f 00000000")},
        {"tasks", Hex("ffffffff")},
        {"tasks", Hex("01000000 | 0a000000 ffffffff")},
        {"tasks", Hex("00000000 | ffffffff")},
        {"tasks", Hex("00000000 | 00000010 09000000 10000000")},
        {"task added", Hex("0a000000 ffffffff")},
        {"task params", Hex("02000000 ffffffff")},
        {"titles", Hex("05000000 ffffffff")},
        {"titles", Hex("05000000 00000080 | 05000000 00000000")},
        {"achievements", Hex("ffffffff 64000000")},
        {"achievements", Hex("40000000 | 0b000000 01000000")},
    };
    const std::vector<Fixture> fixtures = Fixtures();
    for (const Case& c : cases) {
        for (const Fixture& f : fixtures) {
            if (std::string(f.name) != c.fixture) continue;
            bool warned = false;
            EXPECT_EQ(Apply(f, c.body, &warned), f.make()->State()) << c.fixture << " " << c.body.size();
            EXPECT_TRUE(warned) << c.fixture;
        }
    }
}

TEST(MalformedBodiesTest, AMalformedTaskListReportsNothing) {
    Tasks tasks;
    Incoming in(0x145700, 0, Hex("02000000 | 0a000000 01000000 | 22020000 03000000 | 0b000000 05000000"));
    tasks.Deliver(in.packet);
    EXPECT_EQ(tasks.reports, 0);
}

TEST(MalformedBodiesTest, AnOverLongStringInsideAListIsSteppedOver) {
    Packages packages;
    Incoming in(0x145914, 0,
                Hex("01000000 | 07000000 00000000 00000000 | 02000000") + Hex("f5010000 | f5010000 03000000") +
                    Utf(std::string(300, 'z')) + Hex("f6010000 | f6010000 04000000") + Utf("b:2|"));
    packages.Deliver(in.packet);
    NiPointer<player::Package> p = packages.manager.GetPackage(7);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->GetItem(0)->GetItemId(), 501);
    EXPECT_EQ(p->GetItem(0)->GetProperties().Count(), 0);
    EXPECT_EQ(p->GetItem(1)->GetItemId(), 502);
    EXPECT_EQ(p->GetItem(1)->GetCount(), 4u);
    EXPECT_EQ(p->GetItem(1)->GetProperty("b"), 2);
}

}  // namespace

#include "player/TaskManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlayerTestKit.h"
#include "engine/testing/TestKit.h"
#include "util/CMemoryPool.h"
#include "util/TimeUtil.h"

using namespace playertest;

namespace {

// Writes down every report as a line; the owner also records what it sends.
class Owner : public TaskManager::IService {
public:
    void OnTaskAdded(NiPointer<player::Task>& task) override {
        log.push_back("added " + std::to_string(task->GetId()) + " listed " + Listed(task->GetId()));
    }
    void OnTaskRemoved(int id) override { log.push_back("removed " + std::to_string(id)); }
    void OnTaskAddToHistory(int id, long time) override {
        log.push_back("history " + std::to_string(id) + " " + std::to_string(time));
    }
    void OnTaskParamChanged(player::Task* task) override {
        log.push_back("param " + std::to_string(task->GetId()) + " listed " + Listed(task->GetId()) + " " +
                      task->GetParams().Encode());
    }
    void SendPacket(PacketBase& packet) override { sent.push_back(Record(packet)); }

    std::string Listed(int id) const { return manager && manager->GetTask(id) ? "yes" : "no"; }

    TaskManager* manager = nullptr;
    std::vector<std::string> log;
    std::vector<Sent> sent;
};

class TaskManagerTest : public ::testing::Test {
protected:
    TaskManagerTest() { owner.manager = &manager; }
    void Deliver(uint32_t sub, const Bytes& body) {
        Incoming in(0x145700, sub, body);
        manager.GetPacketHandler()->OnPacketArrived(in.packet);
    }
    std::vector<int> Ids() const {
        CUtlVector<int> list;
        manager.GetTaskIdList(list);
        return std::vector<int>(list.begin(), list.end());
    }
    Owner owner;
    TaskManager manager{&owner};
};

TEST_F(TaskManagerTest, Requests) {
    manager.ReqList();
    manager.SendTaskAccept(12);
    manager.SendTaskComplete(300);
    const std::vector<Sent> expected = {
        {0x125700, 0, {}},
        {0x125700, 1, Hex("0c000000")},
        {0x125700, 2, Hex("2c010000")},
    };
    EXPECT_EQ(owner.sent, expected);
}

TEST_F(TaskManagerTest, ListReplyWithHistory) {
    // Two tasks (10 with the step and key 7; 3 with the step only) and a history of two.
    Deliver(0, Hex("02000000") +
                   Hex("0a000000 02000000 | 07000000 08000000 | 22020000 03000000") +
                   Hex("03000000 01000000 | 22020000 02000000") +
                   Hex("02000000 | 09000000 10000000 | 01000000 00000000"));
    EXPECT_EQ(Ids(), (std::vector<int>{3, 10}));
    EXPECT_EQ(manager.GetTask(10)->GetStep(), 3);
    EXPECT_EQ(manager.GetTask(10)->GetParams().GetParam(7), 8);
    EXPECT_EQ(manager.GetTask(3)->GetStep(), 2);
    const std::vector<std::string> expected = {
        // Built with the step 546 -> 1 before it is listed, then each parameter read.
        "param 0 listed no 546:1|",
        "param 10 listed no 7:8|",
        "param 10 listed no 7:8|546:3|",
        "added 10 listed yes",
        "param 0 listed no 546:1|",
        "param 3 listed no 546:2|",
        "added 3 listed yes",
    };
    EXPECT_EQ(owner.log, expected);
    CUtlVector<int> history;
    manager.GetHistoryTaskIdList(history);
    EXPECT_EQ(std::vector<int>(history.begin(), history.end()), (std::vector<int>{1, 9}));
    // Never finished, and finished with time 0, both read 0.
    EXPECT_EQ(manager.GetHistoryTaskTime(9), 16);
    EXPECT_EQ(manager.GetHistoryTaskTime(1), 0);
    EXPECT_TRUE(manager.IsInHistoryList(1));
    EXPECT_EQ(manager.GetHistoryTaskTime(2), 0);
    EXPECT_FALSE(manager.IsInHistoryList(2));

    // A list without a count empties the tasks and the history, with no removal reports.
    owner.log.clear();
    Deliver(0, Bytes{});
    EXPECT_TRUE(Ids().empty());
    EXPECT_EQ(manager.GetHistory().Count(), 0);
    EXPECT_TRUE(owner.log.empty());
}

TEST_F(TaskManagerTest, Notices) {
    struct Step {
        const char* what;
        uint32_t sub;
        Bytes body;
        std::vector<std::string> log;
        std::vector<int> ids;
    };
    const Step steps[] = {
        {"added", 3, Hex("05000000 01000000 22020000 01000000"),
         {"param 0 listed no 546:1|", "param 5 listed no 546:1|", "added 5 listed yes"}, {5}},
        {"added again replaces", 3, Hex("05000000 01000000 22020000 04000000"),
         {"param 0 listed no 546:1|", "param 5 listed yes 546:4|", "added 5 listed yes"}, {5}},
        {"params of an absent id", 6, Hex("06000000 01000000 01000000 01000000"), {}, {5}},
        {"params replaced", 6, Hex("05000000 02000000 | 01000000 0b000000 | 22020000 05000000"),
         {"param 5 listed yes 1:11|", "param 5 listed yes 1:11|546:5|"}, {5}},
        {"finished keeps the task current", 7, Hex("05000000 80969800"), {"history 5 10000000"}, {5}},
        {"finished for an absent id", 7, Hex("08000000 00000000"), {"history 8 0"}, {5}},
        {"removal of an absent id", 4, Hex("06000000"), {}, {5}},
        {"accepted, completed, dropped, reward", 1, Hex("05000000"), {}, {5}},
        {"removed", 4, Hex("05000000"), {"removed 5"}, {}},
    };
    for (const Step& s : steps) {
        owner.log.clear();
        Deliver(s.sub, s.body);
        EXPECT_EQ(owner.log, s.log) << s.what;
        EXPECT_EQ(Ids(), s.ids) << s.what;
    }
    for (uint32_t sub : {2u, 5u, 8u, 9u}) {
        Deliver(sub, Hex("05000000"));
    }
    EXPECT_EQ(manager.GetHistoryTaskTime(5), 10000000);
    EXPECT_EQ(manager.GetHistoryTaskTime(8), 0);
}

TEST_F(TaskManagerTest, AddToHistoryUsesThePresent) {
    engine::testing::EngineScope engine;
    TimeUtil::SetBenchmarkTime(1900000000);
    manager.AddToHistory(4);
    EXPECT_EQ(manager.GetHistoryTaskTime(4), 1900000000);
    EXPECT_EQ(owner.log, (std::vector<std::string>{"history 4 1900000000"}));
    TimeUtil::ClearBenchmark();
}

// Removes a second listener while the first is being told.
class Remover : public player::TaskManager::IService {
public:
    void OnTaskAdded(NiPointer<player::Task>&) override {
        ++heard;
        if (other) {
            manager->RemoveService(other);
        }
    }
    void OnTaskRemoved(int) override { ++heard; }
    void OnTaskAddToHistory(int, long) override { ++heard; }
    void OnTaskParamChanged(player::Task*) override {}
    player::TaskManager* manager = nullptr;
    Remover* other = nullptr;
    int heard = 0;
};

TEST(TaskListenersTest, OneRemovedDuringAReportHearsNothingAfter) {
    player::TaskManager manager(nullptr);
    Remover first, second;
    first.manager = &manager;
    first.other = &second;
    manager.AddService(&first);
    manager.AddService(&second);
    manager.AddTask(1);
    EXPECT_EQ(first.heard, 1);
    EXPECT_EQ(second.heard, 0);
    manager.RemoveTask(1);
    EXPECT_EQ(first.heard, 2);
    EXPECT_EQ(second.heard, 0);
}

TEST(TaskPoolTest, EveryRecordComesFromTheTaskPoolAndGoesBack) {
    CMemoryPool& pool = TaskPool<player::Task>();
    const int before = pool.Count();
    {
        NiPointer<TaskManager> manager = new TaskManager(nullptr);
        Bytes body = Hex("c8000000");  // 200 tasks: more than the first blob
        for (int id = 1; id <= 200; ++id) {
            const Bytes one = Hex("00000000 00000000");
            Bytes rec = one;
            rec[0] = static_cast<unsigned char>(id & 0xFF);
            rec[1] = static_cast<unsigned char>(id >> 8);
            body = body + rec;
        }
        Incoming in(0x145700, 0, body);
        manager->OnPacketArrived(in.packet);
        EXPECT_EQ(manager->GetTaskCount(), 200);
        EXPECT_EQ(pool.Count(), before + 200);
        NiPointer<player::Task> kept = manager->GetTask(7);
        manager = nullptr;
        EXPECT_EQ(pool.Count(), before + 1);  // a record still held stays out of the pool
    }
    EXPECT_EQ(pool.Count(), before);
}

TEST(TaskTest, RunTicksEveryTaskWithTheTime) {
    player::TaskManager manager(nullptr);
    manager.AddTask(1);
    manager.AddTask(2);
    manager.Run(500);
    EXPECT_EQ(manager.GetTask(1)->GetTickManager().GetLastTickTime(), 500u);
    EXPECT_EQ(manager.GetTask(2)->GetTickManager().GetLastTickTime(), 500u);
}

}  // namespace

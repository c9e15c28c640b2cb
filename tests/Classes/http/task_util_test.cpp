/*
 * Checks the TaskUtil queries against a five-row task table written to a temporary gameconfig.xml
 * and a fake task state that stands for the player. SetUp puts the table on the file search path,
 * sets the server's time and hands the fake to TaskUtil; the tests then fill the fake's history
 * and current list and compare the answers. The configuration, the benchmark time and the task
 * state are set through static calls and outlive a fixture, so TearDown undoes them.
 */
#include <gtest/gtest.h>

#include <ctime>
#include <fstream>
#include <map>
#include <vector>

#include "engine/base/Clock.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "util/GameConfigUtil.h"
#include "util/TaskUtil.h"
#include "util/TimeUtil.h"

namespace {

// Tasks 1, 2 and 5 share type 1 and sub type 2, while 3 differs in sub type and 4 in type, so a
// filter that ignores either column changes an expected list.
const char* const kTasks = R"(<c><taskBase><rows>
  <r tid="1" name="daily a" type="1" sub_type="2" note="note one"/>
  <r tid="2" name="daily b" type="1" sub_type="2" note="note two"/>
  <r tid="3" name="other sub" type="1" sub_type="3"/>
  <r tid="4" name="other type" type="2" sub_type="2"/>
  <r tid="5" name="current" type="1" sub_type="2"/>
</rows></taskBase></c>)";

// The player's task manager as TaskUtil sees it.
struct FakeTasks : TaskUtil::ITaskState {
    std::vector<int> current;
    // The map hands out its ids in ascending order, which fixes the history part of the expected
    // lists.
    std::map<int, long> history;  // id -> completion time
    std::vector<int> sent;

    void GetCurrentTaskIds(CUtlVector<int>& out) const override {
        for (int id : current) {
            out.AddToTail(id);
        }
    }
    void GetHistoryTaskIds(CUtlVector<int>& out) const override {
        for (auto& entry : history) {
            out.AddToTail(entry.first);
        }
    }
    long GetTaskCompleteTime(int tid) const override {
        auto found = history.find(tid);
        return found == history.end() ? 0 : found->second;
    }
    void SendCompleteTask(int tid) override { sent.push_back(tid); }
};

// Copied to a std::vector so that EXPECT_EQ compares whole lists, order included.
std::vector<int> Ids(const CUtlVector<int>& list) { return std::vector<int>(list.begin(), list.end()); }

// Local noon of a fixed day, so that "an hour ago" and "a day ago" fall where the test says.
long LocalNoon() {
    std::tm day{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 5 mean June 2024.
    day.tm_year = 2024 - 1900;
    day.tm_mon = 5;
    day.tm_mday = 11;
    day.tm_hour = 12;
    // -1 leaves it to mktime to find out whether daylight saving time applies in the local zone.
    day.tm_isdst = -1;
    return static_cast<long>(std::mktime(&day));
}

class TaskUtilTest : public ::testing::Test {
protected:
    void SetUp() override {
        GameConfigUtil::Clear();
        // The unnamed stream closes at the end of this statement, so the file is complete before a
        // query reads it.
        std::ofstream(m_files.file("gameconfig.xml"), std::ios::binary) << kTasks;
        engine::FileUtils::getInstance()->addSearchPath(m_files.path());
        // The device clock is a day behind; the server's time is what counts.
        m_now = LocalNoon();
        // With the server at noon on the 11th, the device says noon on the 10th.
        m_engine.clock().setWallTime(static_cast<double>(m_now - 86400));
        TimeUtil::SetBenchmarkTime(m_now);
        TaskUtil::SetTaskState(&m_tasks);
    }
    void TearDown() override {
        // TaskUtil was given the address of a fixture member, which must not stay registered once
        // the fixture is destroyed.
        TaskUtil::SetTaskState(nullptr);
        TimeUtil::ClearBenchmark();
        GameConfigUtil::Clear();
    }

    engine::testing::EngineScope m_engine;
    engine::testing::TempDir m_files;
    FakeTasks m_tasks;
    long m_now = 0;
};

TEST_F(TaskUtilTest, DoneAndDoneTodayByTheServerCorrectedClock) {
    // Task 1 was done at 11:00 today and task 2 at noon yesterday; 3 is in the history but has no
    // completion time.
    m_tasks.history = {{1, m_now - 3600}, {2, m_now - 86400}, {3, 0}};
    EXPECT_TRUE(TaskUtil::IsTaskDone(1));
    EXPECT_TRUE(TaskUtil::IsTaskDone(2));
    EXPECT_FALSE(TaskUtil::IsTaskDone(3)) << "a completion time of 0 is none";
    EXPECT_FALSE(TaskUtil::IsTaskDone(9));
    EXPECT_TRUE(TaskUtil::IsDailyTaskDone(1));
    EXPECT_FALSE(TaskUtil::IsDailyTaskDone(2)) << "yesterday, although it is today by the device clock";
    EXPECT_FALSE(TaskUtil::IsDailyTaskDone(3));
    EXPECT_FALSE(TaskUtil::IsDailyTaskDone(9));
}

TEST_F(TaskUtilTest, ListsByTypeAndSubType) {
    m_tasks.history = {{1, m_now - 3600}, {2, m_now - 86400}, {3, m_now}, {4, m_now}};
    m_tasks.current = {2, 5};
    CUtlVector<int> out;
    // The 77 shows that matches are appended and the caller's entries stay.
    out.AddToTail(77);
    TaskUtil::GetTaskListByTypeAndSubType(1, 2, out);
    // Done today first (1), then the current ones; 2 was done yesterday and counts only as a current task.
    EXPECT_EQ((std::vector<int>{77, 1, 2, 5}), Ids(out));

    m_tasks.current = {5};
    CUtlVector<int> without;
    TaskUtil::GetTaskListByTypeAndSubType(1, 2, without);
    EXPECT_EQ((std::vector<int>{1, 5}), Ids(without)) << "yesterday's task that is not current is left out";

    // No day filter here: yesterday's task 2 is listed, and 3 joins because the sub type is
    // ignored.
    CUtlVector<int> byType;
    TaskUtil::GetTaskListByType(1, byType);
    EXPECT_EQ((std::vector<int>{5, 1, 2, 3}), Ids(byType)) << "current first, then the history";
}

TEST_F(TaskUtilTest, NamesNotesAndCompletion) {
    EXPECT_EQ("daily a", TaskUtil::GetTaskName(1));
    EXPECT_EQ("note two", TaskUtil::GetTaskNote(2));
    EXPECT_EQ("", TaskUtil::GetTaskNote(3));
    TaskUtil::CompleteTask(4);
    EXPECT_EQ((std::vector<int>{4}), m_tasks.sent);
}

TEST_F(TaskUtilTest, WithoutAPlayerNothingIsDoneOrSent) {
    m_tasks.history = {{1, m_now}};
    m_tasks.current = {5};
    // The fake keeps its entries, so an answer still drawn from it would show.
    TaskUtil::SetTaskState(nullptr);
    EXPECT_FALSE(TaskUtil::IsTaskDone(1));
    EXPECT_FALSE(TaskUtil::IsDailyTaskDone(1));
    CUtlVector<int> out;
    TaskUtil::GetTaskListByType(1, out);
    TaskUtil::GetTaskListByTypeAndSubType(1, 2, out);
    EXPECT_EQ(0, out.Count());
    TaskUtil::CompleteTask(1);
    EXPECT_TRUE(m_tasks.sent.empty());
    EXPECT_EQ("daily a", TaskUtil::GetTaskName(1)) << "the table needs no player";
}

}  // namespace

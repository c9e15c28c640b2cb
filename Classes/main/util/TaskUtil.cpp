#include "util/TaskUtil.h"

#include "util/GameConfigUtil.h"
#include "util/TimeUtil.h"
#include "vesk/Vesk.h"

namespace {

TaskUtil::ITaskState* g_state = nullptr;

}  // namespace

void TaskUtil::SetTaskState(ITaskState* state) { g_state = state; }

TaskUtil::ITaskState* TaskUtil::GetTaskState() { return g_state; }

bool TaskUtil::IsTaskDone(int tid) { return g_state && g_state->GetTaskCompleteTime(tid) != 0; }

bool TaskUtil::IsDailyTaskDone(int tid) {
    if (!g_state) {
        return false;
    }
    long done = g_state->GetTaskCompleteTime(tid);
    return done != 0 && Vesk::IsSameDay(static_cast<time_t>(done), static_cast<time_t>(TimeUtil::GetUnixTime()));
}

void TaskUtil::CompleteTask(int tid) {
    if (g_state) {
        g_state->SendCompleteTask(tid);
    }
}

std::string TaskUtil::GetTaskName(int tid) { return GameConfigUtil::GetTaskName(tid); }

std::string TaskUtil::GetTaskNote(int tid) { return GameConfigUtil::GetTaskNote(tid); }

void TaskUtil::GetTaskListByType(int type, CUtlVector<int>& out) {
    if (!g_state) {
        return;
    }
    CUtlVector<int> ids;
    g_state->GetCurrentTaskIds(ids);
    g_state->GetHistoryTaskIds(ids);
    for (int tid : ids) {
        if (GameConfigUtil::GetTaskType(tid) == type) {
            out.AddToTail(tid);
        }
    }
}

void TaskUtil::GetTaskListByTypeAndSubType(int type, int subType, CUtlVector<int>& out) {
    if (!g_state) {
        return;
    }
    CUtlVector<int> history;
    g_state->GetHistoryTaskIds(history);
    CUtlVector<int> ids;
    for (int tid : history) {
        if (IsDailyTaskDone(tid)) {
            ids.AddToTail(tid);
        }
    }
    g_state->GetCurrentTaskIds(ids);
    for (int tid : ids) {
        if (GameConfigUtil::GetTaskType(tid) == type && GameConfigUtil::GetTaskSubType(tid) == subType) {
            out.AddToTail(tid);
        }
    }
}

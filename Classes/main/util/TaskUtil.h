#pragma once

#include <string>

#include "util/CUtlVector.h"

// The task table of the local configuration joined with the current player's task state. Without a
// current player the queries answer false or add nothing, and CompleteTask sends nothing. Engine thread.
class TaskUtil {
public:
    // What TaskUtil needs of the current player's task manager. The player session installs its own while a
    // player is current and withdraws it (null) before the player goes.
    class ITaskState {
    public:
        // Ids of the current tasks, ascending.
        virtual void GetCurrentTaskIds(CUtlVector<int>& out) const = 0;
        // Ids in the history of completed tasks, ascending.
        virtual void GetHistoryTaskIds(CUtlVector<int>& out) const = 0;
        // When the task was completed (Unix seconds) according to the history; 0 for none.
        virtual long GetTaskCompleteTime(int tid) const = 0;
        // Sends the task-complete request.
        virtual void SendCompleteTask(int tid) = 0;

    protected:
        ~ITaskState() = default;
    };

    static void SetTaskState(ITaskState* state);
    static ITaskState* GetTaskState();

    // The history has a completion time for the task.
    static bool IsTaskDone(int tid);
    // The history's completion time lies on today's local calendar day (by the server-corrected clock).
    static bool IsDailyTaskDone(int tid);
    static void CompleteTask(int tid);
    static std::string GetTaskName(int tid);
    static std::string GetTaskNote(int tid);
    // Appends, from the current ids followed by the history's, every id of that type.
    static void GetTaskListByType(int type, CUtlVector<int>& out);
    // Appends, from the history's ids done today followed by the current ids, every id of that type and
    // sub-type.
    static void GetTaskListByTypeAndSubType(int type, int subType, CUtlVector<int>& out);
};

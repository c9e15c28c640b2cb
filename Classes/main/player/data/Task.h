#pragma once

#include <cstddef>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "player/KeyParamSet.h"
#include "util/CUtlBuffer.h"
#include "util/CUtlMap.h"
#include "util/CUtlVector.h"
#include "vesk/TickManager.h"

namespace player {

// One task of the player: its id and parameters (among them its step), with a tick list of its own for
// timed work. Records come from the "Task" block pool and go back to it when released.
class Task : public NiRefObject {
public:
    // Told of every parameter inserted or replaced (the task manager).
    class IService {
    public:
        virtual void OnParamChanged(Task* task) = 0;

    protected:
        ~IService() = default;
    };

    // The parameters: each insert or replacement is reported to the task.
    class TaskKeyParamSet : public KeyParamSet {
    public:
        explicit TaskKeyParamSet(Task* task) : m_task(task) {}
        void InsertParam(int key, int value) override;

    private:
        Task* m_task;
    };

    // The parameter key of the task's step.
    static constexpr int stepIndex = 546;

    Task(IService* service, int id);
    ~Task() override;

    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;

    // From the pool; null (no task is made) when the pool has no block.
    static void* operator new(std::size_t size) noexcept;
    static void operator delete(void* p);

    void OnParamChanged();
    // The task record: id, then the parameters in binary form. Every parameter read is reported.
    void Serialize(CUtlBuffer& buffer);
    bool Deserialize(CUtlBuffer& buffer);
    void Run(unsigned int now);

    int GetId() const { return m_id; }
    TaskKeyParamSet& GetParams() { return m_params; }
    const TaskKeyParamSet& GetParams() const { return m_params; }
    int GetStep() const { return m_params.GetParam(stepIndex); }
    Vesk::TickManager& GetTickManager() { return m_ticks; }

    // Smallest wire size of a record: id and the parameter count.
    static constexpr int kMinWireSize = 8;

private:
    int m_id;
    TaskKeyParamSet m_params;
    Vesk::TickManager m_ticks;
    IService* m_service;
};

// The player's current tasks by id and the history of finished ones (task id -> Unix time), with the
// listeners told of every change.
class TaskManager : public NiRefObject, public Task::IService {
public:
    class IService {
    public:
        virtual void OnTaskAdded(NiPointer<Task>& task) = 0;
        virtual void OnTaskRemoved(int id) = 0;
        virtual void OnTaskAddToHistory(int id, long time) = 0;
        virtual void OnTaskParamChanged(Task* task) = 0;

    protected:
        ~IService() = default;
    };

    typedef CUtlMap<int, NiPointer<Task>, int> TaskMap;

    // The service is the first listener.
    explicit TaskManager(IService* service);
    ~TaskManager() override;

    virtual void Run(unsigned int now);
    virtual void Serialize(CUtlBuffer& buffer);
    // The list and the history. A malformed body (a count below 0 or beyond what is left) changes nothing:
    // false.
    virtual bool Deserialize(CUtlBuffer& buffer);
    // The history entry of the task becomes the present (server-corrected) time.
    virtual void AddToHistory(int id);
    void OnParamChanged(Task* task) override;
    // A new task with this manager as its service; none when the pool has no block.
    virtual NiPointer<Task> AllocateTask(int id);

    void AddService(IService* listener);
    void RemoveService(IService* listener);

    // Inserts the task under its id or replaces the one stored there, then tells the listeners.
    void AddTask(NiPointer<Task> task);
    void AddTask(int id);
    bool RemoveTask(int id);
    NiPointer<Task> GetTask(int id) const;
    void GetTaskIdList(CUtlVector<int>& list) const;
    void GetHistoryTaskIdList(CUtlVector<int>& list) const;
    bool IsInHistoryList(int id) const;
    // 0 when the id is not in the history.
    int GetHistoryTaskTime(int id) const;
    int GetTaskCount() const { return m_tasks.Count(); }
    const KeyParamSet& GetHistory() const { return m_history; }

protected:
    // Sets the history entry and tells the listeners.
    void SetHistory(int id, int time);
    // Checks the shape of a list body (counts against the bytes left) without reading it.
    static bool ListFits(const CUtlBuffer& buffer);
    // Checks one task record likewise.
    static bool RecordFits(CUtlBuffer& view);
    // Calls every listener still listed, over a copy of the list.
    template <class Call>
    void Notify(Call call) {
        CUtlVector<IService*> listeners = m_listeners;
        for (IService* listener : listeners) {
            if (m_listeners.HasElement(listener)) {
                call(listener);
            }
        }
    }

private:
    TaskMap m_tasks;
    KeyParamSet m_history;
    CUtlVector<IService*> m_listeners;
};

}  // namespace player

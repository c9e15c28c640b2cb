/*
 * Keeps the player's current tasks and the history of finished ones, and passes changes on to the
 * listeners. A parameter insert climbs from the parameter set to its task, from the task to the
 * manager, and from there to the listeners. Loading first walks the whole body on a separate view
 * to test its counts, and only then clears the map and refills it through AddTask.
 */
#include "player/data/Task.h"

#include "network/BodyRead.h"
#include "util/CMemoryPool.h"
#include "util/TimeUtil.h"

namespace player {

void Task::TaskKeyParamSet::InsertParam(int key, int value) {
    // The value is stored before the report, so whoever is told can already read the new one.
    KeyParamSet::InsertParam(key, value);
    m_task->OnParamChanged();
}

// The first step is set in the body, when m_service already holds its value, so this insert is
// reported too. Listeners thus hear of a new task's parameter before OnTaskAdded names the task.
Task::Task(IService* service, int id) : m_id(id), m_params(this), m_service(service) { m_params.InsertParam(stepIndex, 1); }

Task::~Task() = default;

// Because this is noexcept, a null from the pool makes the new expression skip the constructor and
// yield null, which AllocateTask passes on.
void* Task::operator new(std::size_t size) noexcept { return TaskPool<Task>().Alloc(size); }

void Task::operator delete(void* p) { TaskPool<Task>().Free(p); }

void Task::OnParamChanged() {
    if (m_service) {
        m_service->OnParamChanged(this);
    }
}

void Task::Serialize(CUtlBuffer& buffer) {
    buffer.PutInt(m_id);
    m_params.Serialize(buffer);
}

bool Task::Deserialize(CUtlBuffer& buffer) {
    // The id first, so that the parameter reports name the task they belong to.
    m_id = buffer.GetInt();
    return m_params.Deserialize(buffer);
}

void Task::Run(unsigned int now) { m_ticks.DoTick(now); }

TaskManager::TaskManager(IService* service) : m_tasks(KeyParamSet::id_LessFunc) {
    if (service) {
        m_listeners.AddToTail(service);
    }
}

TaskManager::~TaskManager() { m_tasks.RemoveAll(); }

NiPointer<Task> TaskManager::AllocateTask(int id) { return new Task(this, id); }

void TaskManager::AddService(IService* listener) { m_listeners.AddToTail(listener); }

void TaskManager::RemoveService(IService* listener) { m_listeners.FindAndRemove(listener); }

void TaskManager::AddTask(NiPointer<Task> task) {
    if (!task) {
        return;
    }
    // The key is the id the task has now, so the id must be final before this call; a later change
    // would not move the entry.
    m_tasks.InsertOrReplace(task->GetId(), task);
    Notify([&task](IService* listener) { listener->OnTaskAdded(task); });
}

void TaskManager::AddTask(int id) { AddTask(AllocateTask(id)); }

bool TaskManager::RemoveTask(int id) {
    // An unknown id returns false and the listeners hear nothing.
    if (!m_tasks.Remove(id)) {
        return false;
    }
    Notify([id](IService* listener) { listener->OnTaskRemoved(id); });
    return true;
}

NiPointer<Task> TaskManager::GetTask(int id) const {
    const int i = m_tasks.Find(id);
    return m_tasks.IsValidIndex(i) ? m_tasks.Element(i) : NiPointer<Task>();
}

void TaskManager::GetTaskIdList(CUtlVector<int>& list) const {
    // Ids are appended in map order; what the list held before stays in it.
    for (int i = m_tasks.FirstInorder(); m_tasks.IsValidIndex(i); i = m_tasks.NextInorder(i)) {
        list.AddToTail(m_tasks.Key(i));
    }
}

void TaskManager::GetHistoryTaskIdList(CUtlVector<int>& list) const {
    const KeyParamSet::Map& map = m_history.GetMap();
    for (auto i = map.FirstInorder(); map.IsValidIndex(i); i = map.NextInorder(i)) {
        list.AddToTail(map.Key(i));
    }
}

bool TaskManager::IsInHistoryList(int id) const { return m_history.HasParam(id); }

int TaskManager::GetHistoryTaskTime(int id) const { return m_history.HasParam(id) ? m_history.GetParam(id) : 0; }

void TaskManager::AddToHistory(int id) { SetHistory(id, static_cast<int>(TimeUtil::GetUnixTime())); }

void TaskManager::SetHistory(int id, int time) {
    m_history.InsertParam(id, time);
    Notify([id, time](IService* listener) { listener->OnTaskAddToHistory(id, time); });
}

void TaskManager::OnParamChanged(Task* task) {
    Notify([task](IService* listener) { listener->OnTaskParamChanged(task); });
}

void TaskManager::Serialize(CUtlBuffer& buffer) {
    buffer.PutInt(m_tasks.Count());
    for (int i = m_tasks.FirstInorder(); m_tasks.IsValidIndex(i); i = m_tasks.NextInorder(i)) {
        m_tasks.Element(i)->Serialize(buffer);
    }
    m_history.Serialize(buffer);
}

// Steps over one record: the id, the count, then count entries. On true the get position is at the
// next record, which Deserialize also uses to skip a record it has no task for.
bool TaskManager::RecordFits(CUtlBuffer& view) {
    view.GetInt();
    const int count = view.GetInt();
    if (!network::CountFits(view, count, KeyParamSet::kEntrySize)) {
        return false;
    }
    view.SeekGet(CUtlBuffer::SEEK_CURRENT, count * KeyParamSet::kEntrySize);
    return true;
}

bool TaskManager::ListFits(const CUtlBuffer& buffer) {
    const int left = buffer.GetBytesRemaining();
    if (left <= 0) {
        return true;  // a missing count reads as an empty list
    }
    // The view has a get position of its own over the same bytes, so the real read still starts
    // where the caller left the buffer.
    CUtlBuffer view(const_cast<unsigned char*>(buffer.Base()) + buffer.TellGet(), left, true);
    const int n = view.GetInt();
    // A first bound with the smallest record: 3 tasks need at least 3 * 8 = 24 bytes. The loop
    // then checks each record's real length.
    if (!network::CountFits(view, n, Task::kMinWireSize)) {
        return false;
    }
    for (int i = 0; i < n; ++i) {
        if (!RecordFits(view)) {
            return false;
        }
    }
    return network::CountFits(view, view.GetInt(), KeyParamSet::kEntrySize);
}

bool TaskManager::Deserialize(CUtlBuffer& buffer) {
    if (!ListFits(buffer)) {
        return false;
    }
    // The old tasks go without OnTaskRemoved; listeners hear of the tasks read in, not of those
    // cleared.
    m_tasks.RemoveAll();
    const int n = buffer.GetInt();
    for (int i = 0; i < n; ++i) {
        // The 0 is a placeholder that the record's own id replaces before AddTask uses it as the
        // key. If two records share an id, the later one stays.
        NiPointer<Task> task = AllocateTask(0);
        if (!task) {
            RecordFits(buffer);  // no block: the record is stepped over
            continue;
        }
        task->Deserialize(buffer);
        AddTask(task);
    }
    // Read into a local set so that a failed read leaves the earlier history in place. The entries
    // are taken over as a whole, without OnTaskAddToHistory.
    KeyParamSet history;
    if (history.Deserialize(buffer)) {
        m_history = history;
    }
    return true;
}

void TaskManager::Run(unsigned int now) {
    // Ticks may add or remove tasks, so the pass goes over a copy whose pointers keep each task
    // alive. A task removed during the pass still gets its tick; one added waits for the next
    // pass.
    CUtlVector<NiPointer<Task>> tasks;
    for (int i = m_tasks.FirstInorder(); m_tasks.IsValidIndex(i); i = m_tasks.NextInorder(i)) {
        tasks.AddToTail(m_tasks.Element(i));
    }
    for (const NiPointer<Task>& task : tasks) {
        task->Run(now);
    }
}

}  // namespace player

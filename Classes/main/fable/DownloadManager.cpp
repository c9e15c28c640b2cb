/*
 * Runs keyed downloads one after another through the file cache and tells each task's listeners of
 * its state. Add and Removes lead to Start, which picks the first waiting task; the cache's
 * reports come back by URL, are matched to the loading task and end in Start again. For a
 * persistent queue the stored lists are changed alongside the tasks, and Init rebuilds the tasks
 * from them. Listeners may call back into the queue during a report, so the methods settle their
 * own state first or check it again afterwards.
 */
#include "fable/DownloadManager.h"

#include "base/Spew.h"
#include "engine/base/KeyValueStore.h"
#include "util/AppSettings.h"
#include "vesk/Vesk.h"

namespace {

engine::KeyValueStore* Store() { return engine::KeyValueStore::getInstance(); }

tsly::FileManager* Cache() { return tsly::FileManager::getInstance(); }

}  // namespace

// ---- Task ----

void DownloadManager::Task::AddCallback(ICallback* listener) {
    // A listener is held once per task, so adding it twice does not double its reports.
    if (listener && !m_callbacks.HasElement(listener)) {
        m_callbacks.AddToTail(listener);
    }
}

void DownloadManager::Task::RemoveCallback(ICallback* listener) { m_callbacks.FindAndRemove(listener); }

void DownloadManager::Task::UpdateState() {
    NiPointer<Task> self(this);  // a listener may remove the task
    // The round runs over a copy because listeners may add or remove callbacks. One added during
    // the round first hears the next change, and a status changed by an earlier listener reaches
    // the later ones with its new value.
    const CUtlVector<ICallback*> listeners(m_callbacks);
    for (int i = 0; i < listeners.Count(); ++i) {
        if (m_callbacks.HasElement(listeners[i])) {
            listeners[i]->OnUpdateStatus(m_key, m_total, m_loaded, m_status);
        }
    }
}

void DownloadManager::Task::UpdateState(DOWNLOAD_STATUS status) {
    m_status = status;
    UpdateState();
}

// ---- DownloadManager ----

DownloadManager::DownloadManager(const std::string& prefix, const std::string& name, bool persist)
    : m_name(name), m_persist(persist), m_prefix(prefix) {
    // Restoring makes tasks but begins no transfer; that waits for Start or a method that calls
    // it.
    if (m_persist) {
        Init();
    }
}

DownloadManager::~DownloadManager() { Destroy(); }

// With the prefix "p/", both "a.mp4" and "p/a.mp4" give "p/a.mp4".
std::string DownloadManager::GetFullUrl(const std::string& key) const {
    // Only a key that already begins with the prefix is taken as a URL: one that merely holds it somewhere
    // could name another host.
    if (key.compare(0, m_prefix.size(), m_prefix) == 0) {
        return key;
    }
    return m_prefix + key;
}

std::string DownloadManager::GetPath(const std::string& key) const {
    return Cache()->GetFileLocalPath(GetFullUrl(key));
}

// The cache goes by URL, and both the finished file and the partial one are dropped.
void DownloadManager::RemoveLocal(const std::string& key) const {
    const std::string url = GetFullUrl(key);
    Cache()->DeleteFile(url);
    Cache()->DeleteTempFile(url);
}

NiPointer<DownloadManager::Task> DownloadManager::GetTask(const std::string& key) const {
    for (int i = 0; i < m_tasks.Count(); ++i) {
        if (m_tasks[i]->m_key == key) {
            return m_tasks[i];
        }
    }
    return NiPointer<Task>();
}

// URLs are built from the current prefix on each search, so changing the prefix during a transfer
// would leave its reports without a task.
NiPointer<DownloadManager::Task> DownloadManager::FindByUrl(const std::string& url) const {
    for (int i = 0; i < m_tasks.Count(); ++i) {
        if (GetFullUrl(m_tasks[i]->m_key) == url) {
            return m_tasks[i];
        }
    }
    return NiPointer<Task>();
}

// Tasks are searched in the order they were added, which makes the waiting ones first in, first
// out.
NiPointer<DownloadManager::Task> DownloadManager::FirstWithStatus(DOWNLOAD_STATUS status) const {
    for (int i = 0; i < m_tasks.Count(); ++i) {
        if (m_tasks[i]->m_status == status) {
            return m_tasks[i];
        }
    }
    return NiPointer<Task>();
}

// A key that already has a task gains the listener and nothing more: its status stays, and a
// paused or failed task is not started again.
void DownloadManager::Add(const std::string& key, ICallback* listener) {
    if (GetTask(key)) {
        AddCallback(key, listener);
        return;
    }
    if (key.find('|') != std::string::npos) {
        // The stored lists join keys by "|": such a key would come back as two.
        Warning("DownloadManager %s: a key holding \"|\" is not queued\n", m_name.c_str());
        return;
    }
    NiPointer<Task> task(new Task(key));
    // The listener joins before Start, so it also hears the change to loading when the transfer
    // begins at once.
    task->AddCallback(listener);
    m_tasks.AddToTail(task);
    WriteWaiting(key);
    Start();
}

void DownloadManager::Start() {
    if (FirstWithStatus(STATUS_LOADING)) {
        return;  // one transfer at a time
    }
    NiPointer<Task> task = FirstWithStatus(STATUS_WAITING);
    if (!task) {
        return;
    }
    // The key stays in the stored waiting list until its transfer ends, so that a run ending meanwhile finds
    // it again.
    task->UpdateState(STATUS_LOADING);
    // A listener may have paused or removed the task during the report. Comparing the task itself
    // also catches a key that was removed and added again, which now has another task.
    if (task->m_status == STATUS_LOADING && GetTask(task->m_key) == task) {
        BeginTransfer(*task);
    }
}

// The task must already be STATUS_LOADING, because OnLoadedComplete ignores other states and may
// run before this call returns.
void DownloadManager::BeginTransfer(Task& task) {
    // A file already in the cache is reported complete inside this call.
    Cache()->StartLoadingFile(GetFullUrl(task.m_key), this);
}

void DownloadManager::CancelTransfer(const Task& task) { Cache()->CancelLoadingFile(GetFullUrl(task.m_key), this); }

// Does not start the next task; callers that want the queue to go on call Start themselves.
void DownloadManager::Stop() {
    NiPointer<Task> task = FirstWithStatus(STATUS_LOADING);
    if (!task) {
        return;
    }
    CancelTransfer(*task);
    // Status and stored lists are settled before the listeners are told, so one that calls back
    // finds the task paused. The key moves from the waiting to the paused list.
    task->m_status = STATUS_PAUSE;
    WriteProgress(*task);
    WritePause(task->m_key);
    DeleteWaiting(task->m_key);
    task->UpdateState();
}

// Applies to the loading task alone; for a key in another state the call just makes sure that the
// queue is running.
void DownloadManager::Pause(const std::string& key) {
    NiPointer<Task> task = GetTask(key);
    if (task && task->m_status == STATUS_LOADING) {
        Stop();
        task->UpdateState(STATUS_PAUSE);
        WriteProgress(*task);
        WritePause(key);
    }
    Start();
}

// Stop comes first to keep to one transfer at a time. If the key itself was loading, Stop has
// paused it, so it passes the check below and begins again.
void DownloadManager::Resume(const std::string& key) {
    Stop();
    NiPointer<Task> task = GetTask(key);
    if (!task || (task->m_status != STATUS_PAUSE && task->m_status != STATUS_ERROR)) {
        return;
    }
    // The cancelled transfer left nothing behind: the file comes again from its first byte.
    task->m_loaded = 0;
    DeletePause(key);
    DeleteProgress(key);
    WriteWaiting(key);
    // The resumed task goes straight to loading, ahead of tasks that have waited longer.
    task->UpdateState(STATUS_LOADING);
    if (task->m_status == STATUS_LOADING && GetTask(key) == task) {
        BeginTransfer(*task);
    }
}

// Does not start another task, so after removing the loading one the queue rests until the next
// Start.
void DownloadManager::Remove(const std::string& key) {
    NiPointer<Task> task = GetTask(key);
    if (!task) {
        return;
    }
    // The transfer is cancelled before the files are deleted, so that it does not go on writing
    // what is being removed.
    CancelTransfer(*task);
    DeleteWaiting(key);
    DeletePause(key);
    DeleteLoaded(key);
    DeleteProgress(key);
    RemoveLocal(key);
    // Taken off the queue before the report, so a listener that asks for the key finds no task;
    // the local pointer keeps the task alive meanwhile.
    m_tasks.FindAndRemove(task);
    task->UpdateState(STATUS_REMOVED);
}

void DownloadManager::Removes(const CUtlVector<std::string>& keys) {
    // Listeners run inside Remove and could change the caller's list, so the loop goes over a
    // copy.
    const CUtlVector<std::string> copy(keys);
    for (int i = 0; i < copy.Count(); ++i) {
        Remove(copy[i]);
    }
    // Started once after the whole batch; starting after each removal could begin a transfer that
    // the next step cancels.
    Start();
}

// Stop still reports the pause to the loading task's listeners, so these must be alive or
// withdrawn by now. The other tasks are dropped without a report. In a persistent queue the
// interrupted key comes to stand in the paused list.
void DownloadManager::Destroy() {
    Stop();
    Cache()->RemoveCallback(this);
    m_tasks.RemoveAll();
}

// Has no effect for a key without a task.
void DownloadManager::AddCallback(const std::string& key, ICallback* listener) {
    if (NiPointer<Task> task = GetTask(key)) {
        task->AddCallback(listener);
    }
}

void DownloadManager::RemoveCallback(const std::string& key, ICallback* listener) {
    if (NiPointer<Task> task = GetTask(key)) {
        task->RemoveCallback(listener);
    }
}

// Reaches the tasks present now; tasks added later do not get this listener.
void DownloadManager::AddCallbackAll(ICallback* listener) {
    for (int i = 0; i < m_tasks.Count(); ++i) {
        m_tasks[i]->AddCallback(listener);
    }
}

void DownloadManager::RemoveCallbackAll(ICallback* listener) {
    for (int i = 0; i < m_tasks.Count(); ++i) {
        m_tasks[i]->RemoveCallback(listener);
    }
}

// Late reports for a task that was paused, removed or finished are dropped. The figures stay in
// memory here and are stored when the task is paused.
void DownloadManager::OnLoadedProgress(const std::string& url, double loaded, double total) {
    NiPointer<Task> task = FindByUrl(url);
    if (!task || task->m_status != STATUS_LOADING) {
        return;
    }
    task->m_loaded = loaded;
    task->m_total = total;
    task->UpdateState();
}

void DownloadManager::OnLoadedComplete(const std::string& url) {
    NiPointer<Task> task = FindByUrl(url);
    if (!task || task->m_status != STATUS_LOADING) {
        return;
    }
    if (task->m_total == 0) {
        // No length was announced, or the cache already held the file: the file tells its size.
        const long size = Cache()->GetFileSize(url);
        if (size > 0) {
            task->m_total = task->m_loaded = static_cast<double>(size);
        }
    }
    // Of a total of 5000, 5000 loaded bytes pass and 3000 fail. A file of 800 bytes fails although
    // it is whole, being below kMinFileSize, and so does one whose size stayed 0.
    if (task->m_total >= kMinFileSize && task->m_loaded >= kMinFileSize && task->m_total <= task->m_loaded) {
        // The stored lists are brought up to date before the report, so a listener already finds
        // the key among the loaded ones.
        DeleteProgress(task->m_key);
        DeletePause(task->m_key);
        DeleteWaiting(task->m_key);
        WriteLoaded(task->m_key);
        task->UpdateState(STATUS_LOADED);
    } else {
        Warning("DownloadManager %s: a file of %.0f of %.0f bytes is not complete\n", m_name.c_str(),
                task->m_loaded, task->m_total);
        Fail(*task);
    }
    Start();
}

void DownloadManager::OnLoadedError(const std::string& url, int errorCode, int /*internalCode*/,
                                    const std::string& /*message*/) {
    NiPointer<Task> task = FindByUrl(url);
    if (!task || task->m_status != STATUS_LOADING) {
        return;
    }
    Warning("DownloadManager %s: a transfer failed (%d)\n", m_name.c_str(), errorCode);
    Fail(*task);
    Start();
}

// The task gets the error status while its key stands in the stored waiting list. Start therefore
// passes over it in this run until Resume is called, whereas a queue restored later takes it up as
// waiting.
void DownloadManager::Fail(Task& task) {
    DeleteProgress(task.m_key);
    DeletePause(task.m_key);
    RemoveLocal(task.m_key);
    WriteWaiting(task.m_key);
    task.UpdateState(STATUS_ERROR);
}

// Used for restoring: it neither writes the stored lists nor checks for a task with the same key,
// which the caller must do.
void DownloadManager::Append(const std::string& key, DOWNLOAD_STATUS status, double total, double loaded) {
    NiPointer<Task> task(new Task(key));
    task->m_status = status;
    task->m_total = total;
    task->m_loaded = loaded;
    m_tasks.AddToTail(task);
}

// The lists are read as loaded, paused, then waiting, and a key that already has a task is
// skipped, so the earlier list wins when a key stands in several.
void DownloadManager::Init() {
    CUtlVector<std::string> keys;
    ReadLoadedAll(keys);
    for (int i = 0; i < keys.Count(); ++i) {
        const std::string& key = keys[i];
        if (ChkIsExit(key)) {
            continue;
        }
        const long size = Cache()->GetFileSize(GetFullUrl(key));
        if (size > static_cast<long>(kMinFileSize)) {
            Append(key, STATUS_LOADED, static_cast<double>(size), static_cast<double>(size));
        } else {
            // The stored list says loaded but the cache has no file of sufficient size, so the
            // remains are removed and the key is queued again.
            RemoveLocal(key);
            WriteWaiting(key);
            Append(key, STATUS_WAITING, 0, 0);
        }
    }
    // ReadList appends to the vector, so it has to be emptied between the lists.
    keys.RemoveAll();
    ReadPauseAll(keys);
    for (int i = 0; i < keys.Count(); ++i) {
        const std::string& key = keys[i];
        if (ChkIsExit(key)) {
            continue;
        }
        double total = 0;
        double loaded = 0;
        ReadProgress(key, total, loaded);
        // A paused task comes back with its old figures: 5000 total and 2000 loaded are shown as
        // before. A stored total of 500 is too small, so that key goes back to waiting with both
        // figures at 0.
        if (total > kMinFileSize) {
            Append(key, STATUS_PAUSE, total, loaded);
            continue;
        }
        RemoveLocal(key);
        DeleteProgress(key);
        WriteWaiting(key);
        if (total != 0) {
            Append(key, STATUS_WAITING, 0, 0);
        }
        // With no stored total the key is taken up with the waiting list, after the other restored tasks.
    }
    keys.RemoveAll();
    ReadWaitingAll(keys);
    for (int i = 0; i < keys.Count(); ++i) {
        if (!ChkIsExit(keys[i])) {
            Append(keys[i], STATUS_WAITING, 0, 0);
        }
    }
}

// ---- stored lists ----

void DownloadManager::ReadList(const char* name, CUtlVector<std::string>& keys) const {
    if (!m_persist) {
        return;
    }
    for (const std::string& key : Vesk::explode("|", Store()->getStringForKey(name))) {
        // An empty store value or a doubled separator yields empty pieces, which are not keys.
        if (!key.empty()) {
            keys.AddToTail(key);
        }
    }
}

// Compares whole keys, so "a" is not found in a list that holds just "ab".
bool DownloadManager::InList(const char* name, const std::string& key) const {
    CUtlVector<std::string> keys;
    ReadList(name, keys);
    return keys.HasElement(key);
}

// Keeps each key once in its list: "a|b" with c becomes "a|b|c", and a second write of c changes
// nothing.
void DownloadManager::WriteList(const char* name, const std::string& key) const {
    if (!m_persist || InList(name, key)) {
        return;
    }
    std::string text = Store()->getStringForKey(name);
    if (!text.empty()) {
        text += "|";
    }
    Store()->setStringForKey(name, text + key);
}

// Rebuilds the text from the keys that remain: "a|b|c" without b becomes "a|c". Removing the last
// key stores an empty text, while DeleteStored removes the entry itself.
void DownloadManager::DeleteFromList(const char* name, const std::string& key) const {
    if (!m_persist || !InList(name, key)) {
        return;
    }
    CUtlVector<std::string> keys;
    ReadList(name, keys);
    std::string text;
    for (int i = 0; i < keys.Count(); ++i) {
        if (keys[i] != key) {
            text += text.empty() ? keys[i] : "|" + keys[i];
        }
    }
    Store()->setStringForKey(name, text);
}

void DownloadManager::DeleteStored(const char* name) const {
    if (m_persist) {
        Store()->deleteValueForKey(name);
    }
}

void DownloadManager::WriteProgress(const Task& task) const {
    if (!m_persist) {
        return;
    }
    Store()->setDoubleForKey(kTotalPrefix + task.m_key, task.m_total);
    Store()->setDoubleForKey(kLoadPrefix + task.m_key, task.m_loaded);
}

// Both figures are 0 when nothing was stored, which Init takes as no known total.
void DownloadManager::ReadProgress(const std::string& key, double& total, double& loaded) const {
    total = 0;
    loaded = 0;
    if (!m_persist) {
        return;
    }
    total = Store()->getDoubleForKey(kTotalPrefix + key, 0.0);
    loaded = Store()->getDoubleForKey(kLoadPrefix + key, 0.0);
}

void DownloadManager::DeleteProgress(const std::string& key) const {
    if (!m_persist) {
        return;
    }
    if (Store()->hasKey(kTotalPrefix + key)) {
        Store()->deleteValueForKey(kTotalPrefix + key);
    }
    if (Store()->hasKey(kLoadPrefix + key)) {
        Store()->deleteValueForKey(kLoadPrefix + key);
    }
}

// ---- FableDownloadManager ----

namespace {
// Both stay null until first asked for and are owned here; callers must not delete the queues.
DownloadManager* g_videoQueue = nullptr;
DownloadManager* g_imageQueue = nullptr;
}  // namespace

// The root setting is read when the queue is made, so a later change of it does not reach an
// existing queue.
DownloadManager* FableDownloadManager::GetVideoInstance() {
    if (!g_videoQueue) {
        g_videoQueue = new DownloadManager(AppSettings::Get(AppSettings::kVideoAssetsRoot) + "videohtml5/video/",
                                           "fable", true);
    }
    return g_videoQueue;
}

DownloadManager* FableDownloadManager::GetImageInstance() {
    if (!g_imageQueue) {
        // Not persistent, so it starts empty and leaves the stored lists to the video queue.
        g_imageQueue = new DownloadManager(AppSettings::Get(AppSettings::kVideoAssetsRoot) + "videohtml5/jpg/",
                                           "fable", false);
    }
    return g_imageQueue;
}

// Deleting a queue runs Destroy, which stops its transfer. Pointers obtained earlier are invalid
// afterwards and must be fetched again.
void FableDownloadManager::Reset() {
    delete g_videoQueue;
    g_videoQueue = nullptr;
    delete g_imageQueue;
    g_imageQueue = nullptr;
}

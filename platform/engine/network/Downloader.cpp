/*
 * Runs downloads on worker threads and brings their reports back to the engine thread. add()
 * records a task in `live` and queues it in `waiting`; StartWaiting hands queued tasks to the
 * shared pool up to the limit, Run makes the transfer and posts progress and the end, and a
 * finished job looks for the next task. Posted functions hold the Core and the TaskState by
 * shared_ptr, so both can outlive the Downloader; a null `owner` then keeps them silent. `ended`
 * lets only a task's first end report through, whether it comes from the transfer or from
 * cancelTask.
 */
#include "engine/network/Downloader.h"

#include <errno.h>
#include <stdio.h>
#include <string.h>

#include <atomic>
#include <deque>
#include <filesystem>
#include <mutex>

#include "base/Spew.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/network/RequestObserver.h"
#include "engine/network/WorkerPool.h"

namespace engine {
namespace network {

namespace {

struct Seams {
    std::mutex mutex;
    std::shared_ptr<HttpTransport> transport;
    bool inlineTransfers = false;
};

// Allocated once and never deleted, so a worker still running at process exit finds a live mutex.
Seams& seams() {
    static Seams* s = new Seams();
    return *s;
}

// Makes the default transport on first use, also after setTransport(null). The caller gets its own
// reference, so a running transfer keeps its transport when another is set.
std::shared_ptr<HttpTransport> CurrentTransport() {
    Seams& s = seams();
    std::lock_guard<std::mutex> lock(s.mutex);
    if (!s.transport) s.transport = std::make_shared<HttplibTransport>();
    return s.transport;
}

bool InlineTransfers() {
    Seams& s = seams();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.inlineTransfers;
}

void Post(std::function<void()> fn) { Director::getInstance()->getScheduler()->performFunctionInEngineThread(std::move(fn)); }

}  // namespace

// One task's life. The counters are written by its worker and read on the engine thread; the rest is
// the engine thread's.
struct TaskState {
    std::shared_ptr<const DownloadTask> task;
    CancelToken cancel;
    std::atomic<int64_t> received{0};
    std::atomic<int64_t> expected{0};
    std::atomic<bool> progressQueued{false};
    // Set by the first end report; later progress and end reports of the task are dropped.
    bool ended = false;
    // The total given in the last progress report; the next delta is measured from it.
    int64_t reported = 0;
};

struct Outcome {
    bool ok = false;
    long status = 0;  // the reply's, 0 when none came
    int code = 0;
    int internal = 0;
    std::string text;
    std::vector<unsigned char> data;
};

struct Downloader::Core : std::enable_shared_from_this<Downloader::Core> {
    DownloaderHints hints;
    Downloader* owner = nullptr;  // null once the downloader is gone (engine thread)

    std::mutex mutex;             // guards the two below (worker threads finish tasks)
    std::deque<std::shared_ptr<TaskState>> waiting;
    uint32_t running = 0;

    std::vector<std::shared_ptr<TaskState>> live;  // engine thread: created, not yet reported as ended

    void Enqueue(std::shared_ptr<TaskState> state);
    void StartWaiting();
    void Run(const std::shared_ptr<TaskState>& state);
    Outcome Transfer(const std::shared_ptr<TaskState>& state);
    void ReportProgress(const std::shared_ptr<TaskState>& state);
    void ReportEnd(const std::shared_ptr<TaskState>& state, Outcome outcome);
};

void Downloader::Core::Enqueue(std::shared_ptr<TaskState> state) {
    {
        std::lock_guard<std::mutex> lock(mutex);
        waiting.push_back(std::move(state));
    }
    StartWaiting();
}

// Starts tasks until the queue is empty or the limit is reached. With a limit of 6 and eight tasks
// queued, two stay in `waiting`, and each job that ends lets one of them in.
void Downloader::Core::StartWaiting() {
    for (;;) {
        std::shared_ptr<TaskState> next;
        {
            std::lock_guard<std::mutex> lock(mutex);
            // A hint of 0 counts as 1; otherwise no task would ever start.
            const uint32_t limit = hints.countOfMaxProcessingTasks > 0 ? hints.countOfMaxProcessingTasks : 1;
            if (waiting.empty() || running >= limit) return;
            next = std::move(waiting.front());
            waiting.pop_front();
            // The slot is taken under the same lock as the check, so two threads cannot both take
            // the last one.
            ++running;
        }
        std::shared_ptr<Core> self = shared_from_this();
        auto job = [self, next] {
            self->Run(next);
            {
                std::lock_guard<std::mutex> lock(self->mutex);
                --self->running;
            }
            // Called after the lock above is released, because StartWaiting locks the same mutex
            // and std::mutex is not recursive.
            self->StartWaiting();
        };
        if (InlineTransfers()) {
            job();
        } else {
            SharedTransferPool().Submit(std::move(job));
        }
    }
}

// Does the blocking part and calls no user callback; the result travels back as an Outcome. A file
// task writes to the temporary path and renames it only after everything else succeeded, so a
// failed transfer leaves the file at storagePath as it was.
Outcome Downloader::Core::Transfer(const std::shared_ptr<TaskState>& state) {
    const DownloadTask& task = *state->task;
    Outcome out;
    TransferRequest request;
    request.url = task.requestURL;
    // With the default hints both time-outs are 45000 ms; a connect hint of 10 gives 10000 ms to
    // connect and 45000 ms to read.
    const uint32_t connect = hints.connectTimeoutInSeconds > 0 ? hints.connectTimeoutInSeconds : hints.timeoutInSeconds;
    request.connectTimeoutMs = static_cast<int>(connect * 1000);
    request.readTimeoutMs = static_cast<int>(hints.timeoutInSeconds * 1000);

    FILE* file = nullptr;
    std::string tempPath;
    if (!task.isDataTask()) {
        tempPath = task.storagePath + hints.tempFileNameSuffix;
        // The error code keeps create_directories from throwing; a folder that could not be made
        // shows up as the failure of fopen.
        std::error_code ec;
        const std::filesystem::path parent = std::filesystem::path(task.storagePath).parent_path();
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
        file = ::fopen(tempPath.c_str(), "wb");
        if (!file) {
            out.code = Downloader::kErrorFile;
            out.internal = errno;
            out.text = "cannot create " + tempPath + ": " + ::strerror(errno);
            return out;
        }
    }

    long badStatus = 0;
    int writeError = 0;
    BodySink sink;
    sink.onResponse = [&](long status, int64_t length) {
        out.status = status;
        // Refuses the body of a reply such as 404. The status is kept apart in badStatus so that
        // the end is reported as kErrorStatus and not as a network error.
        if (status < 200 || status > 299) {
            badStatus = status;
            return false;
        }
        state->expected = length > 0 ? length : 0;
        return true;
    };
    sink.onData = [&](const char* data, size_t length) {
        if (file) {
            if (::fwrite(data, 1, length, file) != length) {
                // errno may be 0 after a short write; EIO keeps writeError non-zero, since 0 means
                // "no error" below.
                writeError = errno ? errno : EIO;
                return false;
            }
        } else {
            out.data.insert(out.data.end(), data, data + length);
        }
        state->received += static_cast<int64_t>(length);
        // At most one progress report waits in the engine queue; it reads the count when it runs.
        if (!state->progressQueued.exchange(true)) {
            std::shared_ptr<Core> self = shared_from_this();
            Post([self, state] { self->ReportProgress(state); });
        }
        return true;
    };
    const TransferResult result = CurrentTransport()->Perform(request, &sink, &state->cancel);

    // fclose writes out what is still buffered, so a full disk may show only here. It must come
    // before the rename, and it does not replace an earlier write error.
    if (file && ::fclose(file) != 0 && writeError == 0) writeError = errno ? errno : EIO;
    // The order of the checks picks the cause to report: a cancel, a write error or a refused
    // status can also leave the transfer incomplete, so `completed` is looked at after them.
    if (state->cancel.IsCancelled()) {
        out.code = Downloader::kErrorCancelled;
        out.text = "cancelled";
    } else if (writeError != 0) {
        out.code = Downloader::kErrorFile;
        out.internal = writeError;
        out.text = "cannot write " + tempPath + ": " + ::strerror(writeError);
    } else if (badStatus != 0) {
        out.code = Downloader::kErrorStatus;
        out.internal = static_cast<int>(badStatus);
        out.text = "HTTP status " + std::to_string(badStatus);
    } else if (!result.completed) {
        out.code = Downloader::kErrorNetwork;
        out.text = result.error;
    } else if (!task.isDataTask() && ::rename(tempPath.c_str(), task.storagePath.c_str()) != 0) {
        out.code = Downloader::kErrorFile;
        out.internal = errno;
        out.text = "cannot move " + tempPath + " into place: " + ::strerror(errno);
    } else {
        out.ok = true;
    }
    if (!out.ok && !tempPath.empty()) ::remove(tempPath.c_str());
    return out;
}

void Downloader::Core::Run(const std::shared_ptr<TaskState>& state) {
    if (state->cancel.IsCancelled()) return;  // its report is already on its way
    Outcome outcome = Transfer(state);
    std::shared_ptr<Core> self = shared_from_this();
    // The last bytes, then the end, in this order on the engine thread.
    Post([self, state] { self->ReportProgress(state); });
    Post([self, state, outcome = std::move(outcome)]() mutable { self->ReportEnd(state, std::move(outcome)); });
}

void Downloader::Core::ReportProgress(const std::shared_ptr<TaskState>& state) {
    // Cleared before the count is read: bytes arriving after the read can then queue another
    // report. Cleared afterwards, bytes counted in between could stay unreported until the end.
    state->progressQueued = false;
    if (!owner || state->ended) return;
    const int64_t received = state->received.load();
    // Run posts a last report even if an earlier one already covered all bytes. With 1000 reported
    // and 1500 received the callback gets 500 and 1500; the next report at 1500 stops here.
    if (received == state->reported) return;
    const int64_t delta = received - state->reported;
    state->reported = received;
    // A copy: the callback may destroy the downloader.
    auto callback = owner->onTaskProgress;
    if (callback) callback(*state->task, delta, received, state->expected.load());
}

void Downloader::Core::ReportEnd(const std::shared_ptr<TaskState>& state, Outcome outcome) {
    if (!owner || state->ended) return;
    // Marked and taken out of `live` before the callback, so inside it getTaskCount no longer
    // counts this task and cancelTask returns false for it.
    state->ended = true;
    for (auto it = live.begin(); it != live.end(); ++it) {
        if (*it == state) {
            live.erase(it);
            break;
        }
    }
    RequestRecord record;
    record.source = RequestRecord::Source::Downloader;
    record.method = "GET";
    record.url = state->task->requestURL;
    // Stays 0 for a task ended by cancelTask, even if a reply had begun, because that Outcome is
    // built without a status.
    record.status = outcome.status;
    record.bytes = static_cast<std::size_t>(state->received.load());
    notifyRequestObservers(record);
    // Copies: a callback may destroy the downloader (owners often drop it once their task ended).
    Downloader* d = owner;
    if (!outcome.ok) {
        auto callback = d->onTaskError;
        if (callback) callback(*state->task, outcome.code, outcome.internal, outcome.text);
    } else if (state->task->isDataTask()) {
        auto callback = d->onDataTaskSuccess;
        // The data belongs to this report alone, so the callback may move it out.
        if (callback) callback(*state->task, outcome.data);
    } else {
        auto callback = d->onFileTaskSuccess;
        if (callback) callback(*state->task);
    }
}

Downloader::Downloader() : Downloader(DownloaderHints()) {}

Downloader::Downloader(const DownloaderHints& hints) : _core(std::make_shared<Core>()) {
    _core->hints = hints;
    _core->owner = this;
}

// Does not wait for running transfers. Clearing `owner` first silences reports already posted,
// waiting tasks are dropped, and the cancel tells transfers under way to stop; their jobs keep the
// Core alive until they return.
Downloader::~Downloader() {
    _core->owner = nullptr;
    {
        std::lock_guard<std::mutex> lock(_core->mutex);
        _core->waiting.clear();
    }
    for (const auto& state : _core->live) state->cancel.Cancel();
    _core->live.clear();
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadDataTask(const std::string& srcUrl,
                                                                       const std::string& identifier) {
    return add(std::make_shared<DownloadTask>(srcUrl, std::string(), identifier));
}

std::shared_ptr<const DownloadTask> Downloader::createDownloadFileTask(const std::string& srcUrl,
                                                                       const std::string& storagePath,
                                                                       const std::string& identifier) {
    // An empty path would make this a data task, because isDataTask tests just that.
    if (storagePath.empty()) {
        Warning("Downloader: file task without a storage path\n");
        return nullptr;
    }
    return add(std::make_shared<DownloadTask>(srcUrl, storagePath, identifier));
}

std::shared_ptr<const DownloadTask> Downloader::add(std::shared_ptr<DownloadTask> task) {
    auto state = std::make_shared<TaskState>();
    state->task = task;
    // Entered before a worker can see the task, so its end report finds it in the list.
    _core->live.push_back(state);
    _core->Enqueue(state);
    return task;
}

// Posts the end report itself, because Run returns silently for a task cancelled before its start.
// A transfer already running also posts an end when it stops, and the later of the two finds
// `ended` set. The task stays in `live` until the report runs; a second cancel in that time
// returns false.
bool Downloader::cancelTask(const std::shared_ptr<const DownloadTask>& task) {
    for (const auto& state : _core->live) {
        if (state->task != task || state->cancel.IsCancelled()) continue;
        state->cancel.Cancel();
        Outcome outcome;
        outcome.code = kErrorCancelled;
        outcome.text = "cancelled";
        std::shared_ptr<Core> core = _core;
        std::shared_ptr<TaskState> s = state;
        Post([core, s, outcome = std::move(outcome)]() mutable { core->ReportEnd(s, std::move(outcome)); });
        return true;
    }
    return false;
}

void Downloader::cancelAll() {
    const std::vector<std::shared_ptr<TaskState>> all = _core->live;
    for (const auto& state : all) cancelTask(state->task);
}

int Downloader::getTaskCount() const { return static_cast<int>(_core->live.size()); }

void Downloader::setTransport(std::shared_ptr<HttpTransport> transport) {
    Seams& s = seams();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.transport = std::move(transport);
}

bool Downloader::isInlineTransfers() { return InlineTransfers(); }

void Downloader::setInlineTransfers(bool inlineTransfers) {
    Seams& s = seams();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.inlineTransfers = inlineTransfers;
}

}  // namespace network
}  // namespace engine

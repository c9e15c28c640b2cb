#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace engine {
namespace network {

// A few threads that run queued jobs in order of submission. Threads start with the first job.
// With a size of 0 a job runs inside Submit, on the caller's thread (deterministic tests).
class WorkerPool {
public:
    explicit WorkerPool(size_t threads) : size_(threads) {}
    ~WorkerPool() { Stop(); }
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // False after Stop: the job is dropped.
    bool Submit(std::function<void()> job);
    // Drops jobs that have not started, waits for running ones and ends the threads. Idempotent.
    void Stop();
    // Changes the number of threads for later jobs; only allowed while none has started.
    void Resize(size_t threads);
    size_t Size() const;

private:
    void Run();

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    std::vector<std::thread> threads_;
    size_t size_;
    size_t idle_ = 0;
    bool stopping_ = false;
};

// The process-wide pool for downloads and unpacking: it lives until the process ends, so transfers that
// outlast their downloader finish there without anyone waiting for them.
WorkerPool& SharedTransferPool();

}  // namespace network
}  // namespace engine

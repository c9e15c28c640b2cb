#include "engine/network/WorkerPool.h"

namespace engine {
namespace network {

bool WorkerPool::Submit(std::function<void()> job) {
    {
        std::unique_lock<std::mutex> lock(mutex_);
        if (stopping_) return false;
        if (size_ > 0) {
            jobs_.push_back(std::move(job));
            if (idle_ < jobs_.size() && threads_.size() < size_) {
                threads_.emplace_back([this] { Run(); });
            }
            lock.unlock();
            wake_.notify_one();
            return true;
        }
    }
    job();
    return true;
}

void WorkerPool::Run() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            ++idle_;
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            --idle_;
            if (stopping_) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        job();
    }
}

void WorkerPool::Stop() {
    std::vector<std::thread> threads;
    std::deque<std::function<void()>> dropped;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        dropped.swap(jobs_);
        threads.swap(threads_);
    }
    wake_.notify_all();
    for (std::thread& t : threads) t.join();
}

void WorkerPool::Resize(size_t threads) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (threads_.empty()) size_ = threads;
}

size_t WorkerPool::Size() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return size_;
}

WorkerPool& SharedTransferPool() {
    static WorkerPool* pool = new WorkerPool(32);
    return *pool;
}

}  // namespace network
}  // namespace engine

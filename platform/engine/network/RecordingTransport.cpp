#include "engine/network/RecordingTransport.h"

#include <algorithm>

namespace engine {
namespace network {

void RecordingTransport::Push(const std::string& urlPart, Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    once_.push_back(Rule{urlPart, std::move(answer)});
}

void RecordingTransport::Always(const std::string& urlPart, Answer answer) {
    std::lock_guard<std::mutex> lock(mutex_);
    always_.push_back(Rule{urlPart, std::move(answer)});
}

std::vector<TransferRequest> RecordingTransport::Calls() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_;
}

size_t RecordingTransport::CallCount() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return calls_.size();
}

bool RecordingTransport::WaitForCalls(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return calls_.size() >= n; });
}

void RecordingTransport::Clear() {
    std::lock_guard<std::mutex> lock(mutex_);
    once_.clear();
    always_.clear();
    calls_.clear();
}

void RecordingTransport::SetChunkSize(size_t bytes) {
    std::lock_guard<std::mutex> lock(mutex_);
    chunk_ = std::max<size_t>(1, bytes);
}

RecordingTransport::Answer RecordingTransport::Pick(const std::string& url) {
    for (auto it = once_.begin(); it != once_.end(); ++it) {
        if (url.find(it->urlPart) != std::string::npos) {
            Answer a = std::move(it->answer);
            once_.erase(it);
            return a;
        }
    }
    for (const Rule& r : always_) {
        if (url.find(r.urlPart) != std::string::npos) return r.answer;
    }
    return Failure("no scripted answer");
}

TransferResult RecordingTransport::Perform(const TransferRequest& request, const BodySink* sink, CancelToken* cancel) {
    Answer answer;
    size_t chunk;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        calls_.push_back(request);
        answer = Pick(request.url);
        chunk = chunk_;
    }
    changed_.notify_all();

    TransferResult result;
    if (cancel && cancel->IsCancelled()) {
        result.error = "cancelled";
        return result;
    }
    if (!answer.error.empty()) {
        result.error = answer.error;
        return result;
    }
    result.status = answer.status;
    result.headerLines = answer.headerLines;
    if (!sink) {
        result.completed = true;
        result.body = std::move(answer.body);
        return result;
    }
    if (sink->onResponse && !sink->onResponse(answer.status, static_cast<int64_t>(answer.body.size()))) {
        result.error = "stopped by the receiver";
        return result;
    }
    for (size_t at = 0; at < answer.body.size(); at += chunk) {
        if (cancel && cancel->IsCancelled()) {
            result.error = "cancelled";
            return result;
        }
        const size_t n = std::min(chunk, answer.body.size() - at);
        if (sink->onData && !sink->onData(answer.body.data() + at, n)) {
            result.error = "stopped by the receiver";
            return result;
        }
    }
    result.completed = true;
    return result;
}

}  // namespace network
}  // namespace engine

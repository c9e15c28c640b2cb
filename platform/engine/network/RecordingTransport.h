#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "engine/network/HttpTransport.h"

namespace engine {
namespace network {

// A transport for unit tests: records every request and answers from a script, without a network.
class RecordingTransport : public HttpTransport {
public:
    struct Answer {
        long status = 200;
        std::string body;
        std::vector<std::string> headerLines;
        std::string error;  // not empty: the transfer fails with this text and no status
    };

    static Answer Reply(long status, std::string body) {
        Answer a;
        a.status = status;
        a.body = std::move(body);
        return a;
    }
    static Answer Failure(std::string error) {
        Answer a;
        a.status = 0;
        a.error = std::move(error);
        return a;
    }

    // Answers the first later request whose URL contains urlPart ("" matches any), once. One-shot
    // answers are used in the order they were queued, before any standing answer.
    void Push(const std::string& urlPart, Answer answer);
    // Answers every request whose URL contains urlPart that no one-shot answer took.
    void Always(const std::string& urlPart, Answer answer);

    std::vector<TransferRequest> Calls() const;
    size_t CallCount() const;
    // Waits until at least n requests have been made; false when the time ran out.
    bool WaitForCalls(size_t n, std::chrono::milliseconds timeout) const;
    void Clear();

    // Bodies are streamed to a sink in pieces of this size, so progress reports have steps.
    void SetChunkSize(size_t bytes);

    TransferResult Perform(const TransferRequest& request, const BodySink* sink, CancelToken* cancel) override;

private:
    struct Rule {
        std::string urlPart;
        Answer answer;
    };
    Answer Pick(const std::string& url);

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Rule> once_;
    std::vector<Rule> always_;
    std::vector<TransferRequest> calls_;
    size_t chunk_ = 4096;
};

}  // namespace network
}  // namespace engine

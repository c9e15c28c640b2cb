#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Director.h"
#include "engine/network/HttpClient.h"
#include "engine/network/RecordingTransport.h"
#include "engine/testing/TestKit.h"
#include "util/HttpRequestUtil.h"

namespace httptest {

using engine::network::HttpClient;
using engine::network::RecordingTransport;

// A requester that writes down what reaches it, and when. Like every requester it withdraws its pending
// requests when it goes away.
struct Recorder : HttpRequestUtil::ICallback {
    struct Call {
        std::string body;  // OnGotData
        int error = 0;     // OnHttpRequestError
        std::uint64_t pass = 0;
        bool inPostedStep = false;
    };

    ~Recorder() { HttpRequestUtil::Instance()->RemoveCallback(this); }

    void OnGotData(const std::vector<char>* body) override {
        Call call = Note();
        call.body.assign(body->begin(), body->end());
        calls.push_back(call);
        if (onData) {
            onData();
        }
    }
    void OnHttpRequestError(int code) override {
        Call call = Note();
        call.error = code;
        calls.push_back(call);
    }

    std::vector<std::string> Bodies() const {
        std::vector<std::string> out;
        for (const Call& c : calls) {
            if (c.error == 0) {
                out.push_back(c.body);
            }
        }
        return out;
    }
    std::vector<int> Errors() const {
        std::vector<int> out;
        for (const Call& c : calls) {
            if (c.error != 0) {
                out.push_back(c.error);
            }
        }
        return out;
    }

    std::vector<Call> calls;
    std::function<void()> onData;

private:
    static Call Note() {
        engine::Director* director = engine::Director::getInstance();
        Call call;
        call.pass = director->getTotalFrames();
        call.inPostedStep = director->isEngineThread() && director->getPhase() == engine::Director::Phase::Posted;
        return call;
    }
};

// Passes until the client has no transfer left and nothing is posted (worker threads, real time).
inline bool RunUntilTransfersDone(double timeoutSeconds = 20.0) {
    const int probe = engine::testing::addBusyProbe([] { return HttpClient::getInstance()->getPendingCount() > 0; });
    const bool idle = engine::testing::runUntilIdle(1000000, timeoutSeconds);
    engine::testing::removeBusyProbe(probe);
    return idle;
}

// A fresh engine with the HTTP client on a recording transport; transfers run inside send, so that only
// the engine passes decide when things happen.
class HttpFixture : public ::testing::Test {
protected:
    void SetUp() override {
        m_transport = std::make_shared<RecordingTransport>();
        HttpClient::getInstance()->setTransport(m_transport);
        HttpClient::getInstance()->setWorkerCount(0);
    }
    void TearDown() override { HttpClient::destroyInstance(); }

    static bool RunUntilIdle() { return engine::testing::runUntilIdle(); }
    static bool RunUntilTransfersDone() { return httptest::RunUntilTransfersDone(); }

    engine::testing::EngineScope m_engine;
    std::shared_ptr<RecordingTransport> m_transport;
};

}  // namespace httptest

#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/network/Downloader.h"
#include "engine/network/RecordingTransport.h"
#include "engine/testing/TestKit.h"
#include "util/FileManager.h"

namespace filecachetest {

// A requester that writes down what it hears, one line per report, and may act from inside a report.
class Recorder : public tsly::FileManager::ICallback {
public:
    explicit Recorder(std::string name = "") : m_name(std::move(name)) {}
    ~Recorder() override { tsly::FileManager::getInstance()->RemoveCallback(this); }

    void OnLoadedComplete(const std::string& url) override {
        events.push_back(m_name + "complete " + url);
        if (onComplete) {
            onComplete();
        }
    }
    void OnLoadedProgress(const std::string& url, double received, double expected) override {
        events.push_back(m_name + "progress " + url + " " + std::to_string(static_cast<long>(received)) + "/" +
                         std::to_string(static_cast<long>(expected)));
    }
    void OnLoadedError(const std::string& url, int code, int internalCode, const std::string& text) override {
        events.push_back(m_name + "error " + url + " " + std::to_string(code) + " " + std::to_string(internalCode));
        errorText = text;
        if (onError) {
            onError();
        }
    }

    // Reports other than progress.
    std::vector<std::string> Ends() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            if (e.find("progress ") == std::string::npos) {
                out.push_back(e);
            }
        }
        return out;
    }

    std::vector<std::string> events;
    std::string errorText;
    std::function<void()> onComplete;
    std::function<void()> onError;

private:
    std::string m_name;
};

// Downloads answered from a script, transferred inside the call that starts them; their reports still come on
// the next passes. Lives inside an engine scope.
class InlineDownloads {
public:
    InlineDownloads() : transport(std::make_shared<engine::network::RecordingTransport>()) {
        engine::network::Downloader::setTransport(transport);
        engine::network::Downloader::setInlineTransfers(true);
    }
    ~InlineDownloads() {
        engine::testing::runPasses(3);  // reports still on their way reach nobody
        engine::network::Downloader::setInlineTransfers(false);
        engine::network::Downloader::setTransport(nullptr);
    }
    InlineDownloads(const InlineDownloads&) = delete;
    InlineDownloads& operator=(const InlineDownloads&) = delete;

    std::shared_ptr<engine::network::RecordingTransport> transport;
};

}  // namespace filecachetest

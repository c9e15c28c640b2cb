#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/network/RequestObserver.h"

namespace engine {
namespace testing {

// Records what an observer list tells while it exists. Records may come from any thread.
template <typename Record>
class ObservedRecords {
public:
    std::vector<Record> records() const {
        std::lock_guard<std::mutex> lock(_state->mutex);
        return _state->records;
    }
    void clear() {
        std::lock_guard<std::mutex> lock(_state->mutex);
        _state->records.clear();
    }

protected:
    struct State {
        mutable std::mutex mutex;
        std::vector<Record> records;
        void add(const Record& record) {
            std::lock_guard<std::mutex> lock(mutex);
            records.push_back(record);
        }
    };
    std::shared_ptr<State> _state = std::make_shared<State>();
};

// Every request of the HTTP client and the downloader that ended: method, URL, status, size.
class RequestRecorder : public ObservedRecords<network::RequestRecord> {
public:
    RequestRecorder();
    ~RequestRecorder();
    RequestRecorder(const RequestRecorder&) = delete;
    RequestRecorder& operator=(const RequestRecorder&) = delete;
    // The URLs, in the order the requests ended.
    std::vector<std::string> urls() const;

private:
    int _id;
};

// Every sound a channel of the FMOD stand-in started, by the name the app gave (the asset prefix
// "file:///android_asset/" taken off: "sound/get_star.mp3").
class SoundRecorder : public ObservedRecords<std::string> {
public:
    SoundRecorder();
    ~SoundRecorder();
    SoundRecorder(const SoundRecorder&) = delete;
    SoundRecorder& operator=(const SoundRecorder&) = delete;

    static std::string shownName(const std::string& name);

private:
    int _id;
};

}  // namespace testing
}  // namespace engine

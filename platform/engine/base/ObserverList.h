#pragma once

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace engine {

// Watchers of one kind of event (the app's requests, sounds started, web view loads), for the test kit and
// the desktop host. Adding and removing are safe from any thread; `notify` calls the observers in the order
// they were added, outside the lock, so one may add or remove observers while it runs (one removed during
// the round is not called any more).
template <typename Record>
class ObserverList {
public:
    using Observer = std::function<void(const Record& record)>;

    int add(Observer observer) {
        std::lock_guard<std::mutex> lock(_mutex);
        const int id = _nextId++;
        _all[id] = std::make_shared<Observer>(std::move(observer));
        return id;
    }

    void remove(int id) {
        std::lock_guard<std::mutex> lock(_mutex);
        _all.erase(id);
    }

    void notify(const Record& record) const {
        std::vector<std::pair<int, std::shared_ptr<Observer>>> copy;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_all.empty()) return;
            copy.assign(_all.begin(), _all.end());
        }
        for (const auto& entry : copy) {
            {
                std::lock_guard<std::mutex> lock(_mutex);
                if (_all.find(entry.first) == _all.end()) continue;
            }
            if (*entry.second) (*entry.second)(record);
        }
    }

private:
    mutable std::mutex _mutex;
    std::map<int, std::shared_ptr<Observer>> _all;
    int _nextId = 1;
};

}  // namespace engine

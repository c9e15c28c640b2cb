/*
 * Logs each message box and appends it to one process-wide list, which a mutex guards so that
 * boxes can be added, read and cleared from different threads.
 */
#include "engine/ui/media/MessageBox.h"

#include <mutex>

#include "base/Spew.h"

namespace engine {

namespace {
std::mutex& boxMutex() {
    static std::mutex m;
    return m;
}
std::vector<MessageBoxRecord>& boxes() {
    static std::vector<MessageBoxRecord> all;
    return all;
}
}  // namespace

void MessageBox(const std::string& text, const std::string& title) {
    Msg("MessageBox: %s: %s\n", title.c_str(), text.c_str());
    std::lock_guard<std::mutex> lock(boxMutex());
    boxes().push_back({title, text});
}

namespace testing {

std::vector<MessageBoxRecord> messageBoxes() {
    std::lock_guard<std::mutex> lock(boxMutex());
    // The copy is made while the lock is held, so callers can iterate it freely.
    return boxes();
}

void clearMessageBoxes() {
    std::lock_guard<std::mutex> lock(boxMutex());
    boxes().clear();
}

}  // namespace testing
}  // namespace engine

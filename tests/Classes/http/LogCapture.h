/*
 * Swaps the spew hook for one that appends to a shared string while the object lives; the text and
 * its mutex are static because a plain function pointer carries no object with it.
 */
#pragma once

#include <mutex>
#include <string>

#include "base/Spew.h"

namespace httptest {

// Collects everything logged while it lives (any thread), then puts the previous hook back.
class LogCapture {
public:
    LogCapture() : m_old(GetSpewOutputFunc()) {
        std::lock_guard<std::mutex> lock(Mutex());
        // Emptied before the hook goes in, so a capture starts with nothing from an earlier one.
        Text().clear();
        SpewOutputFunc(&Hook);
    }
    ~LogCapture() { SpewOutputFunc(m_old); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::string Log() const {
        std::lock_guard<std::mutex> lock(Mutex());
        return Text();
    }
    bool Contains(const std::string& part) const { return Log().find(part) != std::string::npos; }

private:
    static std::mutex& Mutex() {
        static std::mutex mutex;
        return mutex;
    }
    static std::string& Text() {
        static std::string text;
        return text;
    }
    static SpewRetval_t Hook(SpewType_t, const char* message) {
        std::lock_guard<std::mutex> lock(Mutex());
        Text() += message;
        return SPEW_CONTINUE;
    }

    SpewOutputFunc_t m_old;
};

}  // namespace httptest

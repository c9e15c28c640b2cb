#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "base/Spew.h"

namespace testsupport {

// Collects every spewed text while it lives (from any thread) and then puts the previous hook back.
class SpewCapture {
public:
    struct Entry {
        SpewType_t type;
        std::string text;
    };

    SpewCapture() : m_previous(GetSpewOutputFunc()) {
        {
            std::lock_guard<std::mutex> lock(InstanceMutex());
            Instance() = this;
        }
        SpewOutputFunc(&Hook);
    }
    ~SpewCapture() {
        SpewOutputFunc(m_previous);
        // A thread may be inside the hook right now: it finishes before the capture goes.
        std::lock_guard<std::mutex> lock(InstanceMutex());
        Instance() = nullptr;
    }
    SpewCapture(const SpewCapture&) = delete;
    SpewCapture& operator=(const SpewCapture&) = delete;

    std::vector<Entry> Entries() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_entries;
    }
    // The texts of one type, in order.
    std::vector<std::string> Texts(SpewType_t type) const {
        std::vector<std::string> out;
        for (const Entry& e : Entries()) {
            if (e.type == type) {
                out.push_back(e.text);
            }
        }
        return out;
    }
    void Clear() {
        std::lock_guard<std::mutex> lock(m_mutex);
        m_entries.clear();
    }

private:
    static SpewCapture*& Instance() {
        static SpewCapture* s_pInstance = nullptr;
        return s_pInstance;
    }
    static std::mutex& InstanceMutex() {
        static std::mutex s_mutex;
        return s_mutex;
    }
    static SpewRetval_t Hook(SpewType_t type, const char* text) {
        std::lock_guard<std::mutex> instanceLock(InstanceMutex());
        if (SpewCapture* self = Instance()) {
            std::lock_guard<std::mutex> lock(self->m_mutex);
            self->m_entries.push_back({type, text});
        }
        return SPEW_CONTINUE;
    }

    SpewOutputFunc_t m_previous;
    mutable std::mutex m_mutex;
    std::vector<Entry> m_entries;
};

}  // namespace testsupport

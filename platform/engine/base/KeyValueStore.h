#pragma once

#include <mutex>
#include <string>

#include "engine/base/Value.h"

namespace engine {

// The app's small settings, kept in "keyvalues.xml" of the writable folder (the value-map form). Keys are
// opaque bytes: "/", "?", ":" and UTF-8 are all fine. Every change is written at once, atomically, so a crash
// loses nothing and never leaves a half-written file; `flush` retries a write that failed. The store follows
// the writable folder: after it changes, the next call reads the file of the new folder. Any thread.
class KeyValueStore {
public:
    static KeyValueStore* getInstance();
    static constexpr const char* kFileName = "keyvalues.xml";

    bool getBoolForKey(const std::string& key, bool defaultValue = false);
    int getIntegerForKey(const std::string& key, int defaultValue = 0);
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f);
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0);
    std::string getStringForKey(const std::string& key, const std::string& defaultValue = std::string());
    bool hasKey(const std::string& key);

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    void setFloatForKey(const std::string& key, float value);
    void setDoubleForKey(const std::string& key, double value);
    void setStringForKey(const std::string& key, const std::string& value);
    void deleteValueForKey(const std::string& key);

    // True when everything is on disk.
    bool flush();
    std::string getFilePath();
    // Forgets what is in memory; the next call reads the file again.
    void reload();

private:
    KeyValueStore() = default;
    // Under the lock: the map of the current writable folder.
    void ensureLoaded();
    void set(const std::string& key, Value value);
    // The value under key read with `as`, or defaultValue when there is none.
    template <typename T>
    T get(const std::string& key, const T& defaultValue, T (Value::*as)() const);
    bool writeLocked();

    std::mutex _mutex;
    bool _loaded = false;
    bool _dirty = false;
    std::string _path;
    ValueMap _values;
};

}  // namespace engine

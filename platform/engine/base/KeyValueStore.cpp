/*
 * Serves typed settings from a map in memory that mirrors one file. The map is loaded on first
 * use, and a change rewrites the whole file before the setter returns. Apart from reload, the
 * public calls take the lock and then run ensureLoaded, so both must come before _values or _path
 * is used. _dirty means the map holds a change that the file lacks.
 */
#include "engine/base/KeyValueStore.h"

#include "base/Spew.h"
#include "engine/platform/FileUtils.h"

namespace engine {

KeyValueStore* KeyValueStore::getInstance() {
    static KeyValueStore* store = new KeyValueStore();
    return store;
}

void KeyValueStore::ensureLoaded() {
    std::string path = FileUtils::getInstance()->getWritablePath() + kFileName;
    // The path is rebuilt on each call, which is how a changed writable folder is noticed.
    if (_loaded && path == _path) return;
    _path = path;
    // Only this store writes its file, under its lock: temporaries found now are those of a write that a
    // kill interrupted, and would stay for good.
    const int stale = FileUtils::removeStaleTemporaries(path);
    if (stale > 0) Msg("settings: removed %d unfinished writes of %s\n", stale, path.c_str());
    _values = FileUtils::getInstance()->getValueMapFromFile(path);
    _loaded = true;
    _dirty = false;
}

bool KeyValueStore::writeLocked() {
    // A failed write leaves the new values in memory, where getters already see them, and keeps
    // _dirty set so that a later set, delete or flush tries again.
    _dirty = !FileUtils::getInstance()->writeValueMapToFile(_values, _path);
    if (_dirty) Warning("settings could not be written to %s\n", _path.c_str());
    return !_dirty;
}

void KeyValueStore::set(const std::string& key, Value value) {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    auto it = _values.find(key);
    // Storing an equal value costs no write, unless an earlier write failed: if setting 5 could
    // not be saved, setting 5 again retries it.
    if (it != _values.end() && it->second == value && !_dirty) return;
    _values[key] = std::move(value);
    writeLocked();
}

// The default stands in only for a missing key. A value stored as another type goes through the
// conversion that the member pointer names, so reading an int setting as a string calls asString
// on it.
template <typename T>
T KeyValueStore::get(const std::string& key, const T& defaultValue, T (Value::*as)() const) {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    auto it = _values.find(key);
    return it == _values.end() ? defaultValue : (it->second.*as)();
}

bool KeyValueStore::getBoolForKey(const std::string& key, bool defaultValue) {
    return get<bool>(key, defaultValue, &Value::asBool);
}

int KeyValueStore::getIntegerForKey(const std::string& key, int defaultValue) {
    return get<int>(key, defaultValue, &Value::asInt);
}

float KeyValueStore::getFloatForKey(const std::string& key, float defaultValue) {
    return get<float>(key, defaultValue, &Value::asFloat);
}

double KeyValueStore::getDoubleForKey(const std::string& key, double defaultValue) {
    return get<double>(key, defaultValue, &Value::asDouble);
}

std::string KeyValueStore::getStringForKey(const std::string& key, const std::string& defaultValue) {
    return get<std::string>(key, defaultValue, &Value::asString);
}

bool KeyValueStore::hasKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    return _values.count(key) != 0;
}

void KeyValueStore::setBoolForKey(const std::string& key, bool value) { set(key, Value(value)); }
void KeyValueStore::setIntegerForKey(const std::string& key, int value) { set(key, Value(value)); }
void KeyValueStore::setFloatForKey(const std::string& key, float value) { set(key, Value(value)); }
void KeyValueStore::setDoubleForKey(const std::string& key, double value) { set(key, Value(value)); }
void KeyValueStore::setStringForKey(const std::string& key, const std::string& value) { set(key, Value(value)); }

void KeyValueStore::deleteValueForKey(const std::string& key) {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    // Deleting an absent key changes nothing and skips the write, except when an earlier change is
    // still unsaved.
    if (_values.erase(key) == 0 && !_dirty) return;
    writeLocked();
}

bool KeyValueStore::flush() {
    std::lock_guard<std::mutex> lock(_mutex);
    ensureLoaded();
    // With nothing pending this reports success without writing.
    return _dirty ? writeLocked() : true;
}

std::string KeyValueStore::getFilePath() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Needed even though no value is read: _path is empty before the first load and out of date
    // after the folder changes.
    ensureLoaded();
    return _path;
}

void KeyValueStore::reload() {
    std::lock_guard<std::mutex> lock(_mutex);
    // Clearing the flag is what forces the next read, since the path alone would still match.
    _loaded = false;
    _values.clear();
}

}  // namespace engine

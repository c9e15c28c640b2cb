#pragma once

#include <string>

#include "util/CUtlBuffer.h"
#include "util/CUtlMap.h"

// An ordered map of int keys to int values: the player's achievements, a task's parameters and the task
// history. Binary form: int count, then key and value per entry in ascending key order. Text form:
// "key:value|" per entry. Its 16-bit node indices hold at most 65,535 entries; a further insert is refused
// with a warning and what is held stays.
class KeyParamSet {
public:
    typedef CUtlMap<int, int, unsigned short> Map;

    static bool id_LessFunc(const int& a, const int& b) { return a < b; }

    KeyParamSet();
    KeyParamSet(const KeyParamSet& other);
    KeyParamSet& operator=(const KeyParamSet& other);
    virtual ~KeyParamSet();

    // Inserts the entry or replaces the value of the key.
    virtual void InsertParam(int key, int value);
    virtual std::string Encode();
    // Inserts every "key:value" item of the text through InsertParam; entries already held stay unless
    // replaced.
    virtual void Decode(const std::string& text);

    void Serialize(CUtlBuffer& buffer) const;
    // Removes every entry and inserts each one read through InsertParam. A count below 0 or beyond what the
    // body holds is malformed: false, and the set is unchanged.
    bool Deserialize(CUtlBuffer& buffer);

    // The value, or the map's invalid index (65,535) when the key is not held.
    int GetParam(int key) const;
    bool HasParam(int key) const;
    bool RemoveParam(int key);
    void RemoveAll();
    int Count() const { return m_map.Count(); }
    const Map& GetMap() const { return m_map; }

    // Smallest wire size of one entry.
    static constexpr int kEntrySize = 8;

protected:
    // Replaces the whole set without reports.
    void Assign(const KeyParamSet& other);

private:
    Map m_map;
};

/*
 * Keeps int pairs in key order and converts them to and from text and binary. Decode and
 * Deserialize both store through the virtual InsertParam, so a subclass sees each entry that
 * arrives, while copying goes through Assign, which writes to the map directly. Decode merges into
 * what is held; Deserialize replaces it.
 */
#include "player/KeyParamSet.h"

#include "base/Spew.h"
#include "network/BodyRead.h"
#include "vesk/Vesk.h"

KeyParamSet::KeyParamSet() : m_map(id_LessFunc) {}

KeyParamSet::KeyParamSet(const KeyParamSet& other) : m_map(id_LessFunc) { Assign(other); }

KeyParamSet& KeyParamSet::operator=(const KeyParamSet& other) {
    // Without this test, assigning a set to itself would empty it, because Assign clears the
    // target before it walks the source.
    if (this != &other) {
        Assign(other);
    }
    return *this;
}

KeyParamSet::~KeyParamSet() { m_map.Purge(); }

void KeyParamSet::Assign(const KeyParamSet& other) {
    m_map.RemoveAll();
    for (auto i = other.m_map.FirstInorder(); other.m_map.IsValidIndex(i); i = other.m_map.NextInorder(i)) {
        m_map.Insert(other.m_map.Key(i), other.m_map.Element(i));
    }
}

void KeyParamSet::InsertParam(int key, int value) {
    if (!m_map.IsValidIndex(m_map.InsertOrReplace(key, value))) {
        Warning("KeyParamSet: full at %d entries, key %d not inserted\n", m_map.Count(), key);
    }
}

// Keys 7 and 3 with values 20 and 10 give "3:10|7:20|", whichever was inserted first.
std::string KeyParamSet::Encode() {
    std::string text;
    for (auto i = m_map.FirstInorder(); m_map.IsValidIndex(i); i = m_map.NextInorder(i)) {
        text += Vesk::MakeNumberString(m_map.Key(i));
        text += ':';
        text += Vesk::MakeNumberString(m_map.Element(i));
        text += '|';
    }
    return text;
}

void KeyParamSet::Decode(const std::string& text) {
    for (const std::string& item : Vesk::explode("|", text)) {
        if (item.empty()) {
            continue;
        }
        std::vector<std::string> parts = Vesk::explode(":", item);
        // An item without a colon is skipped, and for a repeated key the last value wins:
        // "3:10|7|3:12|" read into an empty set leaves 3 with 12.
        if (parts.size() >= 2) {
            InsertParam(Vesk::atoi(parts[0].c_str()), Vesk::atoi(parts[1].c_str()));
        }
    }
}

void KeyParamSet::Serialize(CUtlBuffer& buffer) const {
    buffer.PutInt(m_map.Count());
    for (auto i = m_map.FirstInorder(); m_map.IsValidIndex(i); i = m_map.NextInorder(i)) {
        buffer.PutInt(m_map.Key(i));
        buffer.PutInt(m_map.Element(i));
    }
}

bool KeyParamSet::Deserialize(CUtlBuffer& buffer) {
    const int count = buffer.GetInt();
    // Checked before RemoveAll, so a rejected count leaves the old entries in place. A count of 5
    // needs 40 bytes.
    if (!network::CountFits(buffer, count, kEntrySize)) {
        return false;
    }
    m_map.RemoveAll();
    for (int n = 0; n < count; ++n) {
        const int key = buffer.GetInt();
        const int value = buffer.GetInt();
        InsertParam(key, value);
    }
    return true;
}

int KeyParamSet::GetParam(int key) const {
    const auto i = m_map.Find(key);
    // A held value of 65,535 looks the same as a missing key here; HasParam tells them apart.
    return m_map.IsValidIndex(i) ? m_map.Element(i) : static_cast<int>(Map::InvalidIndex());
}

bool KeyParamSet::HasParam(int key) const { return m_map.IsValidIndex(m_map.Find(key)); }

bool KeyParamSet::RemoveParam(int key) { return m_map.Remove(key); }

void KeyParamSet::RemoveAll() { m_map.RemoveAll(); }

#pragma once

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "util/CUtlBuffer.h"
#include "util/CUtlVector.h"

namespace player {

// An honour a player wears; expiry in Unix seconds, 0 for never. Wire form: int id, int expiry.
class Title : public NiRefObject {
public:
    Title(int id = 0, int expiry = 0) : m_id(id), m_expiry(expiry) {}

    void Serialize(CUtlBuffer& buffer) const;
    void Deserialize(CUtlBuffer& buffer);

    int GetId() const { return m_id; }
    int GetExpiry() const { return m_expiry; }

    static constexpr int kWireSize = 8;

private:
    int m_id;
    int m_expiry;
};

// The player's titles and the one worn (0 for none).
class TitleManager : public NiRefObject {
public:
    TitleManager() : m_currentTitleId(0) {}

    // Keeps the titles that never expire or expire after the present (server-corrected) time; a dropped
    // current title leaves none worn. A malformed count changes nothing: false.
    bool Deserialize(CUtlBuffer& buffer);
    void Serialize(CUtlBuffer& buffer) const;
    // The first title with that id, or none.
    NiPointer<Title> GetTitle(int id) const;

    int GetCurrentTitleId() const { return m_currentTitleId; }
    int GetTitleCount() const { return m_titles.Count(); }
    NiPointer<Title> GetTitleAt(int index) const { return m_titles[index]; }

private:
    CUtlVector<NiPointer<Title>> m_titles;
    int m_currentTitleId;
};

}  // namespace player

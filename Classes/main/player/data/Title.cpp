/*
 * Reads and writes the player's titles and leaves out the expired ones while reading. The titles
 * kept and the worn id are gathered in locals and stored together at the end, so a rejected count
 * leaves the manager as it was.
 */
#include "player/data/Title.h"

#include <utility>

#include "network/BodyRead.h"
#include "util/TimeUtil.h"

namespace player {

void Title::Serialize(CUtlBuffer& buffer) const {
    buffer.PutInt(m_id);
    buffer.PutInt(m_expiry);
}

void Title::Deserialize(CUtlBuffer& buffer) {
    m_id = buffer.GetInt();
    m_expiry = buffer.GetInt();
}

bool TitleManager::Deserialize(CUtlBuffer& buffer) {
    int current = buffer.GetInt();
    const int n = buffer.GetInt();
    if (!network::CountFits(buffer, n, Title::kWireSize)) {
        return false;
    }
    // The present, not the program's start: a title that expired while the app ran is dropped.
    const long now = TimeUtil::GetUnixTime();
    CUtlVector<NiPointer<Title>> kept;
    for (int i = 0; i < n; ++i) {
        NiPointer<Title> title = new Title();
        title->Deserialize(buffer);
        // The expiry second itself no longer counts: with now at 1000, an expiry of 1000 is
        // dropped and 1001 is kept, while 0 never expires.
        if (title->GetExpiry() == 0 || title->GetExpiry() > now) {
            kept.AddToTail(title);
        } else if (title->GetId() == current) {
            // Clearing the worn id here keeps it from naming a title that is no longer in the
            // list.
            current = 0;
        }
    }
    m_titles = std::move(kept);
    m_currentTitleId = current;
    return true;
}

void TitleManager::Serialize(CUtlBuffer& buffer) const {
    buffer.PutInt(m_currentTitleId);
    buffer.PutInt(m_titles.Count());
    for (const NiPointer<Title>& title : m_titles) {
        title->Serialize(buffer);
    }
}

NiPointer<Title> TitleManager::GetTitle(int id) const {
    for (const NiPointer<Title>& title : m_titles) {
        if (title->GetId() == id) {
            return title;
        }
    }
    return NiPointer<Title>();
}

}  // namespace player

#include "stage/Avatar.h"

#include <utility>

#include "network/BodyRead.h"

namespace {

// A counted list of ints; false, with list unchanged, when the count does not fit the body.
bool ReadIntList(CUtlBuffer& buffer, CUtlVector<int>& list) {
    const int n = buffer.GetInt();
    if (!network::CountFits(buffer, n, 4)) {
        return false;
    }
    CUtlVector<int> read;
    for (int i = 0; i < n; ++i) {
        read.AddToTail(buffer.GetInt());
    }
    list = std::move(read);
    return true;
}

}  // namespace

Avatar::Avatar() : m_avatarId(0), m_values{} {}

Avatar::~Avatar() = default;

void Avatar::SetPos(float /*x*/, float /*y*/) {}

bool Avatar::Deserialize(CUtlBuffer& buffer) {
    const int avatarId = buffer.GetInt();
    CUtlVector<int> armour;
    CUtlVector<int> magic;
    if (!ReadIntList(buffer, armour) || !ReadIntList(buffer, magic)) {
        return false;
    }
    m_avatarId = avatarId;
    m_armourItems = std::move(armour);
    m_magicItems = std::move(magic);
    for (int& value : m_values) {
        value = buffer.GetInt();
    }
    return true;
}

bool PlayerAvatar::Deserialize(CUtlBuffer& buffer) {
    if (!Avatar::Deserialize(buffer)) {
        return false;
    }
    if (GetBodyItemId() == 0) {
        SetBodyItemId(m_service && m_service->GetGender() == 1 ? kDefaultBoyBody : kDefaultGirlBody);
    }
    return true;
}

#pragma once

#include <string>

#include "base/NiRefObject.h"
#include "util/CUtlBuffer.h"
#include "util/CUtlVector.h"

// A role's figure. Here it is the figure's record: avatar id, armour and magic items and four values, the
// fourth being the body item id, and the facing. Engine thread.
class Avatar : public NiRefObject {
public:
    // Smallest wire size: avatar id, two empty counts, four values.
    static constexpr int kMinWireSize = 28;

    Avatar();
    ~Avatar() override;

    // The avatar record; false, with nothing changed, when an item count is below 0 or beyond the body.
    virtual bool Deserialize(CUtlBuffer& buffer);

    int GetAvatarId() const { return m_avatarId; }
    const CUtlVector<int>& GetArmourItems() const { return m_armourItems; }
    const CUtlVector<int>& GetMagicItems() const { return m_magicItems; }
    int GetValue(int index) const { return m_values[index]; }
    int GetBodyItemId() const { return m_values[3]; }
    void SetBodyItemId(int itemId) { m_values[3] = itemId; }
    const std::string& GetFacing() const { return m_facing; }
    void SetFacing(const std::string& facing) { m_facing = facing; }

    // The figure in the scene: placed at (x, y) of the scene view, walking or standing. Nothing is shown
    // here; figures with a body node place and animate it.
    virtual void SetPos(float x, float y);
    virtual void Walk() {}
    virtual void Stand() {}

private:
    int m_avatarId;
    CUtlVector<int> m_armourItems;
    CUtlVector<int> m_magicItems;
    int m_values[4];
    std::string m_facing;
};

// A player's avatar: a record without a body takes the default body of the player's gender.
class PlayerAvatar : public Avatar {
public:
    class IService {
    public:
        virtual int GetGender() = 0;

    protected:
        ~IService() = default;
    };

    static constexpr int kDefaultBoyBody = 10600127;
    static constexpr int kDefaultGirlBody = 10600128;

    explicit PlayerAvatar(IService* service) : m_service(service) {}

    bool Deserialize(CUtlBuffer& buffer) override;

private:
    IService* m_service;
};

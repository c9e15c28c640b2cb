#pragma once

#include "base/NiPointer.h"
#include "network/PacketHandler.h"
#include "player/KeyParamSet.h"
#include "public/network/packet/IPacketListener.h"

class PacketBase;

// The player's achievements (id -> value) and achievement points, kept in step with the game server.
// Engine thread.
class AchievementManager : public IPacketListener {
public:
    // The owner that sends the requests (the player session).
    class IDelegate {
    public:
        virtual void SendPacket(PacketBase& packet) = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr int kSubList = 1;
    static constexpr int kSubChanged = 2;
    static constexpr int kSubPoints = 4;

    explicit AchievementManager(IDelegate* delegate);
    void OnPacketArrived(PacketBase& packet) override;
    virtual ~AchievementManager();

    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    void SendReqList();
    void SendPacket(PacketBase& packet);

    void AddAchievement(int id, int value);
    void RemoveAchievement(int id);
    // 65,535 for an id not held.
    int GetAchievementValue(int id) const;
    int GetPoints() const { return m_points; }
    const KeyParamSet& GetAchievements() const { return m_achievements; }
    const NiPointer<PacketHandler>& GetPacketHandler() const { return m_handler; }

private:
    // The list reply; false, with nothing changed, when it is malformed.
    bool Deserialize(CUtlBuffer& buffer);
    void OnUpdateAchievement(CUtlBuffer& buffer);
    void OnAchievementCompleted(int id, int value);
    void OnUpdatePoints(int points);

    KeyParamSet m_achievements;
    NiPointer<PacketHandler> m_handler;
    int m_points;
    IDelegate* m_delegate;
};

#pragma once

#include "base/NiPointer.h"
#include "network/PacketHandler.h"
#include "player/data/Title.h"
#include "public/network/packet/IPacketListener.h"

class PacketBase;

// The packet side of the titles, owned by the player session. Engine thread.
class TitleManager : public player::TitleManager, public IPacketListener {
public:
    class IService {
    public:
        virtual void SendPacket(PacketBase& packet) = 0;
        // A player's title changed (user id, title id).
        virtual void OnUpdateTitle(int userId, int titleId) = 0;

    protected:
        ~IService() = default;
    };

    static constexpr int kSubPlayerTitle = 1;
    static constexpr int kSubMyTitles = 2;
    static constexpr int kSubWear = 3;

    explicit TitleManager(IService* service);
    ~TitleManager() override;

    void OnPacketArrived(PacketBase& packet) override;

    void SendGetMyTitleList();
    void SendSetCurrentTitle(int id);
    void SendPacket(PacketBase& packet);
    const NiPointer<PacketHandler>& GetPacketHandler() const { return m_handler; }

private:
    void OnUpdateTitle(int userId, int titleId);

    NiPointer<PacketHandler> m_handler;
    IService* m_service;
};

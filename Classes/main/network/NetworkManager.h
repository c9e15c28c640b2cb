#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "game/FrameUpdater.h"
#include "network/IConnectionListener.h"
#include "network/PacketHandler.h"
#include "network/PacketHandlerManager.h"
#include "public/network/packet/IPacketListener.h"
#include "public/network/packet/PacketBase.h"
#include "util/CUtlVector.h"

namespace network {

// The session over the connection "def": connects, hands received packets from the socket thread to the
// engine thread through a locked queue drained every 0.05 s, keeps the session token that lets a dropped
// connection resume, reacts to the server's kick, and reports connection and disconnection to its owner.
//
// Threads: the transport's callbacks (OnConnected, OnDisconnected, OnPacketArrived) may come on any thread;
// they record what happened at once and post the owner's part to the engine thread. Everything else is
// engine-thread only. Lock order: the updater's lock, then the connection's, then the queue's.
class NetworkManager : public NiRefObject, public IConnectionListener, public IPacketListener {
public:
    class IDelegate {
    public:
        virtual void OnConnected() = 0;
        virtual void OnDisconnected(int code) = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kConnectionName = "def";
    static constexpr float kDrainInterval = 0.05f;
    static constexpr int kMaxTokenLength = 64;
    // Disconnection code of a kick through the session channel.
    static constexpr int kCodeKicked = -4;

    explicit NetworkManager(IDelegate* delegate);
    ~NetworkManager() override;
    // Released from inside its own drain or notice (an owner that ends in a packet handler or on a
    // disconnection), the manager stays until that callback has returned.
    void DeleteThis() override;
    // Sends on "def" whether connected or not.
    virtual void SendPacket(PacketBase& packet);
    // The handler list of the connection, for owners that register several handlers at once.
    PacketHandlerManager& GetPacketHandlerManager() { return m_handlers; }
    virtual void AddPacketHandler(NiPointer<PacketHandler> handler);
    virtual void RemovePacketHandler(NiPointer<PacketHandler> handler);
    void OnDisconnected(int code) override;
    void OnPacketArrived(PacketBase& packet) override;
    void OnConnected() override;

    void StartConnecting(const std::string& host, int port);
    // The drain, called by the updater.
    void Update(float dt);
    // Closes, detaches and removes "def", without telling the owner.
    void ForceClose();
    // Forgets the pending disconnection and the session token; host and port stay for Reconnect.
    void Reset();
    // With a stored token: a fresh "def" to the last address, to resume the session.
    void Reconnect();

    bool IsConnected() const { return m_connected.load(); }
    // From StartConnecting or Reconnect until that connection is made or fails, or the owner closes or
    // resets the manager.
    bool IsConnecting() const { return m_connecting.load(); }
    // 0 when no disconnection is pending. A new connection begins with none: the code of the one before is
    // no longer pending.
    int GetDisconnectCode() const { return m_disconnectCode.load(); }
    const std::string& GetSessionToken() const { return m_sessionToken; }
    const std::string& GetHost() const { return m_host; }
    int GetPort() const { return m_port; }

private:
    // Lets posted notices find out whether the manager still exists; engine thread.
    struct Life {
        NetworkManager* manager;
    };

    void Attach();
    // Detaches this manager's listeners from "def" (those of the connection only, or both).
    bool DetachFromConnection(bool packetsToo);
    void CloseConnection();
    // A new connection (or none) begins: queued packets and notices of the old one are dropped.
    void NewEpoch();
    void ClearQueue();
    // Around the manager's own callbacks: a release meanwhile deletes the manager once they returned.
    void EnterCallback() { ++m_callbackDepth; }
    void LeaveCallback();
    // Handles the connect notice of that epoch once: from its posted call, or from the drain that comes
    // first, so that no packet of a connection is dispatched before its connection was handled.
    void TakeConnectNotice(unsigned epoch);
    void HandleConnected(unsigned epoch);
    void HandleDisconnected(unsigned epoch, int code);
    void Process(PacketBase& packet);

    FrameUpdater<NetworkManager> m_updater;
    std::mutex m_queueLock;
    CUtlVector<NiPointer<PacketBase>> m_queue;
    PacketHandlerManager m_handlers;
    IDelegate* m_delegate;
    std::string m_sessionToken;
    std::string m_host;
    int m_port;
    std::atomic<bool> m_connected;
    std::atomic<bool> m_connecting;
    std::atomic<int> m_disconnectCode;

    // The batch being drained; its memory is kept from drain to drain.
    CUtlVector<NiPointer<PacketBase>> m_draining;
    std::atomic<unsigned> m_epoch;
    // Epoch + 1 of a connect notice not yet handled; 0 for none.
    std::atomic<unsigned> m_connectPending;
    std::shared_ptr<Life> m_life;
    int m_callbackDepth;
    bool m_deletePending;
};

}  // namespace network

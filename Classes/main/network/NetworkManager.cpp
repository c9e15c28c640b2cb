#include "network/NetworkManager.h"

#include <utility>

#include "base/Spew.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "network/Opcodes.h"
#include "network/SocketConnectionImp.h"

namespace network {

namespace {

void PostToEngine(std::function<void()> function) {
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(std::move(function));
}

}  // namespace

NetworkManager::NetworkManager(IDelegate* delegate)
    : m_delegate(delegate),
      m_port(0),
      m_connected(false),
      m_connecting(false),
      m_disconnectCode(0),
      m_epoch(0),
      m_connectPending(0),
      m_life(std::make_shared<Life>(Life{this})),
      m_callbackDepth(0),
      m_deletePending(false) {
    m_updater.SetTarget(this);
    ScheduleFrameUpdater(&m_updater, kDrainInterval);
}

NetworkManager::~NetworkManager() {
    m_updater.Shutdown();
    m_life->manager = nullptr;
    // Only a connection this manager is still attached to is closed: a successor may own "def" by now.
    if (DetachFromConnection(true)) {
        CloseConnection();
    }
    ClearQueue();
}

void NetworkManager::DeleteThis() {
    if (m_deletePending) {
        return;
    }
    if (m_callbackDepth > 0) {
        m_deletePending = true;
        return;
    }
    delete this;
}

void NetworkManager::LeaveCallback() {
    if (--m_callbackDepth == 0 && m_deletePending) {
        // Destroyed on the engine thread once the call chain that released it has returned (the drain runs
        // inside the updater's own tick).
        std::shared_ptr<NetworkManager> doomed(this);
        PostToEngine([doomed] {});
    }
}

void NetworkManager::SendPacket(PacketBase& packet) { ISocketConnection::Instance(kConnectionName)->SendPacket(packet); }

void NetworkManager::AddPacketHandler(NiPointer<PacketHandler> handler) { m_handlers.AddHandler(handler); }

void NetworkManager::RemovePacketHandler(NiPointer<PacketHandler> handler) { m_handlers.RemoveHandler(handler); }

void NetworkManager::StartConnecting(const std::string& host, int port) {
    m_host = host;
    m_port = port;
    NewEpoch();
    m_disconnectCode = 0;
    m_connecting = true;
    Attach();
    ISocketConnection::Instance(kConnectionName)->StartConnecting(host, port);
}

void NetworkManager::ForceClose() {
    m_connected = false;
    m_connecting = false;
    NewEpoch();
    // Detached before the close, so that a notice of the close itself cannot reach this manager.
    DetachFromConnection(true);
    CloseConnection();
    ISocketConnection::RemoveConnection(kConnectionName);
}

void NetworkManager::Reset() {
    m_connected = false;
    m_connecting = false;
    m_disconnectCode = 0;
    m_sessionToken.clear();
    NewEpoch();
}

void NetworkManager::Reconnect() {
    if (m_sessionToken.empty()) {
        return;
    }
    if (ISocketConnection::RemoveConnection(kConnectionName)) {
        NewEpoch();
        m_disconnectCode = 0;
        m_connecting = true;
        Attach();
        ISocketConnection::Instance(kConnectionName)->StartConnecting(m_host, m_port);
    }
}

void NetworkManager::Attach() {
    ISocketConnection* connection = ISocketConnection::Instance(kConnectionName);
    connection->Init(this);
    connection->SetConnectionListener(this);
}

bool NetworkManager::DetachFromConnection(bool packetsToo) {
    std::shared_ptr<SocketConnectionImp> connection = SocketConnectionImp::Find(kConnectionName);
    return connection && connection->Detach(this, packetsToo ? this : nullptr);
}

void NetworkManager::CloseConnection() {
    if (std::shared_ptr<SocketConnectionImp> connection = SocketConnectionImp::Find(kConnectionName)) {
        connection->Close();
    }
}

void NetworkManager::NewEpoch() {
    ++m_epoch;
    ClearQueue();
}

void NetworkManager::ClearQueue() {
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_queue.RemoveAll();
}

void NetworkManager::OnConnected() {
    m_connected = true;
    m_connecting = false;
    const unsigned epoch = m_epoch.load();
    m_connectPending = epoch + 1;
    std::shared_ptr<Life> life = m_life;
    PostToEngine([life, epoch] {
        if (life->manager) {
            life->manager->TakeConnectNotice(epoch);
        }
    });
}

void NetworkManager::TakeConnectNotice(unsigned epoch) {
    unsigned pending = epoch + 1;
    if (m_connectPending.compare_exchange_strong(pending, 0)) {
        HandleConnected(epoch);
    }
}

void NetworkManager::OnDisconnected(int code) {
    m_connected = false;
    m_connecting = false;
    m_disconnectCode = code;
    ClearQueue();
    const unsigned epoch = m_epoch.load();
    std::shared_ptr<Life> life = m_life;
    PostToEngine([life, epoch, code] {
        if (life->manager) {
            life->manager->HandleDisconnected(epoch, code);
        }
    });
}

void NetworkManager::HandleConnected(unsigned epoch) {
    // A notice of a connection that the owner has closed or replaced since.
    if (epoch != m_epoch.load()) {
        return;
    }
    if (!m_sessionToken.empty()) {
        // The session resumes where it was; the owner is not told.
        PacketBase resume(opcode::kSession, opcode::kSessionToken);
        resume.GetBody().PutUTF(m_sessionToken);
        SendPacket(resume);
        m_sessionToken.clear();
        return;
    }
    if (m_delegate) {
        EnterCallback();
        m_delegate->OnConnected();
        LeaveCallback();
    }
}

void NetworkManager::HandleDisconnected(unsigned epoch, int code) {
    if (epoch != m_epoch.load()) {
        return;
    }
    DetachFromConnection(false);
    CloseConnection();
    if (m_delegate) {
        EnterCallback();
        m_delegate->OnDisconnected(code);
        LeaveCallback();
    }
}

void NetworkManager::OnPacketArrived(PacketBase& packet) {
    const CUtlBuffer& body = packet.GetBody();
    NiPointer<PacketBase> copy = new PacketBase(packet.GetOpcode(), packet.GetSubCmd());
    copy->GetBody().Put(body.Base(), body.TellPut());
    std::lock_guard<std::mutex> lock(m_queueLock);
    m_queue.AddToTail(std::move(copy));
}

void NetworkManager::Update(float /*dt*/) {
    EnterCallback();
    const unsigned epoch = m_epoch.load();
    // The server's first packets (a fresh session token) may be queued before the posted connect notice
    // runs: the connection is handled first, so that a stored token resumes before a new one replaces it.
    TakeConnectNotice(epoch);
    {
        std::lock_guard<std::mutex> lock(m_queueLock);
        for (NiPointer<PacketBase>& packet : m_queue) {
            m_draining.AddToTail(std::move(packet));
        }
        m_queue.RemoveAll();
    }
    for (int i = 0; i < m_draining.Count(); ++i) {
        // The owner let the manager go, or closed or replaced the connection: the rest belongs to no one.
        if (m_deletePending || epoch != m_epoch.load()) {
            break;
        }
        NiPointer<PacketBase> packet = std::move(m_draining[i]);
        Process(*packet);
    }
    m_draining.RemoveAll();
    LeaveCallback();
}

void NetworkManager::Process(PacketBase& packet) {
    if (packet.GetOpcode() != opcode::kSession) {
        m_handlers.OnPacketArrived(packet);
        return;
    }
    switch (packet.GetSubCmd()) {
        case opcode::kSessionToken:
            // A token that is too long is refused with a warning, and the old one stays.
            packet.GetBody().GetUTF(m_sessionToken, kMaxTokenLength);
            break;
        case opcode::kSessionKick:
            DetachFromConnection(false);
            CloseConnection();
            m_connected = false;
            m_disconnectCode = kCodeKicked;
            if (m_delegate) {
                m_delegate->OnDisconnected(kCodeKicked);
            }
            break;
        default:
            break;
    }
}

}  // namespace network

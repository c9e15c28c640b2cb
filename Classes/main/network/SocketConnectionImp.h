#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "network/ISocketConnection.h"
#include "util/CUtlBuffer.h"

// A connection of the registry, speaking to the Java socket class under its name. The natives run in the
// socket class's threads while the engine thread attaches and detaches listeners, so the listeners are
// handed over under the connection's lock. Listeners are called outside that lock, over a copy taken for
// each notice, so a listener may attach or detach (itself included) from inside its own notice. A detach
// from another thread waits for a delivery in progress to end, so a detached listener is never called
// after the detach returns.
class SocketConnectionImp : public ISocketConnection {
public:
    explicit SocketConnectionImp(const std::string& name);

    void Init(IPacketListener* listener) override;
    void SetConnectionListener(IConnectionListener* listener) override;
    void StartConnecting(const std::string& host, int port) override;
    void SendPacket(PacketBase& packet) override;
    void Close() override;
    virtual ~SocketConnectionImp();
    // Asks the socket class to read; it reads by itself, so nothing calls this.
    virtual void Recv();

    const std::string& GetName() const { return m_name; }

    // Clears each listener that is still the given one (a listener that took over meanwhile stays).
    // Returns true when either was attached.
    bool Detach(IConnectionListener* connectionListener, IPacketListener* packetListener);

    // The deliveries of the natives.
    void OnConnect();
    void OnDisconnect(int code);
    void OnDataArrived(const uint8_t* data, int length);
    void OnPacketArrived(uint32_t opcode, uint32_t subCmd, const uint8_t* body, int length);

    // The registry entry of that name, held for the caller (so a removal meanwhile cannot free it under
    // the caller), or null. Any thread.
    static std::shared_ptr<SocketConnectionImp> Find(const std::string& name);
    // The same, creating an idle connection when there is none.
    static std::shared_ptr<SocketConnectionImp> Acquire(const std::string& name);

private:
    // Growth step of the stream buffer.
    static constexpr int kStreamGrowSize = 4;

    IConnectionListener* ConnectionListener();
    void Deliver(PacketBase& packet);

    // Held while listeners are called: deliveries keep their order, a detach or hand-over from another
    // thread waits for them, and one from inside the notice (the same thread) goes through.
    std::recursive_mutex m_delivery;
    // Guards the listener pointers and the stream; never held while a listener runs.
    std::mutex m_lock;
    IConnectionListener* m_connectionListener;
    IPacketListener* m_packetListener;
    const std::string m_name;
    // Received bytes not yet cut into packets; used by the data native only, under the lock.
    CUtlBuffer m_stream;
};

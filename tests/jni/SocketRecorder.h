/*
 * Records what one named socket connection reports, so that tests can wait for it and compare it.
 * The constructor registers the object as both packet and connection listener, and the destructor
 * takes it off again. Each callback becomes an event added under a mutex on the calling thread,
 * and the readers get copies or wait on the condition variable.
 */
#pragma once

#include <jni.h>

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "java/jni/JniBridge.h"
#include "network/IConnectionListener.h"
#include "network/ISocketConnection.h"
#include "public/network/packet/IPacketListener.h"
#include "public/network/packet/PacketBase.h"

namespace jvmtest {

// Listens to one named connection: what arrives, and on which thread; callable from any thread.
class SocketRecorder : public IPacketListener, public IConnectionListener {
public:
    struct Event {
        std::string what;  // "packet 121000/3", "connected", "disconnected -1"
        std::vector<std::uint8_t> body;
        int bodyPut = 0;
        std::thread::id thread;
        bool javaThread = false;  // the JVM knows the thread (the socket class's threads are its own)
    };

    // Registration happens in the body, when all members are constructed, so a callback that comes
    // at once finds the mutex and the list ready.
    explicit SocketRecorder(std::string name) : m_name(std::move(name)) {
        ISocketConnection* connection = ISocketConnection::Instance(m_name.c_str());
        connection->Init(this);
        connection->SetConnectionListener(this);
    }
    // Both listeners are removed before the connection is dropped and while the members still
    // exist, since callbacks use them.
    ~SocketRecorder() {
        ISocketConnection* connection = ISocketConnection::Instance(m_name.c_str());
        connection->Init(nullptr);
        connection->SetConnectionListener(nullptr);
        ISocketConnection::RemoveConnection(m_name.c_str());
    }
    // The connection holds this object's address, so a copy would not be registered.
    SocketRecorder(const SocketRecorder&) = delete;
    SocketRecorder& operator=(const SocketRecorder&) = delete;

    void OnPacketArrived(PacketBase& packet) override {
        char what[48];
        // The opcode is written in hexadecimal and the sub-command in decimal: 0x121000 and 3 give
        // "packet 121000/3".
        std::snprintf(what, sizeof(what), "packet %X/%u", packet.GetOpcode(), packet.GetSubCmd());
        const CUtlBuffer& body = packet.GetBody();
        const auto* bytes = static_cast<const std::uint8_t*>(body.Base());
        // Copies the bytes written so far, so the event does not depend on the packet after the
        // callback returns.
        Add(what, std::vector<std::uint8_t>(bytes, bytes + body.TellPut()), body.TellPut());
    }
    void OnConnected() override { Add("connected", {}, 0); }
    void OnDisconnected(int code) override { Add("disconnected " + std::to_string(code), {}, 0); }

    std::vector<Event> Events() const {
        std::lock_guard<std::mutex> lock(m_mutex);
        return m_events;
    }
    std::vector<std::string> What() const {
        std::vector<std::string> out;
        for (const Event& e : Events()) out.push_back(e.what);
        return out;
    }
    // Waits until `count` events have arrived; false when the time ran out.
    bool WaitFor(std::size_t count, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const {
        std::unique_lock<std::mutex> lock(m_mutex);
        // Counts all events since construction, not since this call: with two already recorded,
        // WaitFor(2) returns true at once.
        return m_changed.wait_for(lock, timeout, [&] { return m_events.size() >= count; });
    }

private:
    void Add(std::string what, std::vector<std::uint8_t> body, int put) {
        // Add runs on the thread that made the callback, so the thread id and the JVM check
        // describe that thread.
        Event e{std::move(what), std::move(body), put, std::this_thread::get_id(), IsJavaThread()};
        std::lock_guard<std::mutex> lock(m_mutex);
        m_events.push_back(std::move(e));
        m_changed.notify_all();
    }
    // GetEnv only asks and attaches nothing, so a native thread unknown to the JVM stays unknown
    // and gives false.
    static bool IsJavaThread() {
        JNIEnv* env = nullptr;
        JavaVM* vm = java::jni::Vm();
        return vm && vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) == JNI_OK;
    }

    const std::string m_name;
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::vector<Event> m_events;
};

}  // namespace jvmtest

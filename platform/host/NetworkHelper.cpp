/*
 * Carries named TCP connections between the core's Java-style calls and the natives that report
 * back to it. The calls find a connection by name in a shared, mutex-guarded registry, while
 * events from TcpConnection come back through the callbacks built in connect. Connect and
 * disconnect notices are posted to the engine thread; data goes straight to the core once the
 * connect notice has been delivered. A name can be reused, so each callback also carries the id of
 * its connect and drops its event when the registry holds another id or none.
 */
#include "host/NetworkHelper.h"

#include <map>
#include <memory>
#include <mutex>

#include "base/Spew.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "host/TcpConnection.h"
#include "java/JavaCalls.h"

namespace host {

namespace {

struct Entry {
    std::shared_ptr<TcpConnection> connection;
    // Tells successive connections under one name apart. If "a" is connected as 1 and then again
    // as 2, a late event of 1 no longer matches and is ignored.
    std::uint64_t id = 0;
    bool closed = false;  // ended; its disconnect notice is on its way
};

struct State {
    std::mutex mutex;
    std::map<std::string, Entry> connections;
    std::uint64_t lastId = 0;
    // In milliseconds; read once per connect, so a change affects later connects only.
    int connectTimeoutMs = 10000;
};

State& state() {
    static State s;
    return s;
}

// Takes the registry mutex itself, so it must not be called with that mutex held. The result can
// be outdated as soon as it returns, which is why callbacks ask again at each later stage.
bool IsCurrent(const std::string& name, std::uint64_t id) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.connections.find(name);
    return it != s.connections.end() && it->second.id == id;
}

void PostToEngine(std::function<void()> fn) {
    engine::Director::getInstance()->getScheduler()->performFunctionInEngineThread(std::move(fn));
}

void CallNative(const char* method, const char* signature, const java::JavaArgs& args) {
    java::JavaNatives::getInstance().call(NetworkHelper::kClassName, method, signature, args);
}

// Takes the connection out of the registry; the caller ends it outside the lock.
std::shared_ptr<TcpConnection> Forget(const std::string& name) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    auto it = s.connections.find(name);
    if (it == s.connections.end()) return nullptr;
    // Moved out before the erase, so the connection outlives its entry and the caller can still
    // close it.
    std::shared_ptr<TcpConnection> c = std::move(it->second.connection);
    s.connections.erase(it);
    return c;
}

}  // namespace

// Binds the methods to their Java signatures. Unregister has to repeat the same name and signature
// pairs, so change both together.
void NetworkHelper::Register() {
    java::JavaCalls& calls = java::JavaCalls::getInstance();
    calls.addFunction(kClassName, "connect", "(Ljava/lang/String;Ljava/lang/String;I)V", &NetworkHelper::connect);
    calls.addFunction(kClassName, "sendPacket", "(Ljava/lang/String;II[B)V", &NetworkHelper::sendPacket);
    calls.addFunction(kClassName, "close", "(Ljava/lang/String;)V", &NetworkHelper::close);
    calls.addFunction(kClassName, "remove", "(Ljava/lang/String;)V", &NetworkHelper::remove);
    calls.addFunction(kClassName, "recv", "(Ljava/lang/String;)V", &NetworkHelper::recv);
}

void NetworkHelper::Unregister() {
    java::JavaCalls& calls = java::JavaCalls::getInstance();
    calls.remove(kClassName, "connect", "(Ljava/lang/String;Ljava/lang/String;I)V");
    calls.remove(kClassName, "sendPacket", "(Ljava/lang/String;II[B)V");
    calls.remove(kClassName, "close", "(Ljava/lang/String;)V");
    calls.remove(kClassName, "remove", "(Ljava/lang/String;)V");
    calls.remove(kClassName, "recv", "(Ljava/lang/String;)V");
}

// Starts a connection and returns without waiting for the outcome, which arrives as a connect or
// disconnect notice. The callbacks capture the name and id by value, so they depend on neither
// this call's locals nor a registry entry that may already be gone.
void NetworkHelper::connect(const std::string& name, const std::string& host, std::int32_t port) {
    State& s = state();
    std::uint64_t id;
    int timeoutMs;
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        id = ++s.lastId;
        timeoutMs = s.connectTimeoutMs;
    }
    Msg("NetworkHelper connect %s to %s:%d\n", name.c_str(), host.c_str(), port);

    // The core hears of a connection before any of its data: bytes that come while the connect notice is
    // on its way to the engine thread are held, and handed over right after the notice, in order.
    struct Gate {
        std::mutex mutex;
        bool open = false;
        java::ByteArray held;
    };
    auto gate = std::make_shared<Gate>();
    TcpConnection::Events events;
    events.onConnected = [name, id, gate] {
        PostToEngine([name, id, gate] {
            // The name may have been removed or reconnected while this function waited in the
            // engine queue; the core must not then hear of the older connection.
            if (!IsCurrent(name, id)) return;
            CallNative("nativeOnConnect", "(Ljava/lang/String;)V", java::makeArgs(name));
            std::lock_guard<std::mutex> lock(gate->mutex);
            // Opened while the lock is held, so a data event that arrives now waits until the held
            // bytes are delivered.
            gate->open = true;
            // Asked again because the core may have removed or reconnected the name from inside
            // the connect notice.
            if (!gate->held.empty() && IsCurrent(name, id)) {
                CallNative("nativeOnDataArrived", "(Ljava/lang/String;[B)V", java::makeArgs(name, std::move(gate->held)));
            }
            gate->held.clear();
        });
    };
    events.onData = [name, id, gate](const std::uint8_t* data, size_t length) {
        if (!IsCurrent(name, id)) return;
        const auto* bytes = reinterpret_cast<const std::int8_t*>(data);
        // Held across the delivery, so that later bytes cannot overtake held ones.
        std::lock_guard<std::mutex> lock(gate->mutex);
        if (!gate->open) {
            gate->held.insert(gate->held.end(), bytes, bytes + length);
            return;
        }
        // Runs on the thread that raised the event, without a trip through the engine queue.
        CallNative("nativeOnDataArrived", "(Ljava/lang/String;[B)V",
                   java::makeArgs(name, java::ByteArray(bytes, bytes + length)));
    };
    events.onClosed = [name, id](int reason) {
        {
            State& st = state();
            std::lock_guard<std::mutex> lock(st.mutex);
            auto it = st.connections.find(name);
            // After remove, Shutdown or a reconnect there is no matching entry, and the end of the
            // connection passes without a notice.
            if (it == st.connections.end() || it->second.id != id) return;
            // From here until the notice is delivered the entry still exists, but sendPacket
            // treats it as having no open connection.
            it->second.closed = true;
        }
        const int code = reason == TcpConnection::kClosedOnRequest ? kCodeClosed : kCodeLost;
        PostToEngine([name, id, code] {
            {
                State& st = state();
                std::lock_guard<std::mutex> lock(st.mutex);
                auto it = st.connections.find(name);
                // Checked a second time, as a connect under the same name may have replaced the
                // entry since this was posted; erasing by name alone would drop the new
                // connection.
                if (it == st.connections.end() || it->second.id != id) return;
                // Erased before the native is called, so the core can connect again under this
                // name from within the disconnect notice.
                st.connections.erase(it);
            }
            Msg("NetworkHelper %s disconnected, code %d\n", name.c_str(), code);
            CallNative("nativeOnDisconnect", "(Ljava/lang/String;I)V", java::makeArgs(name, code));
        });
    };

    // A new connect under a name in use replaces the old connection, which ends without a notice.
    std::shared_ptr<TcpConnection> old = Forget(name);
    if (old) old->Close();
    {
        std::lock_guard<std::mutex> lock(s.mutex);
        Entry& e = s.connections[name];
        e.id = id;
        e.closed = false;
        // Started under the lock, so its first event finds the entry in place.
        e.connection = TcpConnection::Start(host, port, timeoutMs, std::move(events));
    }
}

// Frames the body with its opcode and subcommand and hands it to the connection. Failures are only
// logged: the core gets no result from this call.
void NetworkHelper::sendPacket(const std::string& name, std::int32_t opcode, std::int32_t subCommand,
                               const java::ByteArray& body) {
    std::vector<std::uint8_t> frame;
    if (!FramePacket(static_cast<std::uint32_t>(opcode), static_cast<std::uint32_t>(subCommand),
                     reinterpret_cast<const std::uint8_t*>(body.data()), body.size(), frame)) {
        Warning("NetworkHelper sendPacket %s: body of %zu bytes does not fit the header, opcode %X dropped\n",
                name.c_str(), body.size(), static_cast<unsigned>(opcode));
        return;
    }
    std::shared_ptr<TcpConnection> c;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = s.connections.find(name);
        // Copying the shared pointer keeps the connection alive after the lock is released, even
        // if another thread removes the name before Send runs.
        if (it != s.connections.end() && !it->second.closed) c = it->second.connection;
    }
    if (!c || !c->Send(std::move(frame))) {
        Warning("NetworkHelper sendPacket %s: no open connection, opcode %X dropped\n", name.c_str(),
                static_cast<unsigned>(opcode));
    }
}

// Leaves the entry in the registry, so onClosed still finds it and the core gets its disconnect
// notice. That notice erases the entry.
void NetworkHelper::close(const std::string& name) {
    std::shared_ptr<TcpConnection> c;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        auto it = s.connections.find(name);
        if (it != s.connections.end()) c = it->second.connection;
    }
    if (c) c->Close();
}

// Takes the entry out before closing, so onClosed finds nothing and, unlike close, no disconnect
// notice follows.
void NetworkHelper::remove(const std::string& name) {
    std::shared_ptr<TcpConnection> c = Forget(name);
    if (c) c->Close();
}

// Does nothing, as arriving bytes are pushed to the core by onData; it is registered so that the
// core's call finds a function.
void NetworkHelper::recv(const std::string& /*name*/) {}

void NetworkHelper::SetConnectTimeout(std::chrono::milliseconds timeout) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.connectTimeoutMs = static_cast<int>(timeout.count());
}

// Stays true after close until the disconnect notice has run on the engine thread.
bool NetworkHelper::HasConnection(const std::string& name) {
    State& s = state();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.connections.count(name) != 0;
}

// Closes every connection and returns what the wait for the connection threads reports. The
// registry is emptied first, so pending callbacks no longer match an entry and no disconnect
// notices go out.
bool NetworkHelper::Shutdown(std::chrono::milliseconds timeout) {
    std::map<std::string, Entry> all;
    {
        State& s = state();
        std::lock_guard<std::mutex> lock(s.mutex);
        all.swap(s.connections);
    }
    // Runs without the registry lock, which onClosed needs on its way through.
    for (auto& e : all) {
        if (e.second.connection) e.second.connection->Close();
    }
    // Drops this function's references before the wait begins.
    all.clear();
    return TcpConnection::WaitForAllThreads(timeout);
}

}  // namespace host

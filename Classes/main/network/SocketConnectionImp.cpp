/*
 * Ties named connections to the Java socket class. Outgoing calls carry the connection's name to
 * Java, and the natives at the end of the code bring Java's answers back, using the name to find
 * the object in a process-wide registry. Raw bytes gather in a stream and are cut into packets,
 * while packets that arrive already split skip the stream; both end in Deliver. Where a method
 * needs both of a connection's locks it takes m_delivery first and m_lock second, and new code has
 * to keep that order or two threads can block each other.
 */
#include "network/SocketConnectionImp.h"

#include <climits>
#include <utility>

#include "base/NiPointer.h"
#include "java/JavaCalls.h"
#include "network/IConnectionListener.h"
#include "network/NetworkHelperNatives.h"
#include "public/network/packet/IPacketListener.h"
#include "public/network/packet/PacketBase.h"
#include "public/network/packet/PacketStream.h"
#include "util/CUtlMap.h"
#include "vesk/id_LessFunc.h"

namespace {

// JNI descriptors: the arguments given to callWith must match them in order and type.
// kSigSendPacket, for instance, takes the name, two ints and a byte array, and returns nothing.
const char* const kSigConnect = "(Ljava/lang/String;Ljava/lang/String;I)V";
const char* const kSigSendPacket = "(Ljava/lang/String;II[B)V";
const char* const kSigName = "(Ljava/lang/String;)V";

// The process-wide connections by name. Natives look connections up from the socket class's threads while
// the engine thread creates and removes them, hence the lock; entries are shared so that a removal cannot
// free a connection that a native is still using.
class Registry {
public:
    Registry() : m_connections(Vesk::id_LessFunc) {}

    std::shared_ptr<SocketConnectionImp> Find(const std::string& name) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto i = m_connections.Find(name);
        // The shared pointer is copied before the lock guard is destroyed, so a Take in another
        // thread cannot drop the last reference in between.
        return m_connections.IsValidIndex(i) ? m_connections.Element(i) : nullptr;
    }

    // Lookup and insertion happen under one lock, so two threads asking for the same new name get
    // the same object.
    std::shared_ptr<SocketConnectionImp> Acquire(const std::string& name) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto i = m_connections.Find(name);
        if (m_connections.IsValidIndex(i)) {
            return m_connections.Element(i);
        }
        auto connection = std::make_shared<SocketConnectionImp>(name);
        m_connections.Insert(name, connection);
        return connection;
    }

    std::shared_ptr<SocketConnectionImp> Take(const std::string& name) {
        std::lock_guard<std::mutex> lock(m_mutex);
        const auto i = m_connections.Find(name);
        if (!m_connections.IsValidIndex(i)) {
            return nullptr;
        }
        // Moved out before the entry goes, so the connection is not destroyed under the registry
        // lock but when the caller lets go of it.
        std::shared_ptr<SocketConnectionImp> connection = std::move(m_connections.Element(i));
        m_connections.RemoveAt(i);
        return connection;
    }

private:
    // Held for the map work only; no listener and no Java call runs under it.
    std::mutex m_mutex;
    CUtlMap<std::string, std::shared_ptr<SocketConnectionImp>> m_connections;
};

// Never destroyed: the socket class's threads may deliver while the process ends.
Registry& Connections() {
    static Registry* s_registry = new Registry();
    return *s_registry;
}

java::JavaCalls& Java() { return java::JavaCalls::getInstance(); }

}  // namespace

// Makes no Java call: until StartConnecting the connection is just a name, an empty stream and two
// empty listener slots.
SocketConnectionImp::SocketConnectionImp(const std::string& name)
    : m_connectionListener(nullptr), m_packetListener(nullptr), m_name(name), m_stream(kStreamGrowSize, 0, false) {}

SocketConnectionImp::~SocketConnectionImp() = default;

void SocketConnectionImp::Init(IPacketListener* listener) {
    // Waits for a delivery running in another thread, so the previous listener is no longer in use
    // on return. The caller must not hold a lock that a running listener needs, or both wait
    // forever.
    std::lock_guard<std::recursive_mutex> delivery(m_delivery);
    std::lock_guard<std::mutex> lock(m_lock);
    m_packetListener = listener;
}

void SocketConnectionImp::SetConnectionListener(IConnectionListener* listener) {
    std::lock_guard<std::recursive_mutex> delivery(m_delivery);
    std::lock_guard<std::mutex> lock(m_lock);
    m_connectionListener = listener;
}

bool SocketConnectionImp::Detach(IConnectionListener* connectionListener, IPacketListener* packetListener) {
    std::lock_guard<std::recursive_mutex> delivery(m_delivery);
    std::lock_guard<std::mutex> lock(m_lock);
    bool attached = false;
    // The null test matters: a null argument would otherwise equal an empty slot and be reported
    // as attached. With B attached, Detach(A, nullptr) leaves B in place and returns false.
    if (connectionListener && m_connectionListener == connectionListener) {
        m_connectionListener = nullptr;
        attached = true;
    }
    if (packetListener && m_packetListener == packetListener) {
        m_packetListener = nullptr;
        attached = true;
    }
    return attached;
}

void SocketConnectionImp::StartConnecting(const std::string& host, int port) {
    // The socket class answers through the natives, so they must be in place before it starts.
    network::RegisterNetworkHelperNatives();
    Java().callWith(network::kNetworkHelperClass, "connect", kSigConnect, m_name, host, static_cast<int32_t>(port));
}

void SocketConnectionImp::SendPacket(PacketBase& packet) {
    const CUtlBuffer& body = packet.GetBody();
    const int8_t* bytes = reinterpret_cast<const int8_t*>(body.Base());
    // Covers the body from its base to the put position, however far it has been read. The opcode
    // and subcommand travel as separate arguments, not in the array.
    java::ByteArray array(bytes, bytes + body.TellPut());
    Java().callWith(network::kNetworkHelperClass, "sendPacket", kSigSendPacket, m_name,
                    static_cast<int32_t>(packet.GetOpcode()), static_cast<int32_t>(packet.GetSubCmd()),
                    std::move(array));
}

// Only asks Java to close; the listeners stay attached and the registry keeps the entry until
// RemoveConnection.
void SocketConnectionImp::Close() { Java().callWith(network::kNetworkHelperClass, "close", kSigName, m_name); }

void SocketConnectionImp::Recv() { Java().callWith(network::kNetworkHelperClass, "recv", kSigName, m_name); }

// Returns a copy, so m_lock is free again before the notice. The callers hold m_delivery, which
// keeps another thread from detaching the listener while it is being called.
IConnectionListener* SocketConnectionImp::ConnectionListener() {
    std::lock_guard<std::mutex> lock(m_lock);
    return m_connectionListener;
}

// The listener is read afresh for every packet, so one that detached during an earlier packet of the same
// delivery gets no more.
void SocketConnectionImp::Deliver(PacketBase& packet) {
    IPacketListener* listener;
    {
        // The inner scope ends the lock before the call. m_lock is not recursive, so a listener
        // calling Init or Detach from its notice would otherwise block on itself.
        std::lock_guard<std::mutex> lock(m_lock);
        listener = m_packetListener;
    }
    if (listener) {
        listener->OnPacketArrived(packet);
    }
}

void SocketConnectionImp::OnConnect() {
    std::lock_guard<std::recursive_mutex> delivery(m_delivery);
    if (IConnectionListener* listener = ConnectionListener()) {
        listener->OnConnected();
    }
}

void SocketConnectionImp::OnDisconnect(int code) {
    std::lock_guard<std::recursive_mutex> delivery(m_delivery);
    if (IConnectionListener* listener = ConnectionListener()) {
        listener->OnDisconnected(code);
    }
}

namespace {

// Keeps the packets cut from the stream, to be handed on once the stream's lock is let go.
class PacketCollector : public IPacketListener {
public:
    void OnPacketArrived(PacketBase& packet) override {
        const CUtlBuffer& body = packet.GetBody();
        // A full copy is needed because only a reference comes in, and the packet is used after
        // the cut has finished.
        NiPointer<PacketBase> copy = new PacketBase(packet.GetOpcode(), packet.GetSubCmd());
        copy->GetBody().Put(body.Base(), body.TellPut());
        packets.push_back(std::move(copy));
    }
    std::vector<NiPointer<PacketBase>> packets;
};

}  // namespace

void SocketConnectionImp::OnDataArrived(const uint8_t* data, int length) {
    if (!data || length <= 0) {
        return;
    }
    // Held from buffering to the last Deliver, so packets of two chunks arriving in different
    // threads cannot mix.
    std::lock_guard<std::recursive_mutex> delivery(m_delivery);
    PacketCollector cut;
    {
        std::lock_guard<std::mutex> lock(m_lock);
        // A chunk need not end at a packet boundary; bytes not yet cut stay in m_stream for the
        // next call.
        m_stream.Put(data, length);
        packetstream::Cut(m_stream, &cut);
    }
    // A listener may be replaced midway: if it calls Init with another one during the first of
    // three packets, the second and third go to the new one.
    for (NiPointer<PacketBase>& packet : cut.packets) {
        Deliver(*packet);
    }
}

void SocketConnectionImp::OnPacketArrived(uint32_t opcode, uint32_t subCmd, const uint8_t* body, int length) {
    // Lives in this stack frame, so a listener must copy whatever it wants to keep after
    // returning. A null or empty body still gives a packet, with nothing in it.
    PacketBase packet(opcode, subCmd);
    if (body && length > 0) {
        packet.GetBody().Put(body, length);
    }
    std::lock_guard<std::recursive_mutex> delivery(m_delivery);
    Deliver(packet);
}

std::shared_ptr<SocketConnectionImp> SocketConnectionImp::Find(const std::string& name) {
    return Connections().Find(name);
}

std::shared_ptr<SocketConnectionImp> SocketConnectionImp::Acquire(const std::string& name) {
    return Connections().Acquire(name);
}

ISocketConnection* ISocketConnection::Instance(const char* name) {
    // The temporary shared pointer ends here and the registry's own reference keeps the object
    // alive, so the raw pointer must not be used after RemoveConnection for that name. A null name
    // maps to the same key in both functions.
    return Connections().Acquire(name ? name : "").get();
}

int ISocketConnection::RemoveConnection(const char* name) {
    const std::string key = name ? name : "";
    std::shared_ptr<SocketConnectionImp> connection = Connections().Take(key);
    if (!connection) {
        return 0;
    }
    // Drops the registry's former reference before Java is told. A native in the middle of a
    // notice holds its own reference, so the object then lives until that notice ends.
    connection.reset();
    Java().callWith(network::kNetworkHelperClass, "remove", kSigName, key);
    return 1;
}

namespace network {

void RegisterNetworkHelperNatives() {
    // JNI binds natives by exact name and descriptor, so the spelling of each name,
    // nativeOnPacketArrieved included, can change only together with the Java declaration.
    java::JavaNatives& natives = java::JavaNatives::getInstance();
    natives.addFunction(kNetworkHelperClass, "nativeOnConnect", "(Ljava/lang/String;)V", &nativeOnConnect);
    natives.addFunction(kNetworkHelperClass, "nativeOnDisconnect", "(Ljava/lang/String;I)V", &nativeOnDisconnect);
    natives.addFunction(kNetworkHelperClass, "nativeOnDataArrived", "(Ljava/lang/String;[B)V",
                        &nativeOnDataArrived);
    natives.addFunction(kNetworkHelperClass, "nativeOnPacketArrieved", "(Ljava/lang/String;II[B)V",
                        &nativeOnPacketArrieved);
}

}  // namespace network

// The pointer from Acquire lasts until the whole statement ends, so a removal meanwhile cannot
// free the connection during its notice. An unknown name gets a new connection without listeners,
// and the notice reaches nobody.
void nativeOnConnect(const std::string& name) { SocketConnectionImp::Acquire(name)->OnConnect(); }

void nativeOnDisconnect(const std::string& name, std::int32_t code) {
    SocketConnectionImp::Acquire(name)->OnDisconnect(code);
}

void nativeOnDataArrived(const std::string& name, const java::ByteArray& data) {
    // OnDataArrived takes an int length, so a larger size is refused here, not narrowed.
    if (data.empty() || data.size() > static_cast<size_t>(INT_MAX)) {
        return;
    }
    SocketConnectionImp::Acquire(name)->OnDataArrived(reinterpret_cast<const uint8_t*>(data.data()),
                                                      static_cast<int>(data.size()));
}

void nativeOnPacketArrieved(const std::string& name, std::int32_t opcode, std::int32_t subCmd,
                            const java::ByteArray& body) {
    // Capped before the cast so that the length cannot turn negative. Unlike an empty data chunk,
    // an empty body goes on with length 0 and is delivered.
    const int length = body.size() > static_cast<size_t>(INT_MAX) ? INT_MAX : static_cast<int>(body.size());
    // Java has no unsigned int, so the casts restore the bit pattern: -1 becomes 4,294,967,295.
    SocketConnectionImp::Acquire(name)->OnPacketArrived(static_cast<uint32_t>(opcode), static_cast<uint32_t>(subCmd),
                                                        reinterpret_cast<const uint8_t*>(body.data()), length);
}

#pragma once

#include <string>

class IConnectionListener;
class IPacketListener;
class PacketBase;

// A named connection over the Java socket class. The app uses one, "def".
class ISocketConnection {
public:
    virtual void Init(IPacketListener* listener) = 0;
    // Null detaches the listener.
    virtual void SetConnectionListener(IConnectionListener* listener) = 0;
    // The outcome comes later, through the connection listener.
    virtual void StartConnecting(const std::string& host, int port) = 0;
    // Hands opcode, sub-command and the body's written bytes to the socket class, which frames them.
    virtual void SendPacket(PacketBase& packet) = 0;
    virtual void Close() = 0;

    // The connection of that name, created idle when there is none; never null. Engine thread.
    static ISocketConnection* Instance(const char* name);
    // 0 when there is no such connection; otherwise drops it (and its unread bytes), tells the socket class
    // to forget the name, and returns 1.
    static int RemoveConnection(const char* name);

protected:
    ~ISocketConnection() = default;
};

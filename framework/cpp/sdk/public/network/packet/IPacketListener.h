#pragma once

class PacketBase;

// Receiver of socket packets. The packet is only lent for the call: a listener copies what it keeps.
class IPacketListener {
public:
    virtual void OnPacketArrived(PacketBase& packet) = 0;

protected:
    ~IPacketListener() = default;
};

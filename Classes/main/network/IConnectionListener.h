#pragma once

// Hears a connection being made and lost.
class IConnectionListener {
public:
    virtual void OnConnected() = 0;
    virtual void OnDisconnected(int code) = 0;

protected:
    ~IConnectionListener() = default;
};

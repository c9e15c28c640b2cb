#pragma once

class NetworkToolUtil {
public:
    // The host's reachability: 0 when no network is reachable (also when the host cannot be asked),
    // otherwise the kind of connection.
    static int GetCurrentReachabilityStatus();
};

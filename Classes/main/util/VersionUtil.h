#pragma once

#include <string>

// The app version that the host pushes in; the sign-in screen shows it.
class VersionUtil {
public:
    // Empty until the host has set it. Any thread.
    static std::string GetVersion();
    static void SetVersion(const std::string& version);
};

// The start screen's update reply: never a crash, and never an update without an https package path.
#include <cctype>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "QuietSpew.h"
#include "login/scene/StartScene.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::vector<char> body(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    const UpdateInfo info = ReadUpdateInfo(&body);
    if (info.result == UpdateInfo::kUpdate) {
        if (info.path.size() <= 8) std::abort();
        for (size_t i = 0; i < 8; ++i) {
            if (std::tolower(static_cast<unsigned char>(info.path[i])) != "https://"[i]) std::abort();
        }
    }
    return 0;
}

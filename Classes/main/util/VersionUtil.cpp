#include "util/VersionUtil.h"

#include <mutex>

namespace {

std::mutex g_mutex;
std::string g_version;

}  // namespace

std::string VersionUtil::GetVersion() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_version;
}

void VersionUtil::SetVersion(const std::string& version) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_version = version;
}

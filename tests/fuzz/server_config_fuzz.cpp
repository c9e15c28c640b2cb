// Server configuration documents from the network: no crash, no read past the bytes, and every entry kept
// has a host and a port a socket can use.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "QuietSpew.h"
#include "util/ServerConfig.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // The bytes in a buffer of their own size, so that a read past the end is caught.
    std::vector<char> body(data, data + size);
    ServerConfig* config = ServerConfig::Instance();
    config->OnGotData(&body);

    std::string host;
    int port = 0;
    if (config->GetServerAddress(host, port) && (host.empty() || port < 1 || port > 65535)) {
        std::abort();
    }
    for (int type = 0; type < 8; ++type) {
        config->GetSubjectVideoNameByType(type);
    }
    CUtlVector<int> types;
    config->GetFirstSubjectVideo().GetTypeList(types);
    config->GetSecondSubjectVideo().GetTypeList(types);
    config->IsActivityEnable("wushui");
    config->IsRankEnable("kongzi");
    config->IsRankEnable("");
    return 0;
}

// Reply envelopes from the maker's services: never a crash or an exception, whatever the bytes.
#include <cstddef>
#include <cstdint>
#include <string>

#include "QuietSpew.h"
#include "util/UrlUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string reply(reinterpret_cast<const char*>(data), size);
    std::string message;
    boost::property_tree::ptree value;
    if (UrlUtil::ParseNetworkReplyValue(reply, message, value) == 1) {
        // What a caller does next with the payload.
        for (const auto& child : value) {
            child.second.get_value<std::string>();
            child.second.get_optional<int>("id");
        }
    }
    return 0;
}

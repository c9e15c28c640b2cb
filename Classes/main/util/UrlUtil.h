#pragma once

#include <string>

#include <boost/property_tree/ptree.hpp>

// Six decimal digits, each drawn on its own (leading zeros kept).
std::string MakeNoce();
// The signature of the event-service forms 0 and 2: 32 lower-case hexadecimal digits of the MD5 of the
// fields and the app key.
std::string Md5Encode(const std::string& appId, const std::string& cmd, const std::string& unixTime,
                      const std::string& noce, const std::string& sessionId);
// The signature of form 1 (no session id).
std::string Md5Encode1(const std::string& appId, const std::string& cmd, const std::string& unixTime,
                       const std::string& noce);

class UrlUtil {
public:
    // Forms of the event service.
    enum {
        TYPE_EVENT = 0,       // the interface service, signed with a session id
        TYPE_STATISTICS = 1,  // the statistics service, signed without one
        TYPE_BASE_API = 2,    // the root the host hands over as "base_api_url", signed with a session id
    };

    // The signed GET URL of the event service: the request is a JSON object (AppId, Cmd, UnixTime, Ver,
    // Noce, JsonParts = a copy of parts, then for types 0 and 2 SessionId, and SKey) carried percent-encoded
    // after the type's root. Any other type gets no root and no signature. Only the command is logged.
    static std::string MakeUrl(const std::string& cmd, const boost::property_tree::ptree& parts, int type);

    // Reads the JSON envelope of the maker's services: message = "ResultMessage"; returns "ResultCode", and
    // when that is 1 copies the "Value" subtree into value. A reply that cannot be read (not JSON, a member
    // missing, a code that is no number, no "Value" with code 1) logs a warning and returns 0; message may
    // already be set then. Never throws.
    static int ParseNetworkReplyValue(const std::string& reply, std::string& message,
                                      boost::property_tree::ptree& value);
};

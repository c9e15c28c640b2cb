#include "util/UrlUtil.h"

#include <exception>
#include <stdexcept>
#include <sstream>

#include <boost/property_tree/json_parser.hpp>

#include "base/Spew.h"
#include "crypto/md5.h"
#include "util/AppSettings.h"
#include "vesk/Vesk.h"

namespace {

// The JSON reader descends once per nesting level, so a reply nested deeper than any real one could exhaust
// the stack; such a reply is refused before it is read.
constexpr int kMaxReplyDepth = 256;

bool NestedTooDeeply(const std::string& text) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (char c : text) {
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > kMaxReplyDepth) {
                return true;
            }
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return false;
}

}  // namespace

std::string MakeNoce() {
    std::string noce;
    for (int i = 0; i < 6; ++i) {
        noce += static_cast<char>('0' + Vesk::RandomLong(0, 9));
    }
    return noce;
}

std::string Md5Encode(const std::string& appId, const std::string& cmd, const std::string& unixTime,
                      const std::string& noce, const std::string& sessionId) {
    return MD5Hex("Company=wkpn&Ver=1.0.0&Methord=MD5&AppID=" + appId + "&Cmd=" + cmd + "&UnixTime=" + unixTime +
                  "&Noce=" + noce + "&AppKey=" + AppSettings::Get(AppSettings::kEventAppKey) +
                  "&SessionId=" + sessionId);
}

std::string Md5Encode1(const std::string& appId, const std::string& cmd, const std::string& unixTime,
                       const std::string& noce) {
    return MD5Hex("Methord=MD5&AppID=" + appId + "&Cmd=" + cmd + "&UnixTime=" + unixTime + "&Noce=" + noce +
                  "&AppKey=" + AppSettings::Get(AppSettings::kEventAppKey));
}

int UrlUtil::ParseNetworkReplyValue(const std::string& reply, std::string& message,
                                    boost::property_tree::ptree& value) {
    try {
        if (NestedTooDeeply(reply)) {
            throw std::runtime_error("reply nested too deeply");
        }
        boost::property_tree::ptree tree;
        std::istringstream in(reply);
        boost::property_tree::read_json(in, tree);
        message = tree.get<std::string>("ResultMessage");
        int code = tree.get<int>("ResultCode");
        if (code == 1) {
            value = tree.get_child("Value");
        }
        return code;
    } catch (const std::exception& e) {
        Warning("exception : %s\n", e.what());
        return 0;
    }
}

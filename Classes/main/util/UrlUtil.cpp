#include "util/UrlUtil.h"

#include <exception>
#include <stdexcept>
#include <sstream>

#include <boost/property_tree/json_parser.hpp>

#include "base/Spew.h"
#include "crypto/md5.h"
#include "strings/JsonDepth.h"
#include "util/AppSettings.h"
#include "util/JniUtil.h"
#include "util/StringUtil.h"
#include "util/TimeUtil.h"
#include "vesk/Vesk.h"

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

namespace {

std::string RootOfType(int type) {
    switch (type) {
        case UrlUtil::TYPE_EVENT:
            return AppSettings::Get(AppSettings::kEventServiceRoot) + "/api/Transport/EventHandle?json=";
        case UrlUtil::TYPE_STATISTICS:
            return AppSettings::Get(AppSettings::kStatisticsServiceRoot) + "/v1/rat/EventHandle?json=";
        case UrlUtil::TYPE_BASE_API:
            return g_BaseAPIUrl + "?json=";
        default:
            return std::string();
    }
}

void Add(boost::property_tree::ptree& tree, const char* name, const boost::property_tree::ptree& value) {
    tree.push_back(std::make_pair(name, value));
}

void Add(boost::property_tree::ptree& tree, const char* name, const std::string& value) {
    Add(tree, name, boost::property_tree::ptree(value));
}

}  // namespace

std::string UrlUtil::MakeUrl(const std::string& cmd, const boost::property_tree::ptree& parts, int type) {
    const std::string appId = "1";
    const std::string noce = MakeNoce();
    const std::string unixTime = std::to_string(TimeUtil::getTime());

    boost::property_tree::ptree request;
    Add(request, "AppId", appId);
    Add(request, "Cmd", cmd);
    Add(request, "UnixTime", unixTime);
    Add(request, "Ver", "1.0");
    Add(request, "Noce", noce);
    Add(request, "JsonParts", parts);
    if (type == TYPE_EVENT || type == TYPE_BASE_API) {
        char sessionId[37];
        StringUtil::random_uuid(sessionId);
        Add(request, "SessionId", sessionId);
        Add(request, "SKey", Md5Encode(appId, cmd, unixTime, noce, sessionId));
    } else if (type == TYPE_STATISTICS) {
        Add(request, "SKey", Md5Encode1(appId, cmd, unixTime, noce));
    }

    std::ostringstream json;
    try {
        boost::property_tree::write_json(json, request, false);
    } catch (const std::exception& e) {
        // Only a caller's tree with both a value and children gets here.
        Warning("event request %s: %s\n", cmd.c_str(), e.what());
        return std::string();
    }
    // The writer ends the text with a newline (it escapes those inside values). Every byte outside the
    // unreserved set is encoded, so values with "&", "#", "+" or "%" reach the service as they are.
    std::string text = json.str();
    StringUtil::StringReplace(text, "\n", "");
    std::string url = RootOfType(type) + Vesk::UrlEncodeComponent(text);
    StringUtil::StringReplace(url, "\n", "");
    StringUtil::StringReplace(url, "{", "%7B");
    StringUtil::StringReplace(url, "}", "%7D");
    StringUtil::StringReplace(url, "\"", "%22");
    // The URL can carry passwords, one-time codes and phone numbers: the command is all that is logged.
    Log("event request %s, type %d\n", cmd.c_str(), type);
    return url;
}

int UrlUtil::ParseNetworkReplyValue(const std::string& reply, std::string& message,
                                    boost::property_tree::ptree& value) {
    try {
        if (JsonNestedTooDeeply(reply)) {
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

#include "util/AppSettings.h"

#include <fstream>
#include <map>
#include <mutex>

#include "base/Spew.h"

namespace {

// The devserver's addresses, its development signing key (five groups of five, as the real one is) and a
// development account.
const std::map<std::string, std::string>& Defaults() {
    static const std::map<std::string, std::string> defaults = {
        {AppSettings::kWebSiteRoot, "http://127.0.0.1:8080/"},
        {AppSettings::kEventServiceRoot, "http://127.0.0.1:8080"},
        {AppSettings::kStatisticsServiceRoot, "http://127.0.0.1:8080"},
        {AppSettings::kVideoServiceRoot, "http://127.0.0.1:8080/api/"},
        {AppSettings::kVideoAssetsRoot, "http://127.0.0.1:8080/"},
        {AppSettings::kInterfaceServiceRoot, "http://127.0.0.1:8080"},
        {AppSettings::kPictureServerRoot, "http://127.0.0.1:8080/pic"},
        {AppSettings::kReadingContentRoot, "http://127.0.0.1:8080"},
        {AppSettings::kMainSiteRoot, "http://127.0.0.1:8080"},
        {AppSettings::kBlankPageUrl, "http://127.0.0.1:8080/blank.html"},
        {AppSettings::kLocalWebPort, "8081"},
        {AppSettings::kEventAppKey, "TSLYD-EVSRV-LOCAL-SIGNK-EY001"},
        {AppSettings::kRegisterSignKey, "00000000-0000-4000-8000-0000000d5e7a"},
        {AppSettings::kDevLaunchText, "VevIzOdIzIdi|10001|http://127.0.0.1:8080/avatar/10001.png|测试同学|6"},
        {AppSettings::kCustomerServicePhone, "400-000-0000"},
        {AppSettings::kContestPort, "10000"},
        {"province_portal_guangdong", "http://127.0.0.1:8080/portal/guangdong.html"},
        {"province_portal_zhejiang", "http://127.0.0.1:8080/portal/zhejiang.html"},
        {"province_portal_ningxia", "http://127.0.0.1:8080/portal/ningxia.html"},
        {"province_portal_shanxi", "http://127.0.0.1:8080/portal/shanxi.html"},
        {"province_portal_shandong", "http://127.0.0.1:8080/portal/shandong.html"},
        {"province_portal_yunnan", "http://127.0.0.1:8080/portal/yunnan.html"},
        {"province_portal_jiangsu", "http://127.0.0.1:8080/portal/jiangsu.html"},
        {"province_portal_anhui", "http://127.0.0.1:8080/portal/anhui.html"},
        {"province_portal_liaoning", "http://127.0.0.1:8080/portal/liaoning.html"},
    };
    return defaults;
}

std::mutex g_mutex;
std::map<std::string, std::string> g_values;

std::string Trim(const std::string& text) {
    const char* blanks = " \t\r";
    size_t first = text.find_first_not_of(blanks);
    if (first == std::string::npos) {
        return std::string();
    }
    size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool Fail(std::string* error, const std::string& message) {
    if (error) {
        *error = message;
    }
    Warning("%s\n", message.c_str());
    return false;
}

}  // namespace

bool AppSettings::LoadFile(const std::string& path, std::string* error, std::vector<NamedLine>* names) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return Fail(error, "settings: cannot read " + path);
    }
    std::map<std::string, std::string> read;
    std::vector<NamedLine> seen;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        size_t equals = trimmed.find('=');
        std::string name = equals == std::string::npos ? std::string() : Trim(trimmed.substr(0, equals));
        if (name.empty()) {
            return Fail(error, "settings: " + path + " line " + std::to_string(number) + " is not name = value");
        }
        read[name] = Trim(trimmed.substr(equals + 1));
        seen.push_back(NamedLine{name, number});
    }
    if (in.bad()) {
        return Fail(error, "settings: cannot read " + path);
    }
    std::lock_guard<std::mutex> lock(g_mutex);
    for (auto& entry : read) {
        g_values[entry.first] = std::move(entry.second);
    }
    if (names) {
        *names = std::move(seen);
    }
    return true;
}

bool AppSettings::HasDefault(const std::string& name) { return Defaults().count(name) != 0; }

std::string AppSettings::Get(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    auto set = g_values.find(name);
    if (set != g_values.end()) {
        return set->second;
    }
    auto fallback = Defaults().find(name);
    return fallback != Defaults().end() ? fallback->second : std::string();
}

bool AppSettings::IsSet(const std::string& name) {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_values.count(name) != 0;
}

void AppSettings::Set(const std::string& name, const std::string& value) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_values[name] = value;
}

void AppSettings::Reset() {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_values.clear();
}

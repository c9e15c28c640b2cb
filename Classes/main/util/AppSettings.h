#pragma once

#include <string>
#include <vector>

// Values that differ between builds and deployments: service roots, signing keys and the like. The host gives
// the path of a settings file; a name the file does not set keeps its default, and the defaults serve the
// devserver on 127.0.0.1:8080. Values are never logged.
//
// The file holds one "name = value" per line; blank lines and lines starting with "#" are skipped, blanks
// around name and value are dropped, and a later line wins over an earlier one.
class AppSettings {
public:
    // The web site root, ending with "/" (the server configuration document lies below it).
    static constexpr const char* kWebSiteRoot = "web_site_root";
    // Root of the interface service's event endpoint (no trailing "/").
    static constexpr const char* kEventServiceRoot = "event_service_root";
    // Root of the statistics service's event endpoint (no trailing "/").
    static constexpr const char* kStatisticsServiceRoot = "statistics_service_root";
    // The key mixed into the event-service signatures; never sent, never logged.
    static constexpr const char* kEventAppKey = "event_app_key";
    // Root of the video service, ending with "api/"; a deployment sets an https root.
    static constexpr const char* kVideoServiceRoot = "video_service_root";
    // Root of the video files and covers, ending with "/".
    static constexpr const char* kVideoAssetsRoot = "video_assets_root";
    // Root of the maker's interface service: question sets, answer records, lesson lists (no trailing "/").
    static constexpr const char* kInterfaceServiceRoot = "interface_service_root";
    // Root of the picture server that question sets name their pictures and sounds below (no trailing "/").
    static constexpr const char* kPictureServerRoot = "picture_server_root";
    // Root of the picture-book packages of the reading module (no trailing "/").
    static constexpr const char* kReadingContentRoot = "reading_content_root";
    // Root of the maker's main web site: signed subject pages and activity pages (no trailing "/").
    static constexpr const char* kMainSiteRoot = "main_site_root";
    // The port of the host's local web server, which serves the web games' pages (8081).
    static constexpr const char* kLocalWebPort = "local_web_port";
    // The empty page a web page view shows before and after its page.
    static constexpr const char* kBlankPageUrl = "blank_page_url";
    // The launch text of the quiz contest when the host gives no start parameter: module name, user id,
    // avatar picture URL, display name and grade, joined by "|".
    static constexpr const char* kDevLaunchText = "dev_launch_text";
    // The key that signs the older registration's requests to the interface service (never sent).
    static constexpr const char* kRegisterSignKey = "register_sign_key";
    // The web address of a province's education-platform portal (QR-code sign-in): this prefix followed by
    // the province's pinyin, "province_portal_guangdong" to "province_portal_liaoning".
    static constexpr const char* kProvincePortalPrefix = "province_portal_";

    // The customer-service telephone number that a failed QR-code sign-in names.
    static constexpr const char* kCustomerServicePhone = "customer_service_phone";
    // The quiz contest's game server port, whatever the server configuration names.
    static constexpr const char* kContestPort = "contest_port";

    // A name as a settings file sets it, with the number of its line.
    struct NamedLine {
        std::string name;
        int line;
    };

    // Reads the file and applies all of it, or nothing when a line is malformed or the file cannot be read;
    // then false, with a message that names the path and the line (never a value). `names`, when given,
    // receives every name the file sets, in file order.
    static bool LoadFile(const std::string& path, std::string* error = nullptr,
                         std::vector<NamedLine>* names = nullptr);
    // The names of this class that have a default.
    static bool HasDefault(const std::string& name);

    // The value in force: the last one set or loaded, else the default, else "".
    static std::string Get(const std::string& name);
    // Set or loaded, not only its default.
    static bool IsSet(const std::string& name);
    static void Set(const std::string& name, const std::string& value);
    // Back to the defaults.
    static void Reset();
};

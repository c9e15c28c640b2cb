#pragma once

#include <map>
#include <string>
#include <vector>

#include <tinyxml2.h>

#include "util/CUtlMap.h"
#include "util/CUtlVector.h"
#include "util/HttpRequestUtil.h"

// The server configuration document (XML) fetched when a socket module starts: where the game servers are,
// which subject videos and activities exist, and per-rank switches. Engine thread.
class ServerConfig : public HttpRequestUtil::ICallback {
public:
    struct server_addr_t {
        std::string host;
        int port = 0;
    };

    // Video subject names by subject type.
    class SubjectVideo : public CUtlMap<int, std::string, unsigned short> {
    public:
        SubjectVideo();
        // Empty when the type is absent.
        std::string GetNameByType(int type) const;
        // Appends every type, ascending.
        void GetTypeList(CUtlVector<int>& types) const;
    };

    class IListener {
    public:
        virtual void OnServerConfigInitDone(bool ok) = 0;

    protected:
        ~IListener() = default;
    };

    static ServerConfig* Instance();

    // Fetches the document from the web site root + "mobile_loading.php?time=" + the server-corrected time.
    // Returns 1.
    int Init(IListener* listener);
    // Fetches the document from url; the listener replaces any earlier one and hears the outcome on the
    // engine thread. Returns 1.
    int InitFromUrl(const std::string& url, IListener* listener);

    // Withdraws the listener (its owner is going away), so that a late reply reaches no one.
    void RemoveListener(IListener* listener);

    // The maker's web site root, ending with "/" (a setting).
    static std::string GetWebSiteRoot();

    // One entry of the server list at random; false, with host and port untouched, when the list is empty.
    bool GetServerAddress(std::string& host, int& port) const;
    // The type's name in the first list, else in the second, else "".
    std::string GetSubjectVideoNameByType(int type) const;
    // The first list serves the Chinese subject page, the second the English one.
    const SubjectVideo& GetFirstSubjectVideo() const { return m_subjectVideo1; }
    const SubjectVideo& GetSecondSubjectVideo() const { return m_subjectVideo2; }
    // Listed with a non-zero enable value.
    bool IsActivityEnable(const std::string& name) const;
    // The first "name:value" item of the rank switches whose name matches, read as a number, is non-zero.
    bool IsRankEnable(const std::string& name) const;

    // HttpRequestUtil::ICallback: the document arrived, or the fetch failed for good.
    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;

    virtual ~ServerConfig();

private:
    ServerConfig();
    ServerConfig(const ServerConfig&) = delete;
    ServerConfig& operator=(const ServerConfig&) = delete;

    void ReportDone(bool ok);
    void ReadServerAddr(const tinyxml2::XMLElement* root);
    void ReadSubjectVideo(const tinyxml2::XMLElement* root);
    void ReadActivity(const tinyxml2::XMLElement* root);
    void ReadHeJiaoYu(const tinyxml2::XMLElement* root);

    tinyxml2::XMLDocument m_document;
    CUtlVector<server_addr_t> m_servers;
    SubjectVideo m_subjectVideo1;
    SubjectVideo m_subjectVideo2;
    std::map<std::string, int> m_activities;
    std::vector<std::string> m_heJiaoYu;
    IListener* m_listener = nullptr;
    std::string m_rankEnable;
};

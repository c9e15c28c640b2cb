/*
 * Fetches the server configuration over HTTP, parses it as XML and answers questions about it from
 * tables held in memory. A request ends in OnGotData or OnHttpRequestError, and both tell the
 * single listener the outcome through ReportDone. The tables are filled before the listener hears
 * of success, so it may query them at once. A failed fetch or parse leaves the tables of the last
 * good document in place; before the first one they are empty.
 */
#include "util/ServerConfig.h"

#include "base/Spew.h"
#include "util/AppSettings.h"
#include "util/TimeUtil.h"
#include "vesk/Vesk.h"
#include "vesk/id_LessFunc.h"

using tinyxml2::XMLElement;

ServerConfig::SubjectVideo::SubjectVideo() : CUtlMap<int, std::string, unsigned short>(Vesk::id_LessFunc) {}

std::string ServerConfig::SubjectVideo::GetNameByType(int type) const {
    unsigned short at = Find(type);
    return IsValidIndex(at) ? Element(at) : std::string();
}

void ServerConfig::SubjectVideo::GetTypeList(CUtlVector<int>& types) const {
    for (unsigned short at = FirstInorder(); IsValidIndex(at); at = NextInorder(at)) {
        types.AddToTail(Key(at));
    }
}

ServerConfig* ServerConfig::Instance() {
    static ServerConfig* instance = new ServerConfig();  // lives for the whole process
    return instance;
}

// Entities such as &amp; are translated, and white space in text is kept as written.
ServerConfig::ServerConfig() : m_document(true, tinyxml2::PRESERVE_WHITESPACE) {}

ServerConfig::~ServerConfig() {}

int ServerConfig::Init(IListener* listener) {
    // The time changes the address from one second to the next, so a reply cached for an earlier
    // request does not match it.
    return InitFromUrl(GetWebSiteRoot() + "mobile_loading.php?time=" +
                           std::to_string(static_cast<unsigned long>(TimeUtil::GetUnixTime())),
                       listener);
}

int ServerConfig::InitFromUrl(const std::string& url, IListener* listener) {
    HttpRequestUtil::Instance()->Req(url, this);
    m_listener = listener;
    return 1;
}

void ServerConfig::RemoveListener(IListener* listener) {
    // Compared first, so an owner whose listener has already been replaced cannot withdraw its
    // successor's.
    if (listener && m_listener == listener) {
        m_listener = nullptr;
    }
}

std::string ServerConfig::GetWebSiteRoot() { return AppSettings::Get(AppSettings::kWebSiteRoot); }

bool ServerConfig::GetServerAddress(std::string& host, int& port) const {
    // Tested before the draw: with no servers the upper bound below would be -1 and the index
    // invalid.
    if (m_servers.Count() == 0) {
        return false;
    }
    const server_addr_t& server = m_servers[Vesk::RandomLong(0, m_servers.Count() - 1)];
    host = server.host;
    port = server.port;
    return true;
}

std::string ServerConfig::GetSubjectVideoNameByType(int type) const {
    std::string name = m_subjectVideo1.GetNameByType(type);
    // A type listed with an empty name in the first table also falls through to the second.
    return name.empty() ? m_subjectVideo2.GetNameByType(type) : name;
}

bool ServerConfig::IsActivityEnable(const std::string& name) const {
    auto found = m_activities.find(name);
    return found != m_activities.end() && found->second != 0;
}

bool ServerConfig::IsRankEnable(const std::string& name) const {
    // With "gold:1|pk:0", "gold" gives true, "pk" gives false, and a name that is not listed gives
    // false. An item without a colon yields one part and is passed over.
    for (const std::string& item : Vesk::explode("|", m_rankEnable)) {
        std::vector<std::string> parts = Vesk::explode(":", item);
        if (parts.size() >= 2 && parts[0] == name) {
            return Vesk::atoi(parts[1].c_str()) != 0;
        }
    }
    return false;
}

void ServerConfig::ReportDone(bool ok) {
    if (m_listener) {
        m_listener->OnServerConfigInitDone(ok);
    }
}

void ServerConfig::OnGotData(const std::vector<char>* body) {
    if (!body) {
        ReportDone(false);
        return;
    }
    // The size only: a reply body never goes to the log.
    Log("server configuration: %zu bytes\n", body->size());
    tinyxml2::XMLError error = m_document.Parse(body->data(), body->size());
    const XMLElement* root = m_document.RootElement();
    // A document can parse without error and still have no root element, for instance when it
    // holds just a declaration, so both are tested.
    if (error != tinyxml2::XML_SUCCESS || !root) {
        Warning("Parse loading xml errro %d\n", static_cast<int>(error));
        ReportDone(false);
        return;
    }
    ReadServerAddr(root);
    ReadSubjectVideo(root);
    ReadActivity(root);
    ReadHeJiaoYu(root);
    // The readers have copied what they need into the tables by now. Attribute pointers belong to
    // the document, so none may be kept past this line.
    m_document.Clear();
    ReportDone(true);
}

void ServerConfig::OnHttpRequestError(int) { ReportDone(false); }

void ServerConfig::ReadServerAddr(const XMLElement* root) {
    // Emptied before the section is looked up, so a document without ServerAddr leaves no servers.
    // The rank switches below differ: without a RankEnable element they keep their earlier text.
    m_servers.RemoveAll();
    if (const XMLElement* list = root->FirstChildElement("ServerAddr")) {
        for (const XMLElement* entry = list->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
            const char* ip = entry->Attribute("ip");
            const char* port = entry->Attribute("port");
            if (!ip || !port) {
                continue;
            }
            server_addr_t server;
            server.host = ip;
            server.port = Vesk::atoi(port);
            // An entry no socket could reach is left out rather than tried.
            if (server.host.empty() || server.port < 1 || server.port > 65535) {
                Warning("server configuration: skipped a server entry without a usable host or port\n");
                continue;
            }
            m_servers.AddToTail(server);
        }
    }
    if (const XMLElement* rank = root->FirstChildElement("RankEnable")) {
        const char* text = rank->Attribute("rank");
        m_rankEnable = text ? text : "";
    }
}

void ServerConfig::ReadSubjectVideo(const XMLElement* root) {
    const XMLElement* videos = root->FirstChildElement("SubjectVideo");
    if (!videos) {
        // Without this section both tables keep what an earlier document gave them.
        return;
    }
    m_subjectVideo1.RemoveAll();
    m_subjectVideo2.RemoveAll();
    // The position of a list decides its table, not its element name: the first child fills the
    // first table, the second child the second, and further children are ignored.
    const XMLElement* first = videos->FirstChildElement();
    const XMLElement* second = first ? first->NextSiblingElement() : nullptr;
    const XMLElement* lists[2] = {first, second};
    SubjectVideo* tables[2] = {&m_subjectVideo1, &m_subjectVideo2};
    for (int i = 0; i < 2; ++i) {
        if (!lists[i]) {
            continue;
        }
        for (const XMLElement* video = lists[i]->FirstChildElement(); video; video = video->NextSiblingElement()) {
            const char* type = video->Attribute("type");
            const char* name = video->Attribute("name");
            if (type && name) {
                // When a type occurs twice in one list, the later name wins.
                tables[i]->InsertOrReplace(Vesk::atoi(type), name);
            }
        }
    }
}

void ServerConfig::ReadActivity(const XMLElement* root) {
    // Activities are replaced as a whole: one missing from the new document counts as disabled
    // afterwards. A name listed twice keeps its last value.
    m_activities.clear();
    if (const XMLElement* list = root->FirstChildElement("Activity")) {
        for (const XMLElement* entry = list->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
            const char* name = entry->Attribute("name");
            m_activities[name ? name : ""] = Vesk::atoi(entry->Attribute("enable"));
        }
    }
}

void ServerConfig::ReadHeJiaoYu(const XMLElement* root) {
    m_heJiaoYu.clear();
    if (const XMLElement* list = root->FirstChildElement("HeJiaoYu")) {
        for (const XMLElement* entry = list->FirstChildElement(); entry; entry = entry->NextSiblingElement()) {
            // Entries without a name are skipped; the others keep their document order.
            if (const char* name = entry->Attribute("name")) {
                m_heJiaoYu.push_back(name);
            }
        }
    }
}

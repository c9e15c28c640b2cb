/*
 * Answers the HTTP requests of the video service from state held in memory. Install seeds the
 * counts and user marks from the catalog, registers two unsigned routes directly and passes the
 * others to Signed, which wraps a member function. A signed request goes through Check, then the
 * parsing of its ids or type, then the handler, and its outcome is recorded by Note. One mutex
 * guards tokens, marks, counts and events. It is not recursive, so Check and Note, which lock it
 * themselves, must be called without it, while the handlers run with it held.
 */
#include "VideoModule.h"

#include <httplib.h>

#include <algorithm>
#include <cctype>
#include <random>

#include "Server.h"
#include "base/Spew.h"
#include "crypto/md5.h"

namespace devserver {

namespace {

constexpr const char* kJson = "application/json; charset=utf-8";

// Each digit takes the low four bits of a draw, so the index stays within kHex. The result is
// never empty, which matters because GetToken and Check read an empty token as none.
std::string NewToken() {
    std::random_device entropy;
    static const char kHex[] = "0123456789abcdef";
    std::string token;
    for (int i = 0; i < 32; ++i) {
        token += kHex[entropy() & 15];
    }
    return token;
}

// "=12,34" -> {12, 34}; "=" -> {}; false for anything else.
bool ParseIds(const std::string& body, std::vector<int>& ids) {
    if (body.empty() || body[0] != '=') {
        return false;
    }
    std::string rest = body.substr(1);
    if (rest.empty()) {
        return true;
    }
    size_t start = 0;
    for (;;) {
        size_t comma = rest.find(',', start);
        std::string item = rest.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        // Nine digits at most keep std::stoi within a 32-bit int. Empty items are refused too, so
        // "=12," and "=1,,2" both fail.
        if (item.empty() || item.size() > 9 ||
            !std::all_of(item.begin(), item.end(), [](char c) { return c >= '0' && c <= '9'; })) {
            return false;
        }
        ids.push_back(std::stoi(item));
        if (comma == std::string::npos) {
            return true;
        }
        start = comma + 1;
    }
}

bool ParseType(const std::string& text, int& type) {
    if (text.empty() || text.size() > 9 ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; })) {
        return false;
    }
    type = std::stoi(text);
    return true;
}

std::string Escape(const std::string& text) {
    std::string out;
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c < 0x20) {
            char buf[8];
            std::snprintf(buf, sizeof buf, "\\u%04x", c);
            out += buf;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

// Hashes the sorted bytes with MD5 and returns upper-case hex. Because of the sorting, the order
// in which a caller joins the parts does not matter: "b1a" and "ab1" are both hashed as "1ab".
std::string VideoModule::Sign(const std::string& text) {
    std::string sorted = text;
    // Bytes compare as signed values whatever plain char is on the platform: 0xE4 counts as -28
    // and sorts before '0', which is 48. Unsigned order would change the digest of text mixing
    // such bytes with ASCII.
    std::sort(sorted.begin(), sorted.end(),
              [](char a, char b) { return static_cast<signed char>(a) < static_cast<signed char>(b); });
    std::string digest = MD5Hex(sorted);
    for (char& c : digest) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return digest;
}

bool VideoModule::Install(Registry& registry, std::string& error) {
    server_ = &registry.GetServer();
    if (!catalog_.Load(registry.GetServer().DataPath(VideoCatalog::kFile), error)) {
        return false;
    }
    for (const SampleVideo& v : catalog_.videos) {
        counts_[v.id] = {v.watchNum, v.praiseNum, v.collectionNum};
    }
    // The lists become sets, so an id listed twice for a user is one mark. Loading marks does not
    // raise the counts.
    for (const auto& u : catalog_.users) {
        User& user = users_[u.first];
        user.collected.insert(u.second.collected.begin(), u.second.collected.end());
        user.liked.insert(u.second.liked.begin(), u.second.liked.end());
        user.watched.insert(u.second.watched.begin(), u.second.watched.end());
    }

    registry.Get(
        "/api/Service/GetToken",
        [this](const httplib::Request& request, httplib::Response& response) {
            const std::string staffId = request.get_param_value("staffId");
            const std::string gradeId = request.get_param_value("gradid");
            std::string token;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // operator[] makes an empty entry for a new staff id, filled just below. Later
                // calls return the same token until ExpireTokens clears the map.
                std::string& held = tokens_[staffId];
                if (held.empty()) {
                    held = NewToken();
                }
                token = held;
            }
            Note("token " + staffId);
            response.set_content("{\"SignToken\":\"" + token + "\",\"StaffId\":\"" + Escape(staffId) +
                                     "\",\"Gradid\":\"" + Escape(gradeId) + "\"}",
                                 kJson);
        },
        "api/Service/GetToken?staffId=<user id>&gradid=<grade id>");

    registry.Get(
        "/api/Video/Get",
        [this](const httplib::Request& request, httplib::Response& response) {
            int type = 0;
            if (!ParseType(request.get_param_value("type"), type)) {
                response.status = 400;
                return;
            }
            std::lock_guard<std::mutex> lock(mutex_);
            std::string out = "[";
            for (const SampleVideo& v : catalog_.videos) {
                if (v.type != type) {
                    continue;
                }
                const Counts& c = counts_[v.id];
                if (out.size() > 1) {
                    out += ",";
                }
                out += "{\"Id\":" + std::to_string(v.id) + ",\"VideoName\":\"" + Escape(v.name) +
                       "\",\"VideoImgPath\":\"" + Escape(v.imgPath) + "\",\"VideoPath\":\"" + Escape(v.videoPath) +
                       "\",\"WatchNum\":" + std::to_string(c.watch) + ",\"PraiseNum\":" + std::to_string(c.praise) +
                       ",\"CollectionNum\":" + std::to_string(c.collection) + "}";
            }
            response.set_content(out + "]", kJson);
        },
        "api/Video/Get?type=<video type>");

    Signed(registry, "Collection/AddLog", true, &VideoModule::Collect);
    Signed(registry, "Collection/Get", false, &VideoModule::CollectedList);
    Signed(registry, "Collection/DelLog", true, &VideoModule::Uncollect);
    Signed(registry, "Collection/DelLogs", true, &VideoModule::UncollectSeveral);
    Signed(registry, "Praise/AddLog", true, &VideoModule::Praise);
    Signed(registry, "Praise/Get", false, &VideoModule::PraisedList);
    Signed(registry, "WacthLog/Post", true, &VideoModule::Watch);
    Signed(registry, "WacthLog/Get", false, &VideoModule::WatchedList);
    Signed(registry, "Seach/Post", true, &VideoModule::SearchHit);
    Signed(registry, "Seach/Get", false, &VideoModule::HotList);
    return true;
}

// The lambda owns the path as a std::string and holds the member pointer by value, since it runs
// after this call has returned. A POST fills ids and leaves type at 0; a GET fills type and leaves
// ids empty, so a handler may rely only on the one its kind fills.
void VideoModule::Signed(Registry& registry, const char* path, bool post, Handler handler) {
    const std::string name = path;
    auto serve = [this, name, post, handler](const httplib::Request& request, httplib::Response& response) {
        std::string reason;
        const std::string staffId = Check(request, post, reason);
        if (staffId.empty()) {
            Note("refused " + name);
            Warning("devserver: video %s refused: %s\n", name.c_str(), reason.c_str());
            response.status = 403;
            response.set_content("forbidden", "text/plain; charset=utf-8");
            return;
        }
        std::vector<int> ids;
        int type = 0;
        // Parsing comes after Check, so a malformed request with a wrong signature gets 403, not
        // 400. A 400 leaves no event.
        if (post ? !ParseIds(request.body, ids) : !ParseType(request.get_param_value("type"), type)) {
            response.status = 400;
            response.set_content("bad request", "text/plain; charset=utf-8");
            return;
        }
        int status = 200;
        std::string body;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            // Holding the lock for the whole handler makes a mark and its count change together
            // for other requests. A handler reports failure through status, and the text it
            // returns is then sent as plain text, not JSON.
            body = (this->*handler)(staffId, ids, type, status);
        }
        std::string event = name;
        for (size_t i = 0; i < ids.size(); ++i) {
            // Ids 5 and 7 give "Collection/DelLogs 5,7"; a status other than 200 is appended, as
            // in "Praise/AddLog 9 -> 404" for an unknown video 9.
            event += (i ? "," : " ") + std::to_string(ids[i]);
        }
        Note(status == 200 ? event : event + " -> " + std::to_string(status));
        response.status = status;
        response.set_content(body, status == 200 ? kJson : "text/plain; charset=utf-8");
    };
    const std::string pattern = "/api/" + name;
    const std::string usage = "api/" + name + (post ? " (signed POST, body =<ids>)" : "?type=<video type> (signed)");
    if (post) {
        registry.Post(pattern, serve, usage);
    } else {
        registry.Get(pattern, serve, usage);
    }
}

std::string VideoModule::Check(const httplib::Request& request, bool post, std::string& reason) {
    // An empty grade id ("gradid:" of a child not signed in to the game server) does not survive header
    // parsing, and the signature does not cover it; the other four must be there.
    for (const char* header : {"staffid", "timestamp", "nonce", "signature"}) {
        if (!request.has_header(header)) {
            reason = std::string("no header ") + header;
            return std::string();
        }
    }
    const std::string staffId = request.get_header_value("staffid");
    std::string token;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        auto found = tokens_.find(staffId);
        if (found != tokens_.end()) {
            token = found->second;
        }
    }
    // A staff id that never fetched a token, or whose token ExpireTokens dropped, ends here until
    // GetToken is called again.
    if (staffId.empty() || token.empty()) {
        reason = "no valid token for the staff id";
        return std::string();
    }
    // A POST signs its raw body, such as "=101"; a GET signs the word type joined to the value,
    // such as "type3", with no equals sign.
    const std::string suffix = post ? request.body : "type" + request.get_param_value("type");
    const std::string expected = Sign(request.get_header_value("timestamp") + request.get_header_value("nonce") +
                                      staffId + token + suffix);
    if (request.get_header_value("signature") != expected) {
        reason = "signature mismatch";
        return std::string();
    }
    return staffId;
}

void VideoModule::ExpireTokens() {
    std::lock_guard<std::mutex> lock(mutex_);
    tokens_.clear();
}

std::vector<std::string> VideoModule::Events() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return events_;
}

void VideoModule::Note(const std::string& event) {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        events_.push_back(event);
    }
    // Runs after the lock is released, so server code is not called under this module's mutex.
    // With parallel requests the server's records may therefore stand in another order than
    // events_.
    server_->Record("video " + event);
}

VideoModule::User& VideoModule::UserOf(const std::string& staffId) { return users_[staffId]; }

std::string VideoModule::VideoObject(int id) {
    const Counts& c = counts_[id];
    return "{\"Id\":" + std::to_string(id) + ",\"PraiseNum\":" + std::to_string(c.praise) +
           ",\"CollectionNum\":" + std::to_string(c.collection) + ",\"WatchNum\":" + std::to_string(c.watch) + "}";
}

// The set yields ascending ids; those of another type or without a catalog entry are left out. If
// only 8 of the ids 3 and 8 has the type, the result is [{"videoid":8}].
std::string VideoModule::IdList(const std::set<int>& ids, int type) {
    std::string out = "[";
    for (int id : ids) {
        const SampleVideo* v = catalog_.Find(id);
        if (v && v->type == type) {
            out += (out.size() > 1 ? ",{\"videoid\":" : "{\"videoid\":") + std::to_string(id) + "}";
        }
    }
    return out + "]";
}

// No id, several ids or an unknown id give 404. After true, ids[0] exists and Find on it is not
// null.
bool VideoModule::OneVideo(const std::vector<int>& ids, int& status) const {
    if (ids.size() != 1 || !catalog_.Find(ids[0])) {
        status = 404;
        return false;
    }
    return true;
}

std::string VideoModule::Collect(const std::string& staffId, const std::vector<int>& ids, int, int& status) {
    if (!OneVideo(ids, status)) {
        return "no such video";
    }
    // insert tells whether the mark is new, so collecting a video twice raises its count once.
    if (UserOf(staffId).collected.insert(ids[0]).second) {
        ++counts_[ids[0]].collection;
    }
    return "{\"Video\":" + VideoObject(ids[0]) + "}";
}

std::string VideoModule::Uncollect(const std::string& staffId, const std::vector<int>& ids, int, int& status) {
    if (!OneVideo(ids, status)) {
        return "no such video";
    }
    // The catalog sets counts and user lists independently, so a marked video may have count 0;
    // the second test keeps it from going negative.
    if (UserOf(staffId).collected.erase(ids[0]) && counts_[ids[0]].collection > 0) {
        --counts_[ids[0]].collection;
    }
    return VideoObject(ids[0]);
}

std::string VideoModule::UncollectSeveral(const std::string& staffId, const std::vector<int>& ids, int, int&) {
    std::string out = "[";
    for (int id : ids) {
        if (!catalog_.Find(id)) {
            continue;
        }
        // An id named twice is counted down once, as the second erase finds nothing, but its
        // object appears twice in the answer.
        if (UserOf(staffId).collected.erase(id) && counts_[id].collection > 0) {
            --counts_[id].collection;
        }
        out += (out.size() > 1 ? "," : "") + VideoObject(id);
    }
    return out + "]";
}

std::string VideoModule::Praise(const std::string& staffId, const std::vector<int>& ids, int, int& status) {
    if (!OneVideo(ids, status)) {
        return "no such video";
    }
    // Tested before anything changes, so a failing like leaves both the mark and the count as they
    // were.
    if (catalog_.Find(ids[0])->likeFails) {
        status = 500;
        return "the like could not be stored";
    }
    if (UserOf(staffId).liked.insert(ids[0]).second) {
        ++counts_[ids[0]].praise;
    }
    return "{\"Video\":" + VideoObject(ids[0]) + ",\"PraiseLog\":{\"videoid\":" + std::to_string(ids[0]) + "}}";
}

std::string VideoModule::Watch(const std::string& staffId, const std::vector<int>& ids, int, int& status) {
    if (!OneVideo(ids, status)) {
        return "no such video";
    }
    // The set keeps one mark per video while the count rises with each request: watching 101 twice
    // lists it once and adds 2.
    UserOf(staffId).watched.insert(ids[0]);
    ++counts_[ids[0]].watch;
    return "{\"Video\":" + VideoObject(ids[0]) + ",\"WacthLog\":{\"videoid\":" + std::to_string(ids[0]) + "}}";
}

// Changes no mark or count; the hit shows up only in the event that Signed notes.
std::string VideoModule::SearchHit(const std::string&, const std::vector<int>& ids, int, int& status) {
    if (!OneVideo(ids, status)) {
        return "no such video";
    }
    return "{\"Seach\":{\"videoid\":" + std::to_string(ids[0]) + "}}";
}

std::string VideoModule::CollectedList(const std::string& staffId, const std::vector<int>&, int type, int&) {
    return IdList(UserOf(staffId).collected, type);
}

std::string VideoModule::PraisedList(const std::string& staffId, const std::vector<int>&, int type, int&) {
    return IdList(UserOf(staffId).liked, type);
}

std::string VideoModule::WatchedList(const std::string& staffId, const std::vector<int>&, int type, int&) {
    return IdList(UserOf(staffId).watched, type);
}

std::string VideoModule::HotList(const std::string&, const std::vector<int>&, int type, int&) {
    std::string out = "[";
    // Keeps the catalog's order. For an unknown type operator[] inserts an empty list, which gives
    // "[]"; since that writes to the map, even this lookup needs the caller's lock.
    for (int id : catalog_.hot[type]) {
        out += (out.size() > 1 ? ",{\"videoid\":" : "{\"videoid\":") + std::to_string(id) + "}";
    }
    return out + "]";
}

}  // namespace devserver

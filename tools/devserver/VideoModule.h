#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Module.h"
#include "VideoCatalog.h"

namespace httplib {
struct Request;
struct Response;
}  // namespace httplib

namespace devserver {

// The video service under "api/": a token per staff id, the video lists by type, and the ten signed kinds
// (favourites, likes, the watch log, search hits and the hot list). Each signed request must carry the five
// headers and the signature recomputed here from the staff id's token; anything else gets 403. Marks are
// kept per user and counts per video, in memory.
class VideoModule : public Module {
public:
    std::string Name() const override { return "video"; }
    bool Install(Registry& registry, std::string& error) override;

    // Every token handed out stops being valid; the next signed requests are refused (tests).
    void ExpireTokens();
    // The events served so far, e.g. "token 10001", "Praise/AddLog 101", "refused Praise/AddLog"; each is also
    // a record of the server ("video Praise/AddLog 101").
    std::vector<std::string> Events() const;
    // The signature as the service computes it.
    static std::string Sign(const std::string& text);

private:
    struct User {
        std::set<int> collected;
        std::set<int> liked;
        std::set<int> watched;
    };
    struct Counts {
        int watch = 0;
        int praise = 0;
        int collection = 0;
    };
    using Handler = std::string (VideoModule::*)(const std::string& staffId, const std::vector<int>& ids,
                                                 int type, int& status);

    void Signed(Registry& registry, const char* path, bool post, Handler handler);
    // The staff id of a request whose headers and signature hold, else "" with the reason.
    std::string Check(const httplib::Request& request, bool post, std::string& reason);
    User& UserOf(const std::string& staffId);
    std::string VideoObject(int id);
    // The POST kinds name one known video, except the several-at-once removal; else 404.
    bool OneVideo(const std::vector<int>& ids, int& status) const;
    void Note(const std::string& event);

    std::string Collect(const std::string& staffId, const std::vector<int>& ids, int type, int& status);
    std::string Uncollect(const std::string& staffId, const std::vector<int>& ids, int type, int& status);
    std::string UncollectSeveral(const std::string& staffId, const std::vector<int>& ids, int type, int& status);
    std::string Praise(const std::string& staffId, const std::vector<int>& ids, int type, int& status);
    std::string Watch(const std::string& staffId, const std::vector<int>& ids, int type, int& status);
    std::string SearchHit(const std::string& staffId, const std::vector<int>& ids, int type, int& status);
    std::string CollectedList(const std::string& staffId, const std::vector<int>& ids, int type, int& status);
    std::string PraisedList(const std::string& staffId, const std::vector<int>& ids, int type, int& status);
    std::string WatchedList(const std::string& staffId, const std::vector<int>& ids, int type, int& status);
    std::string HotList(const std::string& staffId, const std::vector<int>& ids, int type, int& status);
    std::string IdList(const std::set<int>& ids, int type);

    Server* server_ = nullptr;
    VideoCatalog catalog_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> tokens_;  // staff id -> token
    std::map<std::string, User> users_;
    std::map<int, Counts> counts_;
    std::vector<std::string> events_;
};

}  // namespace devserver

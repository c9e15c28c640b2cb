#pragma once

#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "engine/network/HttpClient.h"
#include "engine/network/HttpTransport.h"
#include "util/AppSettings.h"
#include "crypto/md5.h"
#include "vesk/Vesk.h"

namespace logintest {

// The event service as the screens see it, over the HTTP client: each URL is decoded back to its JSON, its
// members and signature checked with the test key, and answered per command from a script.
class EventService : public engine::network::HttpTransport {
public:
    static constexpr const char* kTestKey = "TEST-EVENT-KEY";

    struct Request {
        int type = -1;  // 0 interface service, 1 statistics service, 2 the host's base API root
        std::string cmd;
        std::vector<std::pair<std::string, std::string>> parts;
        std::string problem;  // what was wrong with the request, "" when nothing
    };

    // The reply body to the next request of that command (a one-shot), or to every one (standing).
    void Answer(const std::string& cmd, const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        once_[cmd].push_back(body);
    }
    void AlwaysAnswer(const std::string& cmd, const std::string& body) {
        std::lock_guard<std::mutex> lock(mutex_);
        always_[cmd] = body;
    }
    // The service's envelope; its "Value" is a JSON text.
    static std::string Envelope(int code, const std::string& message, const std::string& value = "\"\"") {
        return "{\"ResultCode\":" + std::to_string(code) + ",\"ResultMessage\":\"" + message + "\",\"Value\":" + value +
               "}";
    }
    // Requests wait in the transport until released (the client then needs a worker thread).
    void Hold() {
        std::lock_guard<std::mutex> lock(mutex_);
        holding_ = true;
    }
    void Release() {
        std::lock_guard<std::mutex> lock(mutex_);
        holding_ = false;
        changed_.notify_all();
    }

    std::vector<Request> Requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }
    std::vector<std::string> Commands() const {
        std::vector<std::string> out;
        for (const Request& r : Requests()) out.push_back(r.cmd);
        return out;
    }
    std::vector<std::string> Urls() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return urls_;
    }

    engine::network::TransferResult Perform(const engine::network::TransferRequest& request,
                                            const engine::network::BodySink*, engine::network::CancelToken*) override {
        Request r = Decode(request.url);
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [this] { return !holding_; });
        urls_.push_back(request.url);
        requests_.push_back(r);
        engine::network::TransferResult result;
        result.completed = true;
        result.status = 200;
        auto once = once_.find(r.cmd);
        if (once != once_.end() && !once->second.empty()) {
            result.body = once->second.front();
            once->second.pop_front();
        } else if (always_.count(r.cmd)) {
            result.body = always_[r.cmd];
        } else {
            result.status = 404;
        }
        return result;
    }

private:
    static Request Decode(const std::string& url) {
        Request r;
        static const std::pair<const char*, int> roots[] = {{"/api/Transport/EventHandle?json=", 0},
                                                            {"/v1/rat/EventHandle?json=", 1}};
        size_t start = std::string::npos;
        for (const auto& root : roots) {
            const size_t at = url.find(root.first);
            if (at != std::string::npos) {
                start = at + std::string(root.first).size();
                r.type = root.second;
            }
        }
        // Any other root is the host's base API, signed as the interface service.
        if (start == std::string::npos && url.find("?json=") != std::string::npos) {
            start = url.find("?json=") + 6;
            r.type = 2;
        }
        if (start == std::string::npos) {
            r.problem = "not an event-service URL";
            return r;
        }
        boost::property_tree::ptree tree;
        try {
            std::istringstream in(Vesk::UrlDecode(url.substr(start)));
            boost::property_tree::read_json(in, tree);
        } catch (const std::exception& e) {
            r.problem = e.what();
            return r;
        }
        std::vector<std::string> members;
        for (const auto& m : tree) members.push_back(m.first);
        const std::vector<std::string> expected =
            r.type != 1 ? std::vector<std::string>{"AppId", "Cmd", "UnixTime", "Ver", "Noce", "JsonParts", "SessionId", "SKey"}
                        : std::vector<std::string>{"AppId", "Cmd", "UnixTime", "Ver", "Noce", "JsonParts", "SKey"};
        if (members != expected) r.problem = "members out of order";
        r.cmd = tree.get<std::string>("Cmd", "");
        const std::string appId = tree.get<std::string>("AppId", "");
        const std::string time = tree.get<std::string>("UnixTime", "");
        const std::string noce = tree.get<std::string>("Noce", "");
        const std::string skey = tree.get<std::string>("SKey", "");
        // The service's own reckoning, with its copy of the key.
        const std::string signature =
            r.type != 1 ? MD5Hex("Company=wkpn&Ver=1.0.0&Methord=MD5&AppID=" + appId + "&Cmd=" + r.cmd +
                                 "&UnixTime=" + time + "&Noce=" + noce + "&AppKey=" + kTestKey +
                                 "&SessionId=" + tree.get<std::string>("SessionId", ""))
                        : MD5Hex("Methord=MD5&AppID=" + appId + "&Cmd=" + r.cmd + "&UnixTime=" + time + "&Noce=" +
                                 noce + "&AppKey=" + kTestKey);
        if (skey != signature) r.problem = "bad signature";
        if (noce.size() != 6) r.problem = "bad Noce";
        if (auto parts = tree.get_child_optional("JsonParts")) {
            for (const auto& p : *parts) r.parts.emplace_back(p.first, p.second.data());
        }
        return r;
    }

    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::map<std::string, std::deque<std::string>> once_;
    std::map<std::string, std::string> always_;
    std::vector<Request> requests_;
    std::vector<std::string> urls_;
    bool holding_ = false;
};

}  // namespace logintest

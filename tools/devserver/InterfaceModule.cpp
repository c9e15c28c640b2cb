#include "InterfaceModule.h"

#include <algorithm>
#include <cctype>

#include "DataFiles.h"
#include "Server.h"

namespace devserver {

namespace {

bool IsNumber(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

}  // namespace

bool InterfaceModule::Install(Registry& registry, std::string&) {
    Server& server = registry.GetServer();
    const std::string sets = server.DataPath(kSetFolder);
    registry.Get(
        "/gamegroupinterface/GameInterface_v3\\.ashx",
        [this, sets](const httplib::Request& request, httplib::Response& response) {
            SetRequest seen{request.get_param_value("UserId"), request.get_param_value("gameid"),
                            request.get_param_value("include2to3")};
            {
                std::lock_guard<std::mutex> lock(mutex_);
                setRequests_.push_back(seen);
            }
            std::string body;
            std::string readError;
            if (IsNumber(seen.gameId) && !ReadWholeFile(sets + "/" + seen.gameId + ".xml", body, readError)) {
                body.clear();  // an unknown game: the service answers with nothing
            }
            response.set_content(body, "text/xml; charset=utf-8");
        },
        "gamegroupinterface/GameInterface_v3.ashx?UserId=<user id>&gameid=<game id>&include2to3=yes");

    const std::string flaky = server.DataPath("files/pic/flaky.png");
    registry.Get(
        "/pic/flaky\\.png",
        [this, flaky](const httplib::Request&, httplib::Response& response) {
            int seen = 0;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                seen = ++flakyRequests_;
            }
            std::string body;
            std::string readError;
            if (seen <= kFlakyFailures || !ReadWholeFile(flaky, body, readError)) {
                response.status = 500;
                response.set_content("try again", "text/plain; charset=utf-8");
                return;
            }
            response.set_content(body, "image/png");
        },
        "pic/flaky.png (500 to its first three requests)");
    return true;
}

std::vector<InterfaceModule::SetRequest> InterfaceModule::SetRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return setRequests_;
}

int InterfaceModule::FlakyRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return flakyRequests_;
}

}  // namespace devserver

/*
 * Registers three HTTP routes on the server: a POST that turns a list of site ids into account
 * names, and two GET routes that answer with a small HTML page. The names come from the player
 * data module, which is looked up once at install time and captured by the route. The first GET
 * page is given only when the token in the query equals the signature computed from the other
 * three values.
 */
#include "SiteModule.h"

#include "PlayerDataModule.h"
#include "Server.h"
#include "crypto/md5.h"
#include "vesk/Vesk.h"

namespace devserver {

namespace {

std::string Page(const std::string& title) {
    return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title + "</title></head><body><h1>" + title +
           "</h1></body></html>\n";
}

}  // namespace

std::string SiteModule::Signature(const std::string& uid, const std::string& appId, const std::string& unix) {
    return MD5Hex(uid + appId + unix);
}

bool SiteModule::Install(Registry& registry, std::string&) {
    Server* server = &registry.GetServer();
    const PlayerDataModule* players = server->Find<PlayerDataModule>();
    registry.Post(
        "/newserver/FecthUserInformation\\.aspx",
        [server, players](const httplib::Request& request, httplib::Response& response) {
            const std::string prefix = "userid=";
            std::string names;
            int asked = 0;
            // A body without this prefix leaves the list and the count empty; the answer is then
            // "ret=1|" with nothing after it.
            if (request.body.compare(0, prefix.size(), prefix) == 0) {
                for (const std::string& encoded : Vesk::explode(",", request.body.substr(prefix.size()))) {
                    // Counted before the lookup, so the record shows how many ids were asked for,
                    // while ids without an account are simply left out of the answer.
                    ++asked;
                    const std::string siteId = Vesk::UrlDecode(encoded);
                    const Account* account = players ? players->Store().FindBySiteId(siteId) : nullptr;
                    if (account) {
                        // The comma goes in front of every entry but the first: ids 7 and 9 held
                        // by accounts Ann and Bo give "7:Ann,9:Bo".
                        names += (names.empty() ? "" : ",") + siteId + ":" + account->name;
                    }
                }
            }
            server->Record("names of " + std::to_string(asked) + " site ids");
            response.set_content(Vesk::UrlEncodeComponent("ret=1|" + names), "text/plain; charset=utf-8");
        },
        "newserver/FecthUserInformation.aspx (POST userid=<site id>,<site id>)");
    registry.Get(
        "/MyAccount/appgo",
        [server](const httplib::Request& request, httplib::Response& response) {
            const std::string uid = request.get_param_value("uid");
            const std::string appId = request.get_param_value("appid");
            const std::string unix = request.get_param_value("unix");
            const std::string stoken = request.get_param_value("stoken");
            // An empty appid or unix is refused whatever the token is.
            if (appId.empty() || unix.empty() || stoken != Signature(uid, appId, unix)) {
                server->Record("appgo refused");
                response.status = 403;
                response.set_content("forbidden", "text/plain; charset=utf-8");
                return;
            }
            server->Record("appgo app " + appId + " for " + uid);
            response.set_content(Page("学习乐园 " + appId), "text/html; charset=utf-8");
        },
        "MyAccount/appgo?uid=<user id>&appid=<app id>&unix=<seconds>&stoken=<md5 of the three>");
    registry.Get(
        "/OL/WuShuiGongZhi/LoginOL",
        [server](const httplib::Request& request, httplib::Response& response) {
            server->Record("activity page for " + request.get_param_value("userCode"));
            response.set_content(Page("抢红包"), "text/html; charset=utf-8");
        },
        "OL/WuShuiGongZhi/LoginOL?userCode=<user id>");
    return true;
}

}  // namespace devserver

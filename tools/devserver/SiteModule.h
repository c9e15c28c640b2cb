#pragma once

#include <string>

#include "Module.h"

namespace devserver {

// The maker's main web site, as far as the classroom pages reach it: GET "MyAccount/appgo?uid=&appid=&unix=
// &stoken=" (a subject page for that user; the stoken must be the lower-case MD5 of uid, appid and unix
// joined with nothing between, as the site computes it, else 403) and GET "OL/WuShuiGongZhi/LoginOL?
// userCode=" (the activity page). Each answers a little HTML page. The blank page is the static
// "blank.html". Neither address is recorded whole. POST "newserver/FecthUserInformation.aspx" with the form
// body "userid=<site id>,<site id>" answers the names of those site ids that accounts have, as the
// URL-encoded text "ret=1|<site id>:<name>,...".
class SiteModule : public Module {
public:
    std::string Name() const override { return "site"; }
    bool Install(Registry& registry, std::string& error) override;

    // The stoken the site expects.
    static std::string Signature(const std::string& uid, const std::string& appId, const std::string& unix);
};

}  // namespace devserver

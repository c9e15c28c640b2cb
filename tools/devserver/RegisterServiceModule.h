#pragma once

#include <map>
#include <mutex>
#include <string>

#include "Module.h"

namespace devserver {

// The interface service's older registration route, "RegisterUser.ashx": each request's token is checked
// over its query exactly as received (HMAC-SHA1 under the service's copy of the key), then the five
// commands are answered. The event service's sample numbers (13800138000, 13900139000) are registered
// already and the SMS code is 246810; "Register" adds a number, "UpdateMailPass" changes its password.
// Records name the command, a masked number and the result, never a query, password or code.
class RegisterServiceModule : public Module {
public:
    // The same dummy value as the app's default setting "register_sign_key".
    static constexpr const char* kSignKey = "00000000-0000-4000-8000-0000000d5e7a";
    static constexpr const char* kSmsCode = "246810";

    struct Account {
        std::string nickname;
        std::string grade;
        std::string sex;
        std::string password;
    };

    std::string Name() const override { return "register-service"; }
    bool Install(Registry& registry, std::string& error) override;

    // The account of a number, and whether there is one.
    bool Find(const std::string& mobile, Account& account) const;
    int RefusedTokens() const;

    // The reply body to a raw query ("cmd=...&token=..."); public for the tools' tests.
    std::string Answer(const std::string& rawQuery);

private:
    mutable std::mutex mutex_;
    std::map<std::string, Account> accounts_;
    int refusedTokens_ = 0;
    Server* server_ = nullptr;
};

}  // namespace devserver

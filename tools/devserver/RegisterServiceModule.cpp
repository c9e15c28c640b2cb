/*
 * Answers registration queries on one web route and keeps the accounts in memory. The route's
 * handler cuts the raw query out of the request target and hands it to Answer, which checks the
 * token before decoding a single field, runs one command on the account table and returns a small
 * JSON reply. The HTTP library may run handlers on several threads, so the account table and the
 * refusal counter are touched only under mutex_. Answer also works before Install, with an empty
 * table and no records written.
 */
#include "RegisterServiceModule.h"

#include <openssl/evp.h>
#include <openssl/hmac.h>

#include <vector>

#include "InterfaceModule.h"
#include "Server.h"

namespace devserver {

namespace {

constexpr const char* kTokenPart = "&token=";

// Lower case matters: Answer compares tokens as plain strings, so the same digest in capitals is
// refused. The byte 0xAF becomes "af".
std::string Hex(const unsigned char* data, unsigned int length) {
    static const char digits[] = "0123456789abcdef";
    std::string out;
    for (unsigned int i = 0; i < length; ++i) {
        out += digits[data[i] >> 4];
        out += digits[data[i] & 15];
    }
    return out;
}

// The key is used twice, as the HMAC key and inside the signed text after the query. The query
// must be the undecoded one, since a single changed percent escape gives another digest. SHA-1's
// 20 bytes come out as 40 digits.
std::string Token(const std::string& query) {
    const std::string key = RegisterServiceModule::kSignKey;
    const std::string text = query + "&tykey=" + key + "&method=HMACSHA1&partner=sorvik";
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    HMAC(EVP_sha1(), key.data(), static_cast<int>(key.size()), reinterpret_cast<const unsigned char*>(text.data()),
         text.size(), digest, &length);
    return Hex(digest, length);
}

// The message goes in unescaped, so it must hold no quotes, backslashes or line breaks; the
// callers here pass fixed texts.
std::string Reply(int code, const std::string& message) {
    return "{\"ResultCode\":" + std::to_string(code) + ",\"ResultMessage\":\"" + message + "\"}";
}

// "138****8000": enough to tell the numbers apart in a record.
std::string Masked(const std::string& mobile) {
    // This also keeps size() - 4 below from wrapping round on an empty or very short number.
    if (mobile.size() < 7) return "****";
    return mobile.substr(0, 3) + "****" + mobile.substr(mobile.size() - 4);
}

}  // namespace

bool RegisterServiceModule::Install(Registry& registry, std::string&) {
    server_ = &registry.GetServer();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        accounts_["13800138000"] = Account{"小明", "3", "男", "hello123"};
        accounts_["13900139000"] = Account{"小红", "2", "女", "hello123"};
    }
    registry.Get(
        "/gamegroupinterface/RegisterUser\\.ashx",
        [this](const httplib::Request& request, httplib::Response& response) {
            // The query exactly as the app sent and signed it.
            const size_t mark = request.target.find('?');
            // A target without "?" gives an empty query, which Answer refuses for want of a token.
            const std::string raw = mark == std::string::npos ? std::string() : request.target.substr(mark + 1);
            response.set_content(Answer(raw), "application/json; charset=utf-8");
        },
        "gamegroupinterface/RegisterUser.ashx?cmd=...&token=<hmac>");
    return true;
}

std::string RegisterServiceModule::Answer(const std::string& raw) {
    // The last marker counts, and all that follows it is the token:
    // "cmd=CheckPhone&mobile=1&token=ab" splits into "cmd=CheckPhone&mobile=1" and "ab".
    const size_t at = raw.rfind(kTokenPart);
    const std::string query = at == std::string::npos ? raw : raw.substr(0, at);
    const std::string token = at == std::string::npos ? std::string() : raw.substr(at + std::string(kTokenPart).size());
    if (token.empty() || token != Token(query)) {
        std::lock_guard<std::mutex> lock(mutex_);
        ++refusedTokens_;
        if (server_) server_->Record("register-service: a request with a wrong token refused");
        return Reply(-100, "token");
    }
    // A repeated field keeps its last value. Reading a missing one through [] yields an empty
    // string, so the checks below treat missing and empty alike.
    std::map<std::string, std::string> values;
    for (const auto& field : InterfaceModule::DecodeForm(query)) {
        values[field.first] = field.second;
    }
    const std::string cmd = values["cmd"];
    const std::string mobile = values["mobile"];
    // Code 0 with no message stays the answer for an unknown command.
    int code = 0;
    std::string message;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        const auto account = accounts_.find(mobile);
        const bool known = account != accounts_.end();
        // The next two commands read the same lookup in opposite ways: for a registered number
        // CheckPhone gives -4 and PhoneRndomCode gives 1.
        if (cmd == "CheckPhone") {
            code = known ? -4 : 1;
            message = known ? "该手机号已经被注册" : "验证码已发送";
        } else if (cmd == "PhoneRndomCode") {
            code = known ? 1 : -3;
            message = known ? "验证码已发送" : "手机号未注册";
        } else if (cmd == "CheckRndomCode") {
            code = values["code"] == kSmsCode ? 1 : 0;
        } else if (cmd == "Register") {
            if (known) {
                code = -3;
                message = "该手机号已经被注册";
            } else if (mobile.empty() || values["babyname"].empty() || values["pwd"].empty()) {
                code = 0;
            } else {
                accounts_[mobile] = Account{values["babyname"], values["grade"], values["sex"], values["pwd"]};
                code = 1;
            }
        } else if (cmd == "UpdateMailPass") {
            if (!known) {
                code = -3;
                message = "用户不存在";
            } else if (values["newpass"].empty()) {
                code = 0;
            } else {
                // The iterator is still valid because the lock has been held since the lookup.
                account->second.password = values["newpass"];
                code = 1;
            }
        }
    }
    // Written after the lock is released, so a record hook may call Find or RefusedTokens from
    // here.
    if (server_) server_->Record("register-service: " + cmd + " " + Masked(mobile) + " -> " + std::to_string(code));
    return Reply(code, message);
}

// Copies the account out under the lock, so the caller's copy is unaffected by later changes. When
// the number is unknown, the argument is left as it was.
bool RegisterServiceModule::Find(const std::string& mobile, Account& account) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto found = accounts_.find(mobile);
    if (found == accounts_.end()) return false;
    account = found->second;
    return true;
}

int RegisterServiceModule::RefusedTokens() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return refusedTokens_;
}

}  // namespace devserver

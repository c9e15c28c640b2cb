/*
 * Answers signed JSON requests over HTTP GET: phone registration, passwords, play counts and
 * mental-arithmetic challenges. Install loads the data files and then adds three routes that lead
 * to Handle, which checks a request's form and signature, locks mutex_ and lets Dispatch pick the
 * command. What runs under Dispatch therefore expects the lock to be held, while PasswordOf,
 * PeopleOfPhone and ArithmeticHolderOf take it themselves for callers from outside. New people,
 * passwords, phone bindings and arena wins go into the members beside the loaded data; nothing
 * here writes them back to a file.
 */
#include "EventServiceModule.h"

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <stdexcept>

#include <boost/property_tree/json_parser.hpp>

#include "AccountStore.h"
#include "DataFiles.h"
#include "PlayerDataModule.h"
#include "Server.h"
#include "crypto/md5.h"
#include "strings/JsonDepth.h"

namespace devserver {

namespace {

using boost::property_tree::ptree;

// Handle compares a request's member names with one of these as a whole list, so a different
// order, a repeated name or an extra one is refused. The first list, for type 0, differs by its
// SessionId.
const std::vector<std::string> kMembers0 = {"AppId", "Cmd", "UnixTime", "Ver", "Noce", "JsonParts", "SessionId", "SKey"};
const std::vector<std::string> kMembers1 = {"AppId", "Cmd", "UnixTime", "Ver", "Noce", "JsonParts", "SKey"};

// True for exactly size ASCII digits. Callers that accept any length pass text.size(), and since
// an empty text then passes, they test for empty separately.
bool Digits(const std::string& text, size_t size) {
    if (text.size() != size) {
        return false;
    }
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// The service's JSON text: members in this order, "Value" always present.
std::string Json(const ptree& tree) {
    std::ostringstream out;
    boost::property_tree::write_json(out, tree, false);
    std::string text = out.str();
    // write_json ends its text with a newline, which has to go because callers cut off the last
    // character as the closing brace.
    if (!text.empty() && text.back() == '\n') {
        text.pop_back();
    }
    return text;
}

// Builds the reply around every command's result. valueJson is pasted in as it stands, so it must
// already be valid JSON; the default is an empty JSON string. Envelope(1, "ok", "[]") gives
// {"ResultCode":1,"ResultMessage":"ok","Value":[]}: the substr strips the braces of the written
// tree so that its member can stand between the other two.
std::string Envelope(int code, const std::string& message, const std::string& valueJson = "\"\"") {
    ptree tree;
    tree.put("ResultMessage", message);
    std::string text = Json(tree);
    // ResultCode as a number and Value as JSON, which the tree writer would turn into texts.
    return "{\"ResultCode\":" + std::to_string(code) + "," + text.substr(1, text.size() - 2) +
           ",\"Value\":" + valueJson + "}";
}

}  // namespace

// Makes a phone number fit for the server's record: 11 digits keep the first three and the last
// four, with 11 - 7 = 4 stars between. The length test also keeps size() - 7 from wrapping below
// zero.
std::string EventServiceModule::Masked(const std::string& phone) {
    if (phone.size() < 7) {
        return std::string(phone.size(), '*');
    }
    return phone.substr(0, 3) + std::string(phone.size() - 7, '*') + phone.substr(phone.size() - 4);
}

// Fills the phone, backup, play-count and password tables. store_ must be set before, as the ids
// under "phones" are looked up there. Entries read before an error stay in the members, so a false
// result has to stop the start.
bool EventServiceModule::Load(const std::string& text, std::string& error) {
    // A get without a default, get_child, get_value and std::stoi all throw on missing or
    // malformed data, and the catch below turns that into the error text. Of the file's sections
    // only "playCounts" may be absent.
    try {
        ptree tree;
        std::istringstream in(text);
        boost::property_tree::read_json(in, tree);
        smsCode_ = tree.get<std::string>("smsCode");
        for (const auto& phone : tree.get_child("phones")) {
            for (const auto& id : phone.second) {
                const int userId = id.second.get_value<int>();
                // A phone may only list accounts of the store. The ids in the other sections are
                // taken without this lookup.
                if (!store_->Find(userId)) {
                    error = std::string(kDataFile) + ": no account " + std::to_string(userId);
                    return false;
                }
                phones_[phone.first].push_back(userId);
            }
        }
        for (const auto& id : tree.get_child("fromBackup")) {
            fromBackup_.insert(id.second.get_value<int>());
        }
        if (auto plays = tree.get_child_optional("playCounts")) {
            for (const auto& entry : *plays) {
                plays_[std::stoi(entry.first)] = entry.second.get_value<int>();
            }
        }
        for (const auto& entry : tree.get_child("passwords")) {
            passwords_[std::stoi(entry.first)] = entry.second.get_value<std::string>();
        }
    } catch (const std::exception& e) {
        error = std::string(kDataFile) + ": " + e.what();
        return false;
    }
    return true;
}

// The order matters: server_ gives the data paths, store_ is needed by Load and LoadArithmetic to
// check user ids, and the routes come last, once the tables are filled.
bool EventServiceModule::Install(Registry& registry, std::string& error) {
    server_ = &registry.GetServer();
    const PlayerDataModule* players = server_->Find<PlayerDataModule>();
    if (!players) {
        error = "the event service needs the player-data module's account store";
        return false;
    }
    store_ = &players->Store();
    // A data folder without the file knows no numbers.
    const std::string path = server_->DataPath(kDataFile);
    struct stat info {};
    std::string text;
    // A failing stat skips the file; a file that is there but cannot be read or parsed fails the
    // installation.
    if (::stat(path.c_str(), &info) == 0 && (!ReadWholeFile(path, text, error) || !Load(text, error))) {
        return false;
    }
    // Both return true when their data is absent, so only broken data ends the installation here.
    if (!LoadArithmeticGames(error) || !LoadArithmetic(error)) {
        return false;
    }
    struct Route {
        const char* path;
        int type;
    };
    // The base API root signs as the interface service does.
    for (const Route& route : {Route{"/api/Transport/EventHandle", 0}, Route{"/v1/rat/EventHandle", 1},
                               Route{kBaseApiPath, 0}}) {
        // A copy for the lambda to capture by value: the handler outlives this loop, and a
        // reference to route would dangle.
        const int type = route.type;
        registry.Get(
            route.path,
            [this, type](const httplib::Request& request, httplib::Response& response) {
                // A request without the json parameter yields an empty text, which Handle refuses
                // as not being JSON.
                response.set_content(Handle(type, request.get_param_value("json")), "application/json; charset=utf-8");
            },
            std::string(route.path + 1) + "?json=<signed request>");
    }
    return true;
}

// Gives an empty text for a user without a password entry. It locks mutex_, which is not
// recursive, so code running under Dispatch must read passwords_ directly.
std::string EventServiceModule::PasswordOf(int userId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = passwords_.find(userId);
    return it == passwords_.end() ? std::string() : it->second;
}

// The locking entrance to PeopleOf for callers outside Dispatch; the list is returned by value and
// stays usable after the lock is released.
std::vector<EventServiceModule::Person> EventServiceModule::PeopleOfPhone(const std::string& phone) const {
    std::lock_guard<std::mutex> lock(mutex_);
    return PeopleOf(phone);
}

// A phone counts as registered when it has an entry in phones_ or when a person added by
// RegisterUser carries it as the name. The caller holds mutex_.
bool EventServiceModule::Registered(const std::string& phone) const {
    if (phones_.count(phone)) {
        return true;
    }
    for (const Person& p : added_) {
        if (p.name == phone) {
            return true;
        }
    }
    return false;
}

// Looks through the people added by RegisterUser, who are not looked up in store_. The pointer
// leads into added_, so use it before added_ changes and while mutex_ is held.
const EventServiceModule::Person* EventServiceModule::FindPerson(int userId) const {
    for (const Person& p : added_) {
        if (p.userId == userId) {
            return &p;
        }
    }
    return nullptr;
}

// Joins two sources for one phone: first the ids bound to it in phones_, in their order, then the
// people registered under it. The caller holds mutex_.
std::vector<EventServiceModule::Person> EventServiceModule::PeopleOf(const std::string& phone) const {
    std::vector<Person> people;
    auto it = phones_.find(phone);
    if (it != phones_.end()) {
        for (int userId : it->second) {
            // The store is asked first and added_ second, because AuthenCheckRCodeAndUpPhone can
            // bind either kind of user. An id found in neither is left out.
            if (const Account* a = store_->Find(userId)) {
                Person p;
                p.userId = a->userId;
                p.name = a->name;
                p.school = a->school[2];
                // The store keeps avatar paths relative to the server, so the base address goes in
                // front; an account without an avatar keeps an empty text rather than a bare
                // address.
                p.avatar = a->avatarUrl.empty() ? std::string() : server_->BaseUrl() + a->avatarUrl;
                p.teacher = a->teacher;
                p.fromBackup = fromBackup_.count(userId) != 0;
                people.push_back(p);
            } else if (const Person* added = FindPerson(userId)) {
                people.push_back(*added);
            }
        }
    }
    for (const Person& p : added_) {
        // Someone who registered with this phone and was later bound to it as well is already in
        // the list from phones_; the find keeps that person from appearing twice.
        if (p.name == phone && (it == phones_.end() || std::find(it->second.begin(), it->second.end(), p.userId) ==
                                                           it->second.end())) {
            people.push_back(p);
        }
    }
    return people;
}

// Checks a request before any command sees it. type 0 and 1 differ in the expected member list and
// in the text that is signed. A refusal is recorded and answered with code -100.
std::string EventServiceModule::Handle(int type, const std::string& json) {
    ptree tree;
    try {
        // The depth is checked on the raw text because read_json recurses with each level, and a
        // deeply nested text could exhaust the stack. The throw shares the answer for malformed
        // JSON.
        if (JsonNestedTooDeeply(json)) {
            throw std::runtime_error("nested too deeply");
        }
        std::istringstream in(json);
        boost::property_tree::read_json(in, tree);
    } catch (const std::exception&) {
        server_->Record("event-service: refused a request that is not JSON");
        return Envelope(-100, "请求格式错误");
    }
    // The tree keeps members in the order of the text and keeps repeated names, which is what
    // makes the list comparison below exact.
    std::vector<std::string> members;
    for (const auto& member : tree) {
        members.push_back(member.first);
    }
    // The empty defaults let a request with missing members get as far as the check below, which
    // refuses it, instead of throwing here.
    const std::string cmd = tree.get<std::string>("Cmd", "");
    const std::string appId = tree.get<std::string>("AppId", "");
    const std::string time = tree.get<std::string>("UnixTime", "");
    const std::string noce = tree.get<std::string>("Noce", "");
    // The digest covers the names, their order and their spelling ("Methord", "AppID", "Noce") as
    // well as the values, so changing any character here breaks clients that sign the same text.
    // Only type 0 signs Company, Ver and SessionId.
    const std::string expected =
        type == 0 ? MD5Hex("Company=wkpn&Ver=1.0.0&Methord=MD5&AppID=" + appId + "&Cmd=" + cmd + "&UnixTime=" + time +
                           "&Noce=" + noce + "&AppKey=" + kAppKey + "&SessionId=" + tree.get<std::string>("SessionId", ""))
                  : MD5Hex("Methord=MD5&AppID=" + appId + "&Cmd=" + cmd + "&UnixTime=" + time + "&Noce=" + noce +
                           "&AppKey=" + kAppKey);
    // All three must hold: the exact member list, a Noce of six digits and a matching SKey. One
    // answer serves for each of them.
    if (members != (type == 0 ? kMembers0 : kMembers1) || !Digits(noce, 6) ||
        tree.get<std::string>("SKey", "") != expected) {
        server_->Record("event-service: refused " + (cmd.empty() ? std::string("a request") : cmd) +
                        " (members, Noce or signature)");
        return Envelope(-100, "签名错误");
    }
    int code = 0;
    std::string reply;
    {
        // The lock spans the whole command, so a check and the change that follows it, such as
        // Registered and then adding the person, cannot interleave with another request.
        std::lock_guard<std::mutex> lock(mutex_);
        // get_child cannot throw here, since the member list has already shown that JsonParts is
        // present.
        reply = Dispatch(cmd, tree.get_child("JsonParts"), code);
    }
    return reply;
}

// Runs one command with mutex_ held and returns the complete reply text; code receives the same
// result number as the reply. The parts are read with defaults, so a missing or unreadable one
// becomes an empty text or 0 and meets the command's own checks.
std::string EventServiceModule::Dispatch(const std::string& cmd, const Parts& parts, int& code) {
    // Commands name the phone either "tel" or "phone"; "tel" wins when both are there. The code
    // below works the same way with "ckcode" before "code".
    const std::string phone = parts.get<std::string>(parts.count("tel") ? "tel" : "phone", "");
    const std::string codeText = parts.get<std::string>(parts.count("ckcode") ? "ckcode" : "code", "");
    // The code is compared with the single smsCode_ for all phones. The commands that report a
    // code as sent only answer; they neither create nor store one.
    const bool codeOk = codeText == smsCode_;
    // Ends a command that concerns a phone: sets code, records the result with the number masked
    // and wraps the message. The lambda captures by reference, so it must not outlive this call.
    auto done = [&](int result, const std::string& message, const std::string& value = "\"\"") {
        code = result;
        server_->Record("event-service: " + cmd + " " + Masked(phone) + " -> " + std::to_string(result));
        return Envelope(result, message, value);
    };
    // Builds the JSON array of the phone's people for Value. With getUserType "student" teachers
    // are dropped; nobody left gives "[]".
    auto list = [&](bool withType) {
        const bool pupilsOnly = parts.get<std::string>("getUserType", "") == "student";
        std::string out = "[";
        for (const Person& p : PeopleOf(phone)) {
            if (pupilsOnly && p.teacher) {
                continue;
            }
            ptree row;
            row.put("Avatar", p.avatar);
            row.put("UserId", std::to_string(p.userId));
            row.put("TrueName", p.name);
            row.put("SchoolName", p.school);
            std::string text = Json(row);
            if (withType) {
                // The closing brace is taken off to append the two members as numbers, which the
                // tree would write as texts. A teacher not from the backup ends in
                // ,"UserType":2,"FromBak":0}.
                text.pop_back();
                text += ",\"UserType\":" + std::to_string(p.teacher ? 2 : 0) +
                        ",\"FromBak\":" + std::to_string(p.fromBackup ? 1 : 0) + "}";
            }
            // The length exceeds 1 once a row follows the opening bracket, so the first row gets
            // no comma.
            out += (out.size() > 1 ? "," : "") + text;
        }
        return out + "]";
    };
    const bool phoneOk = Digits(phone, 11);

    // The arithmetic commands build their own record lines, because the one from done names a
    // phone.
    if (cmd == "ArithmeticSubjectList") return ArithmeticSubjectList(parts, code);
    if (cmd == "ArithmeticAdd") return ArithmeticAdd(parts, code);

    if (cmd == "GetUserCanPlayGameCount") {
        // The app's writer sends every number as a decimal text.
        const std::string userText = parts.get<std::string>("userId", "");
        // At most nine digits keep std::stoi in range, as 999999999 is below the int limit of
        // 2147483647. Anything else becomes 0, which the next check turns away.
        const int userId = Digits(userText, userText.size()) && !userText.empty() && userText.size() <= 9
                               ? std::stoi(userText) : 0;
        const std::string category = parts.get<std::string>("category", "");
        if (userId == 0 || !store_->Find(userId)) {
            code = 0;
            server_->Record("event-service: " + cmd + " of an unknown user -> 0");
            return Envelope(0, "用户不存在");
        }
        // The category is compared as text: "1" reads plays_, "2" reads arithmeticPlays_, and
        // anything else is refused before a table is chosen.
        if (category != "1" && category != "2") {
            code = 0;
            server_->Record("event-service: " + cmd + " of category " + category + " -> 0");
            return Envelope(0, "未知类别");
        }
        const std::map<int, int>& counts = category == "2" ? arithmeticPlays_ : plays_;
        const auto left = counts.find(userId);
        // A user without an entry has kDefaultPlays. The count is only looked up, not reduced, by
        // this command.
        const int plays = left == counts.end() ? kDefaultPlays : left->second;
        code = 1;
        server_->Record("event-service: " + cmd + " " + userText + " category " + category + " -> " +
                        std::to_string(plays));
        return Envelope(1, "成功", "{\"UserCount\":" + std::to_string(plays) + "}");
    }

    if (cmd == "ArithmeticList") {
        return ArithmeticList(parts, code);
    }

    // Registering needs a phone that is still free and resetting a password needs a known one, so
    // the same code -4 stands for opposite findings in this command and the next.
    if (cmd == "RegisterSendSms") {
        if (!phoneOk) return done(0, "手机号格式不正确");
        if (Registered(phone)) return done(-4, "该手机号码已被注册");
        return done(1, "验证码已发送");
    }
    if (cmd == "ForgetPassSendSms") {
        if (!phoneOk) return done(0, "手机号格式不正确");
        if (!Registered(phone)) return done(-4, "该号码未注册");
        return done(1, "验证码已发送");
    }
    if (cmd == "SendVerificationCode" || cmd == "AuthenGetRandCode") {
        if (!phoneOk) return done(0, "手机号格式不正确");
        return done(1, "验证码已发送");
    }
    if (cmd == "RegisterCheckRandCode") {
        return codeOk ? done(1, "验证成功") : done(0, "验证码错误");
    }
    // The list goes with the confirmation so that one reply names the accounts behind the phone.
    // This command adds UserType and FromBak; GetVerificationUserList leaves them out.
    if (cmd == "ForgetPassCheckRandCode") {
        if (!codeOk) return done(0, "验证码错误");
        return done(1, "验证成功", list(true));
    }
    if (cmd == "GetVerificationUserList") {
        if (!codeOk) return done(0, "验证码错误");
        return done(1, "验证成功", list(false));
    }
    if (cmd == "RegisterUser") {
        const std::string pass = parts.get<std::string>("pass", "");
        if (!phoneOk || Registered(phone)) return done(0, "该手机号码不能注册");
        if (pass.empty() || pass != parts.get<std::string>("pass2", "")) return done(0, "两次密码输入不一致");
        // The phone becomes the name, and Registered and PeopleOf find the person by exactly that.
        // The other fields keep their defaults.
        Person p;
        p.userId = nextUserId_++;
        p.name = phone;
        added_.push_back(p);
        passwords_[p.userId] = pass;
        return done(1, "注册成功");
    }
    // The two commands share their ending. ResetUserPassword carries the password as "pass",
    // UpdateUserPassword as "pwd", and the latter also needs the right code and a user who belongs
    // to the phone.
    if (cmd == "ResetUserPassword" || cmd == "UpdateUserPassword") {
        const int userId = parts.get<int>("userId", 0);
        const std::string pass = parts.get<std::string>(cmd == "ResetUserPassword" ? "pass" : "pwd", "");
        if (cmd == "UpdateUserPassword") {
            if (!codeOk) return done(0, "验证码错误");
            bool ofPhone = false;
            for (const Person& p : PeopleOf(phone)) ofPhone |= p.userId == userId;
            if (!ofPhone) return done(0, "用户不存在");
        }
        // The user may come from the store or from a registration in this run. A missing or
        // unreadable userId has become 0 and is looked up like any other id.
        if (!store_->Find(userId) && !FindPerson(userId)) return done(0, "用户不存在");
        if (pass.empty()) return done(0, "密码不能为空");
        // Replaces a password loaded from the data file as well as an earlier change; PasswordOf
        // returns the new one from here on.
        passwords_[userId] = pass;
        return done(1, "密码修改成功");
    }
    if (cmd == "AuthenCheckRCodeAndUpPhone") {
        const int userId = parts.get<int>("userId", 0);
        if (!codeOk) return done(0, "验证码错误");
        if (!phoneOk || (!store_->Find(userId) && !FindPerson(userId))) return done(0, "绑定失败");
        // The brackets create an entry for a phone not seen before, which makes Registered true
        // for it. The find keeps a repeated binding from listing the user twice.
        auto& ids = phones_[phone];
        if (std::find(ids.begin(), ids.end(), userId) == ids.end()) ids.push_back(userId);
        return done(1, "绑定成功");
    }
    return done(0, "未知命令");
}

// ---- mental arithmetic

bool EventServiceModule::LoadArithmeticGames(std::string& error) {
    // Loads one ready reply per game from the folder, keyed by the number in the file name, for
    // ArithmeticSubjectList to hand out.
    const std::string folder = server_->DataPath(kArithmeticGames);
    std::error_code failure;
    if (!std::filesystem::is_directory(folder, failure)) {
        return true;  // a data folder without it serves no questions
    }
    for (const auto& entry : std::filesystem::directory_iterator(folder, failure)) {
        const std::string name = entry.path().filename().string();
        const std::string stem = entry.path().stem().string();
        // Takes only names such as "12.json", which becomes game 12; "notes.json" and "12.txt" are
        // passed over without an error. The limit of nine digits keeps the std::stoi below in
        // range.
        if (entry.path().extension() != ".json" || !Digits(stem, stem.size()) || stem.empty() || stem.size() > 9) {
            continue;
        }
        std::string text;
        if (!ReadWholeFile(entry.path().string(), text, error)) {
            return false;
        }
        // The parse is a check only: the text must be JSON with a numeric ResultCode. The tree is
        // then dropped and the file's own text stored, so its numbers keep their form.
        try {
            ptree tree;
            std::istringstream in(text);
            boost::property_tree::read_json(in, tree);
            tree.get<int>("ResultCode");
        } catch (const std::exception& e) {
            error = std::string(kArithmeticGames) + "/" + name + ": " + e.what();
            return false;
        }
        arithmeticGames_[std::stoi(stem)] = text;
    }
    // A folder that cannot be opened gives an iterator already at its end, so the loop is skipped
    // and the error shows up here.
    if (failure) {
        error = std::string(kArithmeticGames) + ": " + failure.message();
        return false;
    }
    return true;
}

// Reads the arenas of each grade and the play counts of category "2". store_ must be set, since
// holders are looked up in it. As in Load, entries read before an error stay.
bool EventServiceModule::LoadArithmetic(std::string& error) {
    const std::string name = "arithmetic/challenges.json";
    const std::string path = server_->DataPath(name);
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return true;  // a data folder without it has no challenges
    }
    std::string text;
    if (!ReadWholeFile(path, text, error)) {
        return false;
    }
    try {
        ptree tree;
        std::istringstream in(text);
        boost::property_tree::read_json(in, tree);
        for (const auto& grade : tree.get_child("grades")) {
            ArithmeticGrade& g = arithmetic_[std::stoi(grade.first)];
            // "other", "Score" and "Time" default to 0, while "challenges", "GameId", "GameName"
            // and "UserId" must be present or the load fails.
            g.other = grade.second.get<int>("other", 0);
            for (const auto& entry : grade.second.get_child("challenges")) {
                Arena a;
                a.gameId = entry.second.get<int>("GameId");
                a.name = entry.second.get<std::string>("GameName");
                a.holder = std::stoi(entry.second.get<std::string>("UserId"));
                a.score = entry.second.get<int>("Score", 0);
                a.time = entry.second.get<int>("Time", 0);
                // Holder 0 stands for an arena that nobody holds and skips the lookup; any other
                // id must be an account.
                if (a.holder != 0 && !store_->Find(a.holder)) {
                    error = name + ": no account " + std::to_string(a.holder);
                    return false;
                }
                g.arenas.push_back(a);
            }
        }
        if (auto plays = tree.get_child_optional("playCounts")) {
            for (const auto& entry : *plays) {
                arithmeticPlays_[std::stoi(entry.first)] = entry.second.get_value<int>();
            }
        }
    } catch (const std::exception& e) {
        error = name + ": " + e.what();
        return false;
    }
    return true;
}

// Looks up the stored reply for GameId. A text that is empty, not all digits or longer than nine
// digits is looked up as 0.
std::string EventServiceModule::ArithmeticSubjectList(const Parts& parts, int& code) {
    const std::string gameText = parts.get<std::string>("GameId", "");
    const int gameId = Digits(gameText, gameText.size()) && !gameText.empty() && gameText.size() <= 9
                           ? std::stoi(gameText) : 0;
    const auto game = arithmeticGames_.find(gameId);
    if (game == arithmeticGames_.end()) {
        code = 0;
        server_->Record("event-service: ArithmeticSubjectList " + std::to_string(gameId) + " -> no such game");
        return Envelope(0, "没有这个挑战");
    }
    code = 1;
    server_->Record("event-service: ArithmeticSubjectList " + std::to_string(gameId) + " -> " +
                    std::to_string(game->second.size()) + " bytes");
    // The file's text is the whole reply, with its own ResultCode, so it is not wrapped in
    // Envelope.
    return game->second;
}

std::string EventServiceModule::ArithmeticAdd(const Parts& parts, int& code) {
    // The client's own report: the wire form stays, and a real service must not take it on trust.
    const int gameId = parts.get<int>("GameId", 0);
    // Member names are case sensitive: this command sends "userid", where the others read here
    // send "userId".
    const std::string userId = parts.get<std::string>("userid", "");
    const int success = parts.get<int>("success", 0);
    const int score = parts.get<int>("score", 0);
    const int time = parts.get<int>("Time", 0);
    server_->Record("event-service: ArithmeticAdd game " + std::to_string(gameId) + " user " + userId + " success " +
                    std::to_string(success) + " score " + std::to_string(score) + " time " + std::to_string(time));
    const bool known = Digits(userId, userId.size()) && !userId.empty() && userId.size() <= 9;
    const Account* account = known ? store_->Find(std::stoi(userId)) : nullptr;
    // A report changes the arena only with success 1, a positive game id and a user of the store.
    // The latest such win replaces the entry whatever its score, and the reply is 1 in either
    // case.
    if (success == 1 && gameId > 0 && account) {
        ArithmeticHolder& holder = arithmeticHolders_[gameId];
        holder.userId = userId;
        holder.name = account->name;
        holder.avatar = account->avatarUrl.empty() ? std::string() : server_->BaseUrl() + account->avatarUrl;
        holder.score = score;
        holder.time = time;
    }
    code = 1;
    return Envelope(1, "成功");
}

// Copies the uploaded winner of a game out under the lock. It returns false and leaves holder as
// it was when no win has been uploaded, even if the data file names a holder.
bool EventServiceModule::ArithmeticHolderOf(int gameId, ArithmeticHolder& holder) const {
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = arithmeticHolders_.find(gameId);
    if (it == arithmeticHolders_.end()) {
        return false;
    }
    holder = it->second;
    return true;
}

// Lists a grade's arenas with their present holders. A grade without data still gets code 1, with
// an empty list and Other 0.
std::string EventServiceModule::ArithmeticList(const Parts& parts, int& code) {
    const std::string gradeText = parts.get<std::string>("Class", "");
    // Digits with size 1 accepts a single digit, so "3" becomes 3, while "10" or an empty text
    // becomes 0.
    const int grade = Digits(gradeText, 1) ? gradeText[0] - '0' : 0;
    const auto found = arithmetic_.find(grade);
    std::string value = "[";
    int other = 0;
    size_t count = 0;
    if (found != arithmetic_.end()) {
        other = found->second.other;
        for (const Arena& a : found->second.arenas) {
            // A win uploaded since the start takes the arena.
            ArithmeticHolder h;
            // The holder is chosen in this order: an uploaded win, the account named by the data
            // file with its score and time, or nobody, shown as user "0".
            const auto won = arithmeticHolders_.find(a.gameId);
            if (won != arithmeticHolders_.end()) {
                h = won->second;
            } else if (const Account* holder = a.holder ? store_->Find(a.holder) : nullptr) {
                h.userId = std::to_string(a.holder);
                h.name = holder->name;
                h.avatar = holder->avatarUrl.empty() ? std::string() : server_->BaseUrl() + holder->avatarUrl;
                h.score = a.score;
                h.time = a.time;
            } else {
                h.userId = "0";
            }
            ptree row;
            row.put("GameName", a.name);
            row.put("UserId", h.userId);
            row.put("UserName", h.name);
            row.put("IcoUrl", h.avatar);
            // The numbers as numbers, which the tree writer would turn into texts.
            std::string text = Json(row);
            // Strips the braces of the written row and sets the numbers around its texts: GameId
            // in front, Score and Time behind.
            text = "{\"GameId\":" + std::to_string(a.gameId) + "," + text.substr(1, text.size() - 2) +
                   ",\"Score\":" + std::to_string(h.score) + ",\"Time\":" + std::to_string(h.time) + "}";
            // count supplies the comma for every row but the first and ends as the number of
            // challenges in the record.
            value += (count++ ? "," : "") + text;
        }
    }
    value += "]";
    code = 1;
    server_->Record("event-service: ArithmeticList class " + gradeText + " -> " + std::to_string(count) +
                    " challenges");
    std::string reply = Envelope(1, "成功", value);
    // Today's challengers stand beside "Value".
    const std::string at = ",\"Value\":";
    // Envelope has no place for a further member, so Other is inserted before "Value". find
    // returns the first match, which is the envelope's own, as only the code and the fixed message
    // stand before it.
    reply.insert(reply.find(at), ",\"Other\":" + std::to_string(other));
    return reply;
}

}  // namespace devserver

/*
 * Signs a game client in over several packets, with the progress kept in the session's State. A
 * token or user id binds the account at once through SignInAs. A name, platform login or QR key
 * only yields a list, whose ids are stored as offered, and SelectAccount then binds one of them.
 * The role handlers work on the bound userId, where 0 means nobody signed in. Load fills the login
 * tables once during Install, and after that only the created roles and the account-to-session map
 * change; the roles are under a mutex because HasRole may be called from any thread.
 */
#include "SignInModule.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <sstream>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "AccountStore.h"
#include "DataFiles.h"
#include "EventServiceModule.h"
#include "PlayerDataModule.h"
#include "Server.h"

namespace devserver {

namespace {

constexpr std::uint32_t kCheckAccount = 0x121000;
constexpr std::uint32_t kCheckAccountNew = 0x121010;
constexpr std::uint32_t kSelectAccount = 0x121011;
constexpr std::uint32_t kRoleList = 0x121001;
constexpr std::uint32_t kCreateRole = 0x121003;
constexpr std::uint32_t kSelectRole = 0x121002;
// Added to a request's opcode to form its reply's: 0x121010 is answered with 0x141010.
constexpr std::uint32_t kReplyOffset = 0x20000;
constexpr std::uint32_t kKickedElsewhere = 0x145A8E;
constexpr int kKindToken = 11;
constexpr int kKindUserId = 13;
constexpr int kKindName = 1;
constexpr int kKindPlatform = 2;
constexpr int kKindQRCode = 3;
// The longest name, password, key or token read; longer ones are refused.
constexpr int kMaxField = 1024;

// One row of a list.
struct Entry {
    int userId = 0;
    std::string name;
    std::string school;
    std::string avatar;
    bool teacher = false;
};

// A JSON string with everything outside printable ASCII as \u escapes (surrogate pairs above the BMP).
std::string Escaped(const std::string& text) {
    std::string out = "\"";
    auto unit = [&out](unsigned code) {
        char buffer[8];
        // Six characters and the terminator fit, because callers pass at most 0xFFFF, which is
        // four hex digits.
        std::snprintf(buffer, sizeof buffer, "\\u%04x", code);
        out += buffer;
    };
    for (std::size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        unsigned code = c;
        int length = 1;
        if (c >= 0xF0 && i + 3 < text.size()) {
            code = ((c & 0x07u) << 18) | ((text[i + 1] & 0x3Fu) << 12) | ((text[i + 2] & 0x3Fu) << 6) |
                   (text[i + 3] & 0x3Fu);
            length = 4;
        } else if (c >= 0xE0 && i + 2 < text.size()) {
            code = ((c & 0x0Fu) << 12) | ((text[i + 1] & 0x3Fu) << 6) | (text[i + 2] & 0x3Fu);
            length = 3;
        } else if (c >= 0xC0 && i + 1 < text.size()) {
            code = ((c & 0x1Fu) << 6) | (text[i + 1] & 0x3Fu);
            length = 2;
        }
        i += length;
        if (code == '"' || code == '\\') {
            out += '\\';
            out += static_cast<char>(code);
        } else if (code >= 0x20 && code < 0x7F) {
            out += static_cast<char>(code);
        } else if (code > 0xFFFF) {
            code -= 0x10000;
            unit(0xD800 + (code >> 10));
            unit(0xDC00 + (code & 0x3FF));
        } else {
            unit(code);
        }
    }
    return out + "\"";
}

std::string ListJson(const std::vector<Entry>& entries) {
    std::string json = "{\"ResultCode\":1,\"ResultMessage\":" + Escaped("成功") + ",\"Value\":[";
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const Entry& e = entries[i];
        const std::string id = std::to_string(e.userId);
        json += (i ? ",{" : "{");
        // The same id goes out twice, as a string in UserId and as a bare number in gid; gid is
        // the value the client sends back to SelectAccount.
        json += "\"Avatar\":" + Escaped(e.avatar) + ",\"UserId\":" + Escaped(id) + ",\"gid\":" + id +
                ",\"TrueName\":" + Escaped(e.name) + ",\"SchoolName\":" + Escaped(e.school) +
                ",\"UserType\":" + (e.teacher ? "2" : "0") + ",\"MailNum\":\"0\"}";
    }
    return json + "]}";
}

// Phone numbers are masked in the records, as the event service masks them.
std::string Shown(const std::string& name) {
    // all_of is true for an empty range, so the empty name has to be excluded on its own.
    const bool digits = !name.empty() && std::all_of(name.begin(), name.end(), [](char c) { return c >= '0' && c <= '9'; });
    return digits ? EventServiceModule::Masked(name) : name;
}

bool ReadField(Packet& packet, std::string& out) { return packet.Body().GetUTF(out, kMaxField) >= 0; }

void Logins(const boost::property_tree::ptree& tree, const char* key, std::map<std::string, std::vector<int>>& out) {
    // Expects an object of arrays, login to account ids; array elements have no key in a property
    // tree, so only their values are read. A missing section leaves the map empty, and an id that
    // is no number throws, which Load turns into its error.
    if (auto child = tree.get_child_optional(key)) {
        for (const auto& login : *child) {
            for (const auto& id : login.second) {
                out[login.first].push_back(id.second.get_value<int>());
            }
        }
    }
}

}  // namespace

bool SignInModule::Load(const std::string& text, std::string& error) {
    try {
        boost::property_tree::ptree tree;
        std::istringstream in(text);
        boost::property_tree::read_json(in, tree);
        Logins(tree, "names", names_);
        Logins(tree, "platform", platform_);
        Logins(tree, "qrKeys", qrKeys_);
        if (auto tokens = tree.get_child_optional("tokens")) {
            for (const auto& token : *tokens) tokens_[token.first] = token.second.get_value<int>();
        }
        if (auto without = tree.get_child_optional("withoutRole")) {
            for (const auto& id : *without) withoutRole_.insert(id.second.get_value<int>());
        }
    } catch (const std::exception& e) {
        error = std::string(kDataFile) + ": " + e.what();
        return false;
    }
    // An id without an account fails the install here, rather than at the first sign-in that uses
    // it. Ids under withoutRole are not checked.
    for (const auto* logins : {&names_, &platform_, &qrKeys_}) {
        for (const auto& login : *logins) {
            for (int id : login.second) {
                if (!store_->Find(id)) {
                    error = std::string(kDataFile) + ": no account " + std::to_string(id);
                    return false;
                }
            }
        }
    }
    for (const auto& token : tokens_) {
        if (!store_->Find(token.second)) {
            error = std::string(kDataFile) + ": no account " + std::to_string(token.second);
            return false;
        }
    }
    return true;
}

bool SignInModule::Install(Registry& registry, std::string& error) {
    server_ = &registry.GetServer();
    players_ = server_->Find<PlayerDataModule>();
    events_ = server_->Find<EventServiceModule>();
    if (!players_ || !events_) {
        error = "the sign-in needs the player-data module's accounts and the event service's passwords";
        return false;
    }
    // Set before the file is read, because Load looks the ids up in the store.
    store_ = &players_->Store();
    const std::string path = server_->DataPath(kDataFile);
    struct stat info {};
    std::string text;
    // The file is optional: without it the tables stay empty and sign-in by user id or phone
    // number still works. A file that exists but can't be read or parsed fails the install.
    if (::stat(path.c_str(), &info) == 0 && (!ReadWholeFile(path, text, error) || !Load(text, error))) {
        return false;
    }
    // The contest signs in on its own socket the same way.
    registry.OnPacket(kCheckAccount, [this](Connection& c, Packet& p) { CheckAccount(c, p); }, kBothSockets);
    registry.OnPacket(kCheckAccountNew, [this](Connection& c, Packet& p) { CheckAccountNew(c, p); }, kBothSockets);
    registry.OnPacket(kSelectAccount, [this](Connection& c, Packet& p) { SelectAccount(c, p); }, kBothSockets);
    registry.OnPacket(kRoleList, [this](Connection& c, Packet&) { RoleList(c); }, kBothSockets);
    registry.OnPacket(kCreateRole, [this](Connection& c, Packet& p) { CreateRole(c, p); }, kBothSockets);
    registry.OnPacket(kSelectRole, [this](Connection& c, Packet& p) { SelectRole(c, p); }, kBothSockets);
    return true;
}

bool SignInModule::HasRole(int userId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Looked up first, so a created role outweighs the account's entry in withoutRole_, which is
    // never removed.
    if (created_.count(userId)) return true;
    return store_->Find(userId) && !withoutRole_.count(userId);
}

void SignInModule::Bind(Connection& connection, int userId) {
    connection.GetSession().State<State>().userId = userId;
    // Session keeps one state per type, so this is a separate object from the one above and both
    // need the id.
    connection.GetSession().State<PlayerDataModule::State>().userId = userId;
    const int session = connection.GetSession().Id();
    auto it = sessionOfAccount_.find(userId);
    // Signing in again on the same session is no conflict. If account 7 plays in session 3 and
    // then signs in on session 5, session 3 gets the notice and the map moves to 5. The older
    // connection is told but not closed here, and there is nobody to tell if it has already gone.
    if (it != sessionOfAccount_.end() && it->second != session) {
        if (Connection* older = server_->Sockets().FindConnectionOfSession(it->second)) {
            server_->Record("sign-in: account " + std::to_string(userId) + " signed in elsewhere, older session told");
            older->Send(Packet(kKickedElsewhere, 0));
        }
    }
    sessionOfAccount_[userId] = session;
}

void SignInModule::SignInAs(Connection& connection, int userId, const std::string& how) {
    Packet reply(kCheckAccount + kReplyOffset, 0);
    const Account* account = store_->Find(userId);
    // Callers pass 0 for input that matched nothing, and it ends here as long as the store holds
    // no account 0. A refusal leaves an earlier binding of the session in place.
    if (!account) {
        reply.Body().PutInt(0);
        server_->Record("sign-in: " + how + " -> refused");
        connection.Send(reply);
        return;
    }
    reply.Body().PutInt(account->userId);
    EncodeLogInRecord(*account, reply.Body());
    Bind(connection, account->userId);
    server_->Record("sign-in: " + how + " -> account " + std::to_string(account->userId));
    connection.Send(reply);
}

void SignInModule::CheckAccount(Connection& connection, Packet& packet) {
    const int kind = packet.Body().GetInt();
    std::string text;
    // A field that could not be read counts as empty, which both kinds below refuse.
    if (!ReadField(packet, text)) text.clear();
    if (kind == kKindToken) {
        auto it = tokens_.find(text);
        SignInAs(connection, it == tokens_.end() || text.empty() ? 0 : it->second, "login token");
    } else if (kind == kKindUserId) {
        int userId = 0;
        // At most nine digits, so the largest value, 999999999, fits an int and stoi cannot throw.
        // Other text is passed on as user 0 and recorded as "?".
        const bool digits = !text.empty() && text.size() < 10 &&
                            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        if (digits) userId = std::stoi(text);
        SignInAs(connection, userId, "user id " + (digits ? text : std::string("?")));
    } else {
        SignInAs(connection, 0, "kind " + std::to_string(kind));
    }
}

std::vector<int> SignInModule::AccountsOf(const std::map<std::string, std::vector<int>>& logins,
                                          const std::string& name, const std::string& password, bool phones) const {
    std::vector<int> ids;
    auto it = logins.find(name);
    if (it != logins.end()) ids = it->second;
    // The phone lookup is a fallback: a name with accounts in the table is never tried as a phone
    // number.
    if (phones && ids.empty()) {
        for (const EventServiceModule::Person& p : events_->PeopleOfPhone(name)) ids.push_back(p.userId);
    }
    // One matching password opens the whole list: with accounts 7 and 8, the password of 8 returns
    // both. An account with no known password matches nothing, not even an empty password.
    for (int id : ids) {
        const std::string known = events_->PasswordOf(id);
        if (!known.empty() && known == password) return ids;
    }
    return {};
}

void SignInModule::SendList(Connection& connection, const std::vector<int>& accounts, const std::string& how) {
    std::vector<Entry> entries;
    for (int id : accounts) {
        Entry e;
        e.userId = id;
        // Accounts found by phone number are not checked against the store in Load, so one may be
        // absent; it is still listed, under a placeholder name.
        if (const Account* a = store_->Find(id)) {
            e.name = a->name;
            e.school = a->school[2];
            // The stored avatar is a path under the web site root. An empty one stays empty
            // instead of turning into the bare root address.
            e.avatar = a->avatarUrl.empty() ? std::string() : server_->BaseUrl() + a->avatarUrl;
            e.teacher = a->teacher;
        } else {
            e.name = "新同学";
        }
        entries.push_back(e);
    }
    // Replaces the previous offer, so SelectAccount accepts ids of the latest list only.
    connection.GetSession().State<State>().offered = accounts;
    Packet reply(kCheckAccountNew + kReplyOffset, 0);
    reply.Body().PutInt(1);
    reply.Body().PutUTF(ListJson(entries));
    server_->Record("sign-in: " + how + " -> " + std::to_string(accounts.size()) +
                    (accounts.size() == 1 ? " account" : " accounts"));
    connection.Send(reply);
}

void SignInModule::Refuse(Connection& connection, const std::string& how) {
    // Without this, a refused login could still be followed by choosing from an earlier list.
    connection.GetSession().State<State>().offered.clear();
    Packet reply(kCheckAccountNew + kReplyOffset, 0);
    reply.Body().PutInt(0);
    reply.Body().PutUTF("账号或密码错误");
    server_->Record("sign-in: " + how + " -> refused");
    connection.Send(reply);
}

void SignInModule::CheckAccountNew(Connection& connection, Packet& packet) {
    const int kind = packet.Body().GetInt();
    std::string name;
    std::string password;
    if (kind == kKindQRCode) {
        auto it = ReadField(packet, name) ? qrKeys_.find(name) : qrKeys_.end();
        // A QR key stands for its accounts by itself; no password is read or compared.
        if (name.empty() || it == qrKeys_.end()) return Refuse(connection, "QR key");
        return SendList(connection, it->second, "QR key");
    }
    // Clearing the name when either field fails keeps ids empty below, so a half-read login ends
    // in the refusal.
    if (!ReadField(packet, name) || !ReadField(packet, password)) name.clear();
    std::vector<int> ids;
    std::string how;
    if (kind == kKindName) {
        how = "name " + Shown(name);
        if (!name.empty()) ids = AccountsOf(names_, name, password, true);
    } else if (kind == kKindPlatform) {
        how = "platform login " + Shown(name);
        // Platform logins have their own table and no phone fallback, so the same name may lead to
        // other accounts than under kind 1.
        if (!name.empty()) ids = AccountsOf(platform_, name, password, false);
    } else {
        how = "kind " + std::to_string(kind);
    }
    if (ids.empty()) return Refuse(connection, how);
    SendList(connection, ids, how);
}

void SignInModule::SelectAccount(Connection& connection, Packet& packet) {
    // The reference stays good across Bind, which may add another state to the session: the map
    // holds pointers, and the objects do not move.
    State& state = connection.GetSession().State<State>();
    // The chosen id arrives in the packet's sub-command, not in its body; the reply's sub-command
    // carries the result, 1 or 0.
    const int gid = static_cast<int>(packet.SubCommand());
    const bool offered = std::find(state.offered.begin(), state.offered.end(), gid) != state.offered.end();
    Packet reply(kSelectAccount + kReplyOffset, offered ? 1 : 0);
    if (offered) {
        Bind(connection, gid);
        // An offer is good for one choice; switching accounts takes a new list. A refused choice
        // keeps the offer, so the client can try again.
        state.offered.clear();
    }
    server_->Record("sign-in: account " + std::to_string(gid) + (offered ? " chosen" : " refused"));
    connection.Send(reply);
}

void SignInModule::RoleList(Connection& connection) {
    const int userId = connection.GetSession().State<State>().userId;
    // An account has one role or none, which is why SelectRole takes index 0 alone.
    const int roles = userId != 0 && HasRole(userId) ? 1 : 0;
    Packet reply(kRoleList + kReplyOffset, 0);
    reply.Body().PutInt(roles);
    server_->Record("sign-in: account " + std::to_string(userId) + " has " + std::to_string(roles) +
                    (roles == 1 ? " role" : " roles"));
    connection.Send(reply);
}

void SignInModule::CreateRole(Connection& connection, Packet& packet) {
    const int userId = connection.GetSession().State<State>().userId;
    // Read only to move on to the gender; the fields have to be taken in the order they were sent.
    packet.Body().GetInt();  // the look
    const int gender = packet.Body().GetInt();
    std::string nickname;
    // IsValid is asked after the last read, so that it covers the two integers as well, whose
    // reads are not checked one by one.
    const bool read = ReadField(packet, nickname) && packet.Body().IsValid();
    bool created = false;
    if (userId != 0 && read) {
        std::lock_guard<std::mutex> lock(mutex_);
        // Creating a role twice changes nothing and succeeds again. The set lives in memory, so a
        // restart brings back the roles as the data file has them; the nickname and the look are
        // not kept.
        created_.insert(userId);
        created = true;
    }
    server_->Record("sign-in: role of account " + std::to_string(userId) + " gender " + std::to_string(gender) +
                    (created ? " created" : " refused"));
    // Here 0 in the sub-command is success and 1 refusal, the reverse of the account choice.
    connection.Send(Packet(kCreateRole + kReplyOffset, created ? 0 : 1));
}

void SignInModule::SelectRole(Connection& connection, Packet& packet) {
    const int userId = connection.GetSession().State<State>().userId;
    const int index = packet.Body().GetInt();
    // HasRole is asked again, so a client that skips the role list or the creation is still
    // refused. The result goes in the body, and nothing is stored in the session.
    const bool selected = userId != 0 && index == 0 && HasRole(userId);
    Packet reply(kSelectRole + kReplyOffset, 0);
    reply.Body().PutInt(selected ? 1 : 0);
    server_->Record("sign-in: role " + std::to_string(index) + " of account " + std::to_string(userId) +
                    (selected ? " selected" : " refused"));
    connection.Send(reply);
}

}  // namespace devserver

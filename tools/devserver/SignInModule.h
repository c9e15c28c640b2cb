#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Module.h"

namespace devserver {

class AccountStore;
class EventServiceModule;
class PlayerDataModule;

// The game server's sign-in over the account store: the login token (0x121000 kind 11) and the user id
// (kind 13) answer 0x141000 with the user id and the log-in record, or 0; a name or phone number with its
// password (0x121010 kind 1), a teacher-student platform login (kind 2) and a QR key (kind 3) answer 0x141010
// with the account list, or a refusal. Choosing an account of that list (0x121011, the gid in the
// sub-command) binds the session to it, for the player-data module too, and tells an older session of the
// same account that it was signed in elsewhere (0x145A8E). Then the role list, creation and selection
// (0x121001, 0x121003, 0x121002). Logins, keys and tokens come from data/sign_in.json; phone numbers and
// every password from the event service, which also keeps the passwords that registration and resets set.
// Each step is recorded in one line that never holds a password, key or token.
class SignInModule : public Module {
public:
    static constexpr const char* kDataFile = "sign_in.json";

    struct State {
        std::vector<int> offered;  // the accounts of the last list
        int userId = 0;            // the bound account
    };

    std::string Name() const override { return "sign-in"; }
    bool Install(Registry& registry, std::string& error) override;

    // Any thread.
    bool HasRole(int userId) const;

private:
    bool Load(const std::string& text, std::string& error);
    void CheckAccount(Connection& connection, Packet& packet);
    void CheckAccountNew(Connection& connection, Packet& packet);
    void SelectAccount(Connection& connection, Packet& packet);
    void RoleList(Connection& connection);
    void CreateRole(Connection& connection, Packet& packet);
    void SelectRole(Connection& connection, Packet& packet);
    // The log-in reply for that account, binding the session; 0 when there is none.
    void SignInAs(Connection& connection, int userId, const std::string& how);
    void Bind(Connection& connection, int userId);
    // The accounts of a name or phone number with a password of one of them; empty when it does not match.
    std::vector<int> AccountsOf(const std::map<std::string, std::vector<int>>& logins, const std::string& name,
                                const std::string& password, bool phones) const;
    void SendList(Connection& connection, const std::vector<int>& accounts, const std::string& how);
    void Refuse(Connection& connection, const std::string& how);

    Server* server_ = nullptr;
    const AccountStore* store_ = nullptr;
    PlayerDataModule* players_ = nullptr;
    const EventServiceModule* events_ = nullptr;
    std::map<std::string, std::vector<int>> names_;
    std::map<std::string, std::vector<int>> platform_;
    std::map<std::string, std::vector<int>> qrKeys_;
    std::map<std::string, int> tokens_;
    mutable std::mutex mutex_;
    std::set<int> withoutRole_;  // accounts of the store that have no role yet
    std::set<int> created_;      // roles made since the start
    // Socket thread only: the session each signed-in account plays in.
    std::map<int, int> sessionOfAccount_;
};

}  // namespace devserver

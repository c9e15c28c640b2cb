#pragma once

#include <cstdint>
#include <deque>
#include <mutex>
#include <set>
#include <string>

#include "AccountStore.h"
#include "Module.h"

namespace devserver {

// The player's data on the game socket, for the account bound to the session: packages (0x125914), the
// figure's body (0x125918 sub-command 20, told to every bound client), tasks (0x125700 list and complete),
// titles (0x125F00 sub-command 2), achievements (0x125E00 sub-command 1), look-ups (0x125300: kind 4 names,
// kind 6 site ids, kind 20 player information)
// and the chat's voices (0x125C00: world and scene voices to every bound client, the sender's too; private
// ones to the partner). A game finished in the teaching hall (the stage's scene command 10 from scene 100016,
// its body the subject) finishes the subject's first daily task of type 14 not done today (0x145700
// sub-command 7, then 4: it leaves the current list). The sign-in binds a session to its account; tests of their own can bind the next
// connections to the accounts queued with BindNextConnection, or any other to a default account (none at
// first).
class PlayerDataModule : public Module {
public:
    static constexpr int kTeachingHall = 100016;
    static constexpr int kDailyTaskType = 14;

    struct State {
        int userId = 0;
        Account::Pairs history;
        bool historyRead = false;
    };

    std::string Name() const override { return "player-data"; }
    bool Install(Registry& registry, std::string& error) override;

    const AccountStore& Store() const { return store_; }
    // From any thread: the next connection to open is bound to that account.
    void BindNextConnection(int userId);
    // From any thread: the account of connections with nothing queued; 0 binds none.
    void SetDefaultAccount(int userId);

private:
    const Account* AccountOf(Connection& connection);
    void OnConnect(Connection& connection);
    void Lookup(Connection& connection, Packet& packet);
    void Chat(Connection& connection, Packet& packet);
    void Tasks(Connection& connection, Packet& packet);
    void OnSceneCommand(Connection& connection, int scene, std::uint32_t subCommand, CUtlBuffer& body);
    // Sends to every bound connection.
    void ToAll(const Packet& packet);

    Server* server_ = nullptr;
    AccountStore store_;
    std::mutex mutex_;
    std::deque<int> pending_;
    int defaultAccount_ = 0;
    // Socket thread only.
    std::set<int> connections_;
};

}  // namespace devserver

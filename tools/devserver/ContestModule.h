#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "ContestTable.h"
#include "Module.h"

namespace devserver {

class Server;

// The contest's rooms on the contest's own game socket, from data/contest/rooms.json: 0x305001 sub-command
// 7 {room} answers 0x145001/7 {room, players}, sub-command 1 {room} 0x145001/1 {1, room} for a listed room
// (else {0}); 0x305002/100 seats the session at a table of the room it entered, 0x145002/100 {1}, or {0}
// when that room is full. A session's first player-count request sets off, after the file's delay, the
// winner notices it lists (0x145001/6 kind 1), a robot's among them. Elsewhere tells every contest
// connection that its account signed in on another device (0x145001/10000). Each step is recorded as
// "contest ...". A seated child plays at a table of its own (ContestTables: data/contest/tables.json).
class ContestModule : public Module {
public:
    static constexpr const char* kFile = "contest/rooms.json";

    struct Room {
        int players = 0;
        bool full = false;
    };
    struct Winner {
        std::string userId;
        int room = 0;
        int number = 0;
        int streak = 0;
    };
    struct State {
        int room = 0;          // the room entered last
        bool noticed = false;  // the winner notices are on their way
    };

    std::string Name() const override { return "contest"; }
    bool Install(Registry& registry, std::string& error) override;

    // Any thread; false when the server is not running.
    bool Elsewhere();
    // Before Start: the winner notices' delay, whatever the file says (tests).
    void SetNoticeDelay(std::chrono::milliseconds delay) { delayOverride_ = static_cast<int>(delay.count()); }
    const std::map<int, Room>& Rooms() const { return rooms_; }
    // The tables; their times may be set before Start.
    ContestTables& Tables() { return tables_; }

private:
    bool Load(const std::string& text, std::string& error);
    void Lobby(Connection& connection, Packet& packet);
    void Table(Connection& connection, Packet& packet);
    std::string Who(Connection& connection) const;

    Server* server_ = nullptr;
    ContestTables tables_;
    std::map<int, Room> rooms_;
    std::vector<Winner> winners_;
    int noticeDelayMs_ = 2000;
    int delayOverride_ = -1;
    // Socket thread only.
    std::set<int> connections_;
};

}  // namespace devserver

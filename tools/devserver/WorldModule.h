#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "Module.h"

namespace devserver {

class AccountStore;
class Connection;
class Server;
class StageModule;

// The worlds of the game socket over data/world/worlds.json: the count (0x121007, in the high 16 bits of
// 0x141007's sub-command), a page (0x121005 → 0x141005) and entering one (0x121006 → 0x141006: 0 with the
// actor record of the session's account, -1 for a full world, -2 for an unknown id). The session is then in
// the scene the value names, or in the hub.
class WorldModule : public Module {
public:
    static constexpr const char* kFile = "world/worlds.json";

    struct World {
        int id = 0;
        int load = 0;
        bool full = false;
    };

    std::string Name() const override { return "world"; }
    bool Install(Registry& registry, std::string& error) override;

    // Any thread: a world refuses everyone from now on, or takes them again.
    void SetFull(int worldId, bool full);
    std::vector<World> Worlds() const;

private:
    void Count(Connection& connection);
    void Page(Connection& connection, std::uint32_t subCommand);
    void Enter(Connection& connection, int worldId, int value);

    Server* server_ = nullptr;
    const AccountStore* store_ = nullptr;
    StageModule* stage_ = nullptr;
    mutable std::mutex mutex_;
    std::vector<World> worlds_;
};

// Dungeon entry: 0x126501 (sub-command the dungeon number, body the scene value) → 0x146501 with 0, two ints
// and the actor record for a value from 100007 to 100013 or 100015, 1 otherwise; 0x126502 → 0x146502, after
// which the session is in that scene.
class DungeonModule : public Module {
public:
    static constexpr int kFirstScene = 100007;
    static constexpr int kLastScene = 100013;
    static constexpr int kAnimatedScene = 100015;

    std::string Name() const override { return "dungeon"; }
    bool Install(Registry& registry, std::string& error) override;

private:
    struct State {
        int pending = 0;  // the scene value of an accepted request
    };

    Server* server_ = nullptr;
    const AccountStore* store_ = nullptr;
    StageModule* stage_ = nullptr;
};

}  // namespace devserver

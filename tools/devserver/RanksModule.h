#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "Module.h"

namespace devserver {

// Rank lists on the game socket (0x126600): sub-command 1 {type, start, count} answers 0x146600 kind 1
// with that stretch of the type's list, sub-command 2 {type} kind 2 with the bound account's rank (from 1)
// and points, or rank -1. The lists are data/ranks.json: per type, (user id, points) best first.
class RanksModule : public Module {
public:
    static constexpr const char* kFile = "ranks.json";
    using List = std::vector<std::pair<int, int>>;

    std::string Name() const override { return "ranks"; }
    bool Install(Registry& registry, std::string& error) override;

    const std::map<int, List>& Lists() const { return lists_; }

private:
    void Answer(Connection& connection, Packet& packet);

    Server* server_ = nullptr;
    std::map<int, List> lists_;
};

}  // namespace devserver

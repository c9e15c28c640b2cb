/*
 * Reads the rank lists from a JSON file at installation and answers rank requests from memory.
 * Answer serves either a stretch of a list or the place of the account that PlayerDataModule's
 * session state names. A row's position is its rank: nothing here sorts, so the file's order
 * counts. The lists are filled in Install, before the handler is registered, and only read
 * afterwards.
 */
#include "RanksModule.h"

#include <algorithm>
#include <sstream>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "DataFiles.h"
#include "Packet.h"
#include "PlayerDataModule.h"
#include "Server.h"
#include "Session.h"
#include "base/Spew.h"

namespace devserver {

namespace {

constexpr std::uint32_t kReqRank = 0x126600;
constexpr std::uint32_t kReplyRank = 0x146600;
constexpr int kKindList = 1;
constexpr int kKindMine = 2;
// No list request answers more rows than this.
constexpr int kMaxRows = 500;

}  // namespace

bool RanksModule::Install(Registry& registry, std::string& error) {
    server_ = &registry.GetServer();
    const std::string path = server_->DataPath(kFile);
    std::string text;
    std::string missing;
    // A missing file is accepted and leaves every list empty; a file that is present but malformed
    // fails the installation in the catch below.
    if (!ReadWholeFile(path, text, missing)) {
        Msg("devserver: no %s in the data folder: empty rank lists\n", kFile);
    } else {
        try {
            boost::property_tree::ptree root;
            std::istringstream in(text);
            boost::property_tree::read_json(in, root);
            for (const auto& type : root.get_child("lists")) {
                List list;
                for (const auto& row : type.second) {
                    list.emplace_back(row.second.get<int>("userId"), row.second.get<int>("points"));
                }
                // The type is the JSON key as a number. A key that does not start with one makes
                // std::stoi throw, which is reported like any other bad content.
                lists_[std::stoi(type.first)] = std::move(list);
            }
        } catch (const std::exception& e) {
            error = std::string("the rank lists could not be read: ") + e.what();
            return false;
        }
    }
    registry.OnPacket(kReqRank, [this](Connection& c, Packet& packet) { Answer(c, packet); }, kBothSockets);
    return true;
}

void RanksModule::Answer(Connection& connection, Packet& packet) {
    CUtlBuffer& body = packet.Body();
    const int type = body.GetInt();
    const auto found = lists_.find(type);
    // An unknown type is answered from this empty list, as zero rows or rank -1, instead of being
    // refused.
    static const List kEmpty;
    const List& list = found == lists_.end() ? kEmpty : found->second;
    Packet reply(kReplyRank, 0);
    CUtlBuffer& out = reply.Body();
    switch (packet.SubCommand()) {
    case kKindList: {
        const int start = std::max(0, body.GetInt());
        const int count = std::clamp(body.GetInt(), 0, kMaxRows);
        // For 30 rows, start 25 and count 10 give from 25 and to 30, so 5 rows; start 40 gives
        // from 30 and none. The limited count also keeps the sum on the next line small.
        const int from = std::min(start, static_cast<int>(list.size()));
        const int to = std::min(static_cast<int>(list.size()), from + count);
        out.PutInt(kKindList);
        out.PutInt(type);
        out.PutInt(from);
        out.PutInt(to - from);
        for (int i = from; i < to; ++i) {
            out.PutInt(list[i].first);
            out.PutInt(list[i].second);
        }
        server_->Record("rank list " + std::to_string(type) + " from " + std::to_string(from));
        break;
    }
    case kKindMine: {
        const int userId = connection.GetSession().State<PlayerDataModule::State>().userId;
        out.PutInt(kKindMine);
        out.PutInt(type);
        const auto at = std::find_if(list.begin(), list.end(), [userId](const auto& row) { return row.first == userId; });
        // User id 0 means no account is bound, so it never takes a rank even if a row holds 0. The
        // -1 ends the body, with no points after it.
        if (userId == 0 || at == list.end()) {
            out.PutInt(-1);
        } else {
            // The index starts at 0 and the rank at 1, so the first row is rank 1.
            out.PutInt(static_cast<int>(at - list.begin()) + 1);
            out.PutInt(at->second);
        }
        server_->Record("own rank " + std::to_string(type) + " of " + std::to_string(userId));
        break;
    }
    default:
        Msg("devserver: rank sub-command %u is not served\n", packet.SubCommand());
        // Leaves before the Send, so an unknown sub-command gets no reply.
        return;
    }
    connection.Send(reply);
}

}  // namespace devserver

/*
 * Answers the packets for listing and entering worlds and for entering dungeons. WorldModule reads
 * its worlds from a JSON file and hands out copies taken under a mutex, so SetFull may run while
 * packets are served. DungeonModule works in two steps: the first packet checks the scene and
 * stores it in the session, the second moves the player there. Both look up the account through
 * the player data module and move sessions through the stage module, and both cope with either
 * being absent.
 */
#include "WorldModule.h"

#include <algorithm>
#include <ctime>
#include <sstream>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "AccountStore.h"
#include "DataFiles.h"
#include "Packet.h"
#include "PlayerDataModule.h"
#include "Server.h"
#include "Session.h"
#include "StageModule.h"
#include "base/Spew.h"

namespace devserver {

namespace {

constexpr std::uint32_t kReqPage = 0x121005;
constexpr std::uint32_t kReqEnter = 0x121006;
constexpr std::uint32_t kReqCount = 0x121007;
constexpr std::uint32_t kReqDungeon = 0x126501;
constexpr std::uint32_t kReqDungeonReady = 0x126502;
// A reply's command is the request's plus this offset: 0x121005 is answered with 0x141005.
constexpr std::uint32_t kReplyOffset = 0x20000;

// Null when the server has no player data module; callers must also expect null from the lookup
// and treat both as no account.
const Account* AccountOf(const AccountStore* store, Connection& connection) {
    return store ? store->Find(connection.GetSession().State<PlayerDataModule::State>().userId) : nullptr;
}

}  // namespace

bool WorldModule::Install(Registry& registry, std::string& error) {
    server_ = &registry.GetServer();
    if (const PlayerDataModule* data = server_->Find<PlayerDataModule>()) store_ = &data->Store();
    stage_ = server_->Find<StageModule>();
    std::string text;
    std::string missing;
    // A missing file is no error: the module then runs with an empty list, so the count is 0 and
    // entering gives -2. A file that is there but malformed stops the start.
    if (!ReadWholeFile(server_->DataPath(kFile), text, missing)) {
        Msg("devserver: no %s in the data folder: no worlds\n", kFile);
    } else {
        try {
            boost::property_tree::ptree root;
            std::istringstream in(text);
            boost::property_tree::read_json(in, root);
            for (const auto& node : root.get_child("worlds")) {
                World world;
                // The id is required and throws when absent, which the catch below turns into the
                // error text; load and full have defaults.
                world.id = node.second.get<int>("id");
                world.load = node.second.get<int>("load", 0);
                world.full = node.second.get<bool>("full", false);
                worlds_.push_back(world);
            }
        } catch (const std::exception& e) {
            error = std::string("the worlds could not be read: ") + e.what();
            return false;
        }
    }
    registry.OnPacket(kReqCount, [this](Connection& c, Packet&) { Count(c); });
    registry.OnPacket(kReqPage, [this](Connection& c, Packet& p) { Page(c, p.SubCommand()); });
    registry.OnPacket(kReqEnter, [this](Connection& c, Packet& p) {
        Enter(c, static_cast<int>(p.SubCommand()), p.Body().GetInt());
    });
    return true;
}

// Pages and entries already working on a copy from Worlds keep the old value; later packets see
// the new one. An unknown id changes nothing.
void WorldModule::SetFull(int worldId, bool full) {
    std::lock_guard<std::mutex> lock(mutex_);
    for (World& world : worlds_) {
        if (world.id == worldId) world.full = full;
    }
}

std::vector<WorldModule::World> WorldModule::Worlds() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return worlds_;
}

void WorldModule::Count(Connection& connection) {
    const std::uint32_t count = static_cast<std::uint32_t>(Worlds().size());
    // The count travels in the upper 16 bits of the sub-command: 3 worlds give 0x30000.
    connection.Send(Packet(kReqCount + kReplyOffset, count << 16));
}

void WorldModule::Page(Connection& connection, std::uint32_t subCommand) {
    const std::vector<World> worlds = Worlds();
    const int size = static_cast<int>(worlds.size());
    // The sub-command packs the first index above and the end, exclusive, below. With 5 worlds,
    // 0x0002000A asks for 2 to 10 and gets 2 to 5, three worlds. Limiting first to size comes
    // before the clamp, which needs its lower bound not above the upper; a start past the end
    // gives an empty page.
    const int first = std::min(static_cast<int>(subCommand >> 16), size);
    const int end = std::clamp(static_cast<int>(subCommand & 0xFFFF), first, size);
    Packet reply(kReqPage + kReplyOffset, 0);
    const short head[2] = {static_cast<short>(first), static_cast<short>(end - first)};
    reply.Body().Put(head, sizeof head);
    for (int i = first; i < end; ++i) {
        reply.Body().PutInt(worlds[static_cast<std::size_t>(i)].id);
        reply.Body().PutInt(worlds[static_cast<std::size_t>(i)].load);
    }
    connection.Send(reply);
    server_->Record("world page " + std::to_string(first) + " to " + std::to_string(end));
}

void WorldModule::Enter(Connection& connection, int worldId, int value) {
    const std::vector<World> worlds = Worlds();
    const auto world = std::find_if(worlds.begin(), worlds.end(), [worldId](const World& w) { return w.id == worldId; });
    const Account* account = AccountOf(store_, connection);
    int result = 0;
    // An unknown world or missing account is tested first, so it gives -2 even if the world is
    // full. Only past this test may the iterator be read.
    if (world == worlds.end() || !account) {
        result = -2;
    } else if (world->full) {
        result = -1;
    }
    Packet reply(kReqEnter + kReplyOffset, static_cast<std::uint32_t>(result));
    if (result == 0) {
        EncodePlayerRecord(*account, static_cast<int>(std::time(nullptr)), reply.Body());
        // A scene the stage does not know falls back to the hub instead of failing the entry.
        if (stage_) stage_->MoveSession(connection, stage_->HasScene(value) ? value : StageModule::kHub);
    }
    connection.Send(reply);
    server_->Record("world " + std::to_string(worldId) + " entered -> " + std::to_string(result));
}

bool DungeonModule::Install(Registry& registry, std::string&) {
    server_ = &registry.GetServer();
    if (const PlayerDataModule* data = server_->Find<PlayerDataModule>()) store_ = &data->Store();
    stage_ = server_->Find<StageModule>();
    registry.OnPacket(kReqDungeon, [this](Connection& c, Packet& p) {
        const int number = static_cast<int>(p.SubCommand());
        const int value = p.Body().GetInt();
        const Account* account = AccountOf(store_, c);
        const bool ok = account && ((value >= kFirstScene && value <= kLastScene) || value == kAnimatedScene);
        Packet reply(kReqDungeon + kReplyOffset, ok ? 0u : 1u);
        // The body is filled only on acceptance; a refusal is told by sub-command 1 alone.
        if (ok) {
            reply.Body().PutInt(number);
            reply.Body().PutInt(0);
            EncodePlayerRecord(*account, static_cast<int>(std::time(nullptr)), reply.Body());
        }
        // A refusal also clears a scene accepted earlier, so a later ready packet cannot move the
        // player to it.
        c.GetSession().State<State>().pending = ok ? value : 0;
        c.Send(reply);
        server_->Record("dungeon " + std::to_string(number) + " scene " + std::to_string(value) +
                        (ok ? " accepted" : " refused"));
    });
    registry.OnPacket(kReqDungeonReady, [this](Connection& c, Packet&) {
        State& state = c.GetSession().State<State>();
        // 0 means nothing is pending: a ready packet without an accepted dungeon, or a repeated
        // one, gets no reply.
        if (state.pending == 0) return;
        if (stage_) stage_->MoveSession(c, state.pending);
        state.pending = 0;
        c.Send(Packet(kReqDungeonReady + kReplyOffset, 0));
    });
    return true;
}

}  // namespace devserver

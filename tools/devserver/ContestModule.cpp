/*
 * Serves the contest's lobby: player counts, entering a room, and the step from a room to a table.
 * Install reads the rooms, loads the tables and registers the handlers; after that Lobby notes the
 * entered room in the session, Table reads it back and hands the connection to the tables, and
 * seat packets go straight to them. Elsewhere works from another thread by posting to the socket
 * thread, where the set of connection ids is used.
 */
#include "ContestModule.h"

#include <chrono>
#include <sstream>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include "DataFiles.h"
#include "PlayerDataModule.h"
#include "Server.h"
#include "base/Spew.h"

namespace devserver {

namespace {

constexpr std::uint32_t kReqLobby = 0x305001;
constexpr std::uint32_t kReqTable = 0x305002;
constexpr std::uint32_t kReqSeat = 0x305003;
constexpr std::uint32_t kReplyLobby = 0x145001;
constexpr std::uint32_t kReplyTable = 0x145002;
constexpr std::uint32_t kEnterRoom = 1;
// Sent unasked, by a timer that the first player-count request starts.
constexpr std::uint32_t kWinner = 6;
constexpr std::uint32_t kPlayers = 7;
constexpr std::uint32_t kElsewhere = 10000;
constexpr std::uint32_t kEnterTable = 100;
constexpr int kWinnerOfRoom = 1;

}  // namespace

// Rooms are required and winners optional. The members are filled while reading, so a failure can
// leave some of them set; Install then fails as well.
bool ContestModule::Load(const std::string& text, std::string& error) {
    try {
        boost::property_tree::ptree root;
        std::istringstream in(text);
        boost::property_tree::read_json(in, root);
        // The member's present value is the default, so a file without the key keeps 2000.
        noticeDelayMs_ = root.get<int>("noticeDelayMs", noticeDelayMs_);
        for (const auto& row : root.get_child("rooms")) {
            Room room;
            room.players = row.second.get<int>("players", 0);
            room.full = row.second.get<bool>("full", false);
            // A room id listed twice keeps the later entry.
            rooms_[row.second.get<int>("id")] = room;
        }
        if (auto winners = root.get_child_optional("winners")) {
            for (const auto& row : *winners) {
                winners_.push_back({row.second.get<std::string>("userId"), row.second.get<int>("room"),
                                    row.second.get<int>("number"), row.second.get<int>("streak")});
            }
        }
    } catch (const std::exception& e) {
        error = std::string(kFile) + ": " + e.what();
        return false;
    }
    return true;
}

// A missing rooms file is allowed and leaves no rooms, so counts are 0 and entering is refused. A
// file that is there but cannot be parsed fails the install.
bool ContestModule::Install(Registry& registry, std::string& error) {
    server_ = &registry.GetServer();
    std::string text;
    std::string missing;
    if (!ReadWholeFile(server_->DataPath(kFile), text, missing)) {
        Msg("devserver: no %s in the data folder: no contest rooms\n", kFile);
    } else if (!Load(text, error)) {
        return false;
    }
    // Comes before the handlers are registered, because it also gives the tables the server they
    // send and record through.
    if (!tables_.Load(*server_, error)) {
        return false;
    }
    // Applied after the file is read, so the override wins; a negative value means that none was
    // set.
    if (delayOverride_ >= 0) {
        noticeDelayMs_ = delayOverride_;
    }
    // Keeps ids, not pointers, so a connection that has gone is simply not found later.
    registry.OnConnect([this](Connection& c) { connections_.insert(c.Id()); }, kContestSocket);
    registry.OnDisconnect([this](Connection& c) { connections_.erase(c.Id()); }, kContestSocket);
    registry.OnPacket(kReqLobby, [this](Connection& c, Packet& packet) { Lobby(c, packet); }, kContestSocket);
    registry.OnPacket(kReqTable, [this](Connection& c, Packet& packet) { Table(c, packet); }, kContestSocket);
    registry.OnPacket(kReqSeat, [this](Connection& c, Packet& packet) { tables_.OnPacket(c, packet); }, kContestSocket);
    return true;
}

// A session without an account has user id 0 and is named by its connection, as in "connection 3".
std::string ContestModule::Who(Connection& connection) const {
    const int userId = connection.GetSession().State<PlayerDataModule::State>().userId;
    return userId != 0 ? std::to_string(userId) : "connection " + std::to_string(connection.Id());
}

void ContestModule::Lobby(Connection& connection, Packet& packet) {
    // Read before the sub-command is looked at, since both served requests start with the room id.
    const int roomId = packet.Body().GetInt();
    const auto room = rooms_.find(roomId);
    State& state = connection.GetSession().State<State>();
    if (packet.SubCommand() == kPlayers) {
        Packet reply(kReplyLobby, kPlayers);
        reply.Body().PutInt(roomId);
        // An unlisted room is answered with 0 players, not refused.
        reply.Body().PutInt(room == rooms_.end() ? 0 : room->second.players);
        connection.Send(reply);
        server_->Record("contest: players of room " + std::to_string(roomId));
        if (!state.noticed && !winners_.empty()) {
            // Set when the timer is started, not when it fires: a second count request within the
            // delay would otherwise send the notices twice.
            state.noticed = true;
            // The timer's function holds its own copy of the list.
            const std::vector<Winner> winners = winners_;
            server_->Sockets().After(connection, std::chrono::milliseconds(noticeDelayMs_),
                                     [this, winners](Connection& c) {
                for (const Winner& w : winners) {
                    Packet notice(kReplyLobby, kWinner);
                    notice.Body().PutInt(kWinnerOfRoom);
                    notice.Body().PutUTF(w.userId.c_str());
                    notice.Body().PutInt(w.room);
                    notice.Body().PutInt(w.number);
                    notice.Body().PutInt(w.streak);
                    c.Send(notice);
                }
                server_->Record("contest: " + std::to_string(winners.size()) + " winner notices to " + Who(c));
            });
        }
    } else if (packet.SubCommand() == kEnterRoom) {
        Packet reply(kReplyLobby, kEnterRoom);
        if (room == rooms_.end()) {
            reply.Body().PutInt(0);
            server_->Record("contest: no room " + std::to_string(roomId) + " for " + Who(connection));
        } else {
            reply.Body().PutInt(1);
            reply.Body().PutInt(roomId);
            // Table seats the session by this value. A refused entry leaves the room entered
            // before in place.
            state.room = roomId;
            server_->Record("contest: room " + std::to_string(roomId) + " entered by " + Who(connection));
        }
        connection.Send(reply);
    } else {
        Msg("devserver: contest lobby sub-command %u is not served\n", packet.SubCommand());
    }
}

void ContestModule::Table(Connection& connection, Packet& packet) {
    if (packet.SubCommand() != kEnterTable) {
        Msg("devserver: contest table sub-command %u is not served\n", packet.SubCommand());
        return;
    }
    // The request carries no room that is read here; the session's last entered room counts, and
    // it must be listed and not full.
    const State& state = connection.GetSession().State<State>();
    const auto room = rooms_.find(state.room);
    const bool seated = room != rooms_.end() && !room->second.full;
    Packet reply(kReplyTable, kEnterTable);
    reply.Body().PutInt(seated ? 1 : 0);
    connection.Send(reply);
    server_->Record(seated ? "contest: " + Who(connection) + " seated in room " + std::to_string(state.room)
                           : "contest: room " + std::to_string(state.room) + " is full for " + Who(connection));
    // Follows the reply, because Seat at once sends the table's state on the same connection and
    // the client should learn first that it is seated.
    if (seated) {
        tables_.Seat(connection, state.room);
    }
}

// True means the work was handed to the socket thread, not that the notices have gone out. The
// check of server_ covers a call before Install.
bool ContestModule::Elsewhere() {
    return server_ && server_->Sockets().Post([this](SocketServer& sockets) {
        for (int id : connections_) {
            if (Connection* c = sockets.FindConnection(id)) {
                c->Send(Packet(kReplyLobby, kElsewhere));
                server_->Record("contest: signed in elsewhere: notice to " + Who(*c));
            }
        }
    });
}

}  // namespace devserver

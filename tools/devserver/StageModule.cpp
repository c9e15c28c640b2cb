/*
 * Loads scenes from a JSON file and answers the packets with which clients ask for their scene,
 * enter it, walk, list its npcs and move on, passing these changes to the other clients there.
 * Where a client is stands in its session state; residents, which have no connection, and scenes
 * set for a user stand in the module. Once the server runs, this state is changed on the socket
 * thread, and calls from other threads are posted there and waited for. A mutex guards the handler
 * lists and the flag that makes one query fail, which are not tied to that thread.
 */
#include "StageModule.h"

#include <chrono>
#include <cmath>
#include <future>
#include <memory>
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

constexpr std::uint32_t kReqQuery = 0x125A01;
constexpr std::uint32_t kReqEnter = 0x125A02;
constexpr std::uint32_t kReqTransmit = 0x125A03;
constexpr std::uint32_t kReqWalk = 0x125A04;
constexpr std::uint32_t kReqNpc = 0x125A08;
constexpr std::uint32_t kReqSceneCmd = 0x125A0D;
// Added to a request's opcode to get that of the reply: 0x125A01 is answered with 0x145A01.
constexpr std::uint32_t kReplyOffset = 0x20000;
constexpr std::uint32_t kChangeScene = 0x145A0C;
constexpr std::uint32_t kJoin = 0x145A85;
constexpr std::uint32_t kLeave = 0x145A86;
constexpr std::uint32_t kPlayerList = 0x145A8D;
// Subcommands of the npc packet: 1 is both the request for the list and its reply, 4 comes from
// the client, and 5 is sent after the list with each npc's task value.
constexpr std::uint32_t kNpcList = 1;
constexpr std::uint32_t kNpcTouched = 4;
constexpr std::uint32_t kNpcTaskStates = 5;
// A walk target beyond this many pixels is no place of any scene.
constexpr float kMaxCoordinate = 1e6f;
// How long an in-process question waits for the socket thread.
constexpr int kAnswerSeconds = 5;
// A scene command line shows at most this many body ints.
constexpr int kMaxRecordedInts = 16;

using boost::property_tree::ptree;

}  // namespace

// A missing file counts as success and leaves the module without scenes. A malformed one gives an
// error, and whatever was read before the fault stays in the members.
bool StageModule::Load(const std::string& path, std::string& error) {
    std::string text;
    std::string missing;
    if (!ReadWholeFile(path, text, missing)) {
        Msg("devserver: no %s in the data folder: no scenes\n", kFile);
        return true;
    }
    try {
        ptree root;
        std::istringstream in(text);
        boost::property_tree::read_json(in, root);
        // Required: get_child throws when "scenes" is missing, whereas the transfers further down
        // are optional.
        for (const auto& node : root.get_child("scenes")) {
            const ptree& s = node.second;
            Scene scene;
            // Fields read without a default must be there and must convert, or get throws and the
            // catch below reports it. Those with a default fall back to it silently.
            scene.id = s.get<int>("id");
            scene.name = s.get<std::string>("name", "");
            scene.width = s.get<int>("width");
            scene.height = s.get<int>("height");
            scene.entryX = s.get<int>("entry.x");
            scene.entryY = s.get<int>("entry.y");
            scene.facing = s.get<std::string>("entry.facing", "rd");
            // 0 stands for no exit, which is how Transmit reads it.
            scene.exit = s.get<int>("exit", 0);
            if (auto npcs = s.get_child_optional("npcs")) {
                for (const auto& n : *npcs) {
                    Npc npc;
                    npc.id = n.second.get<int>("id");
                    npc.body = n.second.get<int>("body");
                    npc.x = n.second.get<int>("x");
                    npc.y = n.second.get<int>("y");
                    npc.name = n.second.get<std::string>("name", "");
                    npc.task = n.second.get<int>("task", 0);
                    scene.npcs.push_back(npc);
                }
            }
            if (auto residents = s.get_child_optional("residents")) {
                for (const auto& r : *residents) {
                    Resident resident;
                    resident.userId = r.second.get<int>("userId");
                    resident.scene = scene.id;
                    resident.position.x = r.second.get<float>("x");
                    resident.position.y = r.second.get<float>("y");
                    resident.facing = r.second.get<std::string>("facing", "rd");
                    if (auto buddy = r.second.get_child_optional("buddy")) {
                        resident.hasBuddy = true;
                        resident.buddy.text = buddy->get<std::string>("text", "");
                        int i = 0;
                        for (const auto& v : buddy->get_child("values")) {
                            // Values after the thirteenth are ignored, which keeps the index
                            // inside the range; a shorter list leaves the remaining values as they
                            // were.
                            if (i < 13) resident.buddy.values[i++] = v.second.get_value<int>();
                        }
                    }
                    // A resident is shown to clients through the record of its account, so one
                    // without an account makes the whole load fail.
                    if (!store_ || !store_->Find(resident.userId)) {
                        error = "resident " + std::to_string(resident.userId) + " has no account";
                        return false;
                    }
                    residents_.push_back(resident);
                }
            }
            // A later scene with the same id replaces the earlier one, though the residents listed
            // under both are kept.
            scenes_[scene.id] = std::move(scene);
        }
        if (auto transfers = root.get_child_optional("transfers")) {
            for (const auto& t : *transfers) {
                transfers_[t.second.get<int>("target")] = t.second.get<int>("scene");
            }
        }
    } catch (const std::exception& e) {
        error = std::string("the scenes could not be read: ") + e.what();
        return false;
    }
    return true;
}

bool StageModule::Install(Registry& registry, std::string& error) {
    server_ = &registry.GetServer();
    if (const PlayerDataModule* data = server_->Find<PlayerDataModule>()) {
        // Has to be set before Load, which checks every resident against the store.
        store_ = &data->Store();
    }
    if (!Load(server_->DataPath(kFile), error)) {
        return false;
    }
    // Only ids are kept, and each use looks the connection up again, so no pointer can outlive its
    // connection.
    registry.OnConnect([this](Connection& c) { connections_.insert(c.Id()); });
    registry.OnDisconnect([this](Connection& c) {
        // The server has already taken the connection out of its table, but the reference still
        // holds, so Leave can read the session and tell the others in the scene.
        Leave(c);
        connections_.erase(c.Id());
    });
    registry.OnPacket(kReqQuery, [this](Connection& c, Packet&) { Query(c); });
    registry.OnPacket(kReqEnter, [this](Connection& c, Packet&) { Enter(c); });
    registry.OnPacket(kReqWalk, [this](Connection& c, Packet& p) { Walk(c, p); });
    registry.OnPacket(kReqNpc, [this](Connection& c, Packet& p) { NpcCommand(c, p); });
    registry.OnPacket(kReqTransmit, [this](Connection& c, Packet& p) { Transmit(c, p); });
    registry.OnPacket(kReqSceneCmd, [this](Connection& c, Packet& p) { SceneCommand(c, p); });
    return true;
}

// The id is read from the session and not from the connection, so a connection that takes over
// another session acts for that session's user at once.
int StageModule::UserOf(Connection& connection) const {
    return connection.GetSession().State<PlayerDataModule::State>().userId;
}

const StageModule::Scene* StageModule::FindScene(int id) const {
    const auto found = scenes_.find(id);
    return found == scenes_.end() ? nullptr : &found->second;
}

// The pointer leads into residents_, so it must not be kept across adding or removing a resident.
StageModule::Resident* StageModule::FindResident(int userId) {
    for (Resident& resident : residents_) {
        if (resident.userId == userId) return &resident;
    }
    return nullptr;
}

// This is where a scene set through SetSceneOfUser takes effect. With the session in scene 3 and
// the user set to 5, the others in 3 are told of the leaving, the state becomes 5, and the reply
// carries 5 as its subcommand.
void StageModule::Query(Connection& connection) {
    State& state = connection.GetSession().State<State>();
    const auto moved = scenesOfUsers_.find(UserOf(connection));
    if (moved != scenesOfUsers_.end() && moved->second != state.scene) {
        Leave(connection);
        state.scene = moved->second;
    }
    bool fail = false;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // Reads and clears the flag in one step under the lock, so a single request for failure
        // makes just one query answer 0.
        std::swap(fail, failNextQuery_);
    }
    connection.Send(Packet(kReqQuery + kReplyOffset, fail ? 0u : static_cast<std::uint32_t>(state.scene)));
}

// The client first gets its entry point, then the list of who is there; after that the others get
// the join packet and the enter handlers run. Without an account or a known scene it gets
// subcommand 0 and its state is left alone.
void StageModule::Enter(Connection& connection) {
    State& state = connection.GetSession().State<State>();
    const Account* account = store_ ? store_->Find(UserOf(connection)) : nullptr;
    const Scene* scene = FindScene(state.scene);
    if (!account || !scene) {
        Msg("devserver: session %d cannot enter scene %d\n", connection.GetSession().Id(), state.scene);
        connection.Send(Packet(kReqEnter + kReplyOffset, 0));
        return;
    }
    // Remembered before the flag is set: a client that enters again without leaving gets the reply
    // and the list once more, but the others see no second join.
    const bool again = state.entered;
    state.entered = true;
    state.position = {static_cast<float>(scene->entryX), static_cast<float>(scene->entryY)};
    Packet reply(kReqEnter + kReplyOffset, 1);
    reply.Body().PutInt(scene->entryX);
    reply.Body().PutInt(scene->entryY);
    reply.Body().PutUTF(scene->facing);
    connection.Send(reply);

    // The residents of the scene and the other clients in it, the newcomer's own account left out.
    CUtlBuffer records;
    // The records are gathered in a buffer first, because the list packet carries their count as
    // its subcommand and that is known only after both loops.
    int count = 0;
    for (const Resident& resident : residents_) {
        // store_ cannot be null here, since the account above was found through it.
        const Account* other = store_->Find(resident.userId);
        if (resident.scene != scene->id || !other || other->userId == account->userId) continue;
        EncodeScenePlayer(*other, static_cast<int>(resident.position.x), static_cast<int>(resident.position.y),
                          resident.facing, resident.hasBuddy ? &resident.buddy : nullptr, records);
        ++count;
    }
    for (int id : connections_) {
        Connection* peer = server_->Sockets().FindConnection(id);
        if (!peer || peer == &connection) continue;
        const State& theirs = peer->GetSession().State<State>();
        const Account* other = store_->Find(UserOf(*peer));
        // Having the same scene in its state is not enough: a peer that was sent here but has not
        // entered yet is left out, and it gets its own list when it enters.
        if (!theirs.entered || theirs.scene != scene->id || !other || other->userId == account->userId) continue;
        EncodeScenePlayer(*other, static_cast<int>(theirs.position.x), static_cast<int>(theirs.position.y), "rd",
                          nullptr, records);
        ++count;
    }
    Packet list(kPlayerList, static_cast<std::uint32_t>(count));
    list.Body().Put(records.Base(), records.TellPut());
    connection.Send(list);
    if (!again) {
        Packet join(kJoin, 0);
        EncodeScenePlayer(*account, scene->entryX, scene->entryY, scene->facing, nullptr, join.Body());
        ToScene(scene->id, join, connection.Id());
    }
    server_->Record("user " + std::to_string(account->userId) + " entered scene " + std::to_string(scene->id));
    // Copied under the lock and called without it, so a handler may itself subscribe without a
    // deadlock.
    std::vector<EnterHandler> handlers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        handlers = enterHandlers_;
    }
    for (const EnterHandler& handler : handlers) {
        handler(connection, scene->id);
    }
}

// The body holds four floats, the start and then the end of the walk. A walk with a bad point, a
// short body or a sender outside any scene is dropped without a reply.
void StageModule::Walk(Connection& connection, Packet& packet) {
    State& state = connection.GetSession().State<State>();
    CUtlBuffer& body = packet.Body();
    float values[4];
    // All four are read before anything is judged; the validity test further down then covers
    // every read at once.
    for (float& v : values) v = body.GetFloat();
    for (float v : values) {
        // The finite test is needed besides the limit, because a NaN compares false with
        // everything and would pass it. The limit also keeps the position within an int, to which
        // Enter converts it.
        if (!std::isfinite(v) || std::fabs(v) > kMaxCoordinate) {
            Msg("devserver: a walk with a bad point dropped\n");
            return;
        }
    }
    if (!body.IsValid() || !state.entered) return;
    const int userId = UserOf(connection);
    // The end of the walk counts as the position at once, so a client entering meanwhile sees the
    // walker already at the target.
    state.position = {values[2], values[3]};
    state.hasTarget = true;
    state.lastTarget = state.position;
    Packet relay(kReqWalk + kReplyOffset, 0);
    relay.Body().PutInt(userId);
    for (float v : values) relay.Body().PutFloat(v);
    ToScene(state.scene, relay, connection.Id());
}

void StageModule::NpcCommand(Connection& connection, Packet& packet) {
    const State& state = connection.GetSession().State<State>();
    const Scene* scene = FindScene(state.scene);
    // Handled before the scene is looked at, so a touch is recorded even when the session's scene
    // is unknown; nothing is sent back.
    if (packet.SubCommand() == kNpcTouched) {
        const int npcId = packet.Body().GetInt();
        server_->Record("npc " + std::to_string(npcId) + " touched by " + std::to_string(UserOf(connection)));
        return;
    }
    if (packet.SubCommand() != kNpcList || !scene) return;
    Packet list(kReqNpc + kReplyOffset, kNpcList);
    list.Body().PutInt(static_cast<int>(scene->npcs.size()));
    for (const Npc& npc : scene->npcs) {
        list.Body().PutInt(npc.id);
        list.Body().PutInt(npc.body);
        list.Body().PutInt(npc.x);
        list.Body().PutInt(npc.y);
        list.Body().PutUTF(npc.name);
    }
    connection.Send(list);
    Packet tasks(kReqNpc + kReplyOffset, kNpcTaskStates);
    tasks.Body().PutInt(static_cast<int>(scene->npcs.size()));
    for (const Npc& npc : scene->npcs) {
        tasks.Body().PutInt(npc.id);
        tasks.Body().PutInt(npc.task);
    }
    connection.Send(tasks);
}

// The map id serves only the log line. With a transfer from target 12 to scene 3, asking for 12
// leads to 3; a target without a transfer is taken as a scene id if such a scene exists, and
// otherwise gives 0.
void StageModule::Transmit(Connection& connection, Packet& packet) {
    CUtlBuffer& body = packet.Body();
    const int mapId = body.GetInt();
    const int target = body.GetInt();
    const auto transfer = transfers_.find(target);
    int next = transfer != transfers_.end() ? transfer->second : (FindScene(target) ? target : 0);
    // Leaving a room sends the child to the room's exit.
    const Scene* current = FindScene(connection.GetSession().State<State>().scene);
    // Asking for the scene one is already in means leaving it, and this wins over a transfer for
    // the same number. Without an exit, the choice made above stands.
    if (current && target == current->id && current->exit != 0) {
        next = current->exit;
    }
    if (next == 0) {
        Msg("devserver: map %d has no target %d\n", mapId, target);
        return;
    }
    // Done before the client is told. From here on it counts as being in no scene and gets no
    // scene packets until it sends an enter request.
    MoveSession(connection, next);
    connection.Send(Packet(kChangeScene, static_cast<std::uint32_t>(next)));
    server_->Record("user " + std::to_string(UserOf(connection)) + " sent to scene " + std::to_string(next));
}

void StageModule::SceneCommand(Connection& connection, Packet& packet) {
    const State& state = connection.GetSession().State<State>();
    CUtlBuffer& body = packet.Body();
    std::string line = "scene command " + std::to_string(packet.SubCommand()) + " by " +
                       std::to_string(UserOf(connection)) + ":";
    // Whole ints only: a body of 10 bytes shows two ints, and the last two bytes are left out of
    // the line.
    for (int i = 0; i < kMaxRecordedInts && body.GetBytesRemaining() >= 4; ++i) {
        line += " " + std::to_string(body.GetInt());
    }
    server_->Record(line);
    // Worked on as a copy, so a subscriber may unsubscribe while it runs; one removed during the
    // loop is still called this time. The map's order makes this the order of subscription.
    std::map<int, SceneCmdHandler> subscribers;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        subscribers = subscribers_;
    }
    for (const auto& entry : subscribers) {
        // The record line and each earlier subscriber have moved the read position, so every
        // subscriber starts again at the head of the body.
        body.SeekGet(CUtlBuffer::SEEK_HEAD, 0);
        entry.second(connection, state.scene, packet.SubCommand(), body);
    }
}

// Does nothing for a client that has not entered, so calling it twice sends one leave packet. It
// must run while state.scene is still the old scene, since that decides who is told.
void StageModule::Leave(Connection& connection) {
    State& state = connection.GetSession().State<State>();
    if (!state.entered) return;
    state.entered = false;
    ToScene(state.scene, Packet(kLeave, static_cast<std::uint32_t>(UserOf(connection))), connection.Id());
}

void StageModule::MoveSession(Connection& connection, int scene) {
    Leave(connection);
    connection.GetSession().State<State>().scene = scene;
}

// Reaches only the clients that have entered the scene. The sender passes its own id as the
// exception; packets about residents go to everyone there.
void StageModule::ToScene(int scene, const Packet& packet, int except) {
    for (int id : connections_) {
        Connection* peer = server_->Sockets().FindConnection(id);
        if (!peer || id == except) continue;
        const State& theirs = peer->GetSession().State<State>();
        if (theirs.entered && theirs.scene == scene) peer->Send(packet);
    }
}

// Tells whether the session has made a valid walk, and a null target just asks. Neither leaving
// nor changing the scene clears the point, so it may belong to an earlier scene.
bool StageModule::LastTarget(Connection& connection, Point* target) {
    const State& state = connection.GetSession().State<State>();
    if (state.hasTarget && target) *target = state.lastTarget;
    return state.hasTarget;
}

int StageModule::SubscribeSceneCmd(SceneCmdHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    const int id = nextSubscriber_++;
    subscribers_[id] = std::move(handler);
    return id;
}

void StageModule::SubscribeEnter(EnterHandler handler) {
    std::lock_guard<std::mutex> lock(mutex_);
    enterHandlers_.push_back(std::move(handler));
}

void StageModule::UnsubscribeSceneCmd(int id) {
    std::lock_guard<std::mutex> lock(mutex_);
    subscribers_.erase(id);
}

// Runs the task on the socket thread and waits for it. Never call it from that thread: it would
// wait for itself until the time is up. A task must hold its data by value or shared, because it
// may still run after this has returned false.
bool StageModule::Post(std::function<void()> task) {
    auto done = std::make_shared<std::promise<void>>();
    std::future<void> finished = done->get_future();
    if (!server_ || !server_->Sockets().Post([task = std::move(task), done](SocketServer&) {
            task();
            done->set_value();
        })) {
        return false;
    }
    // The promise is also held here, so a task dropped by a stop does not break it; the wait just
    // runs out and gives false.
    return finished.wait_for(std::chrono::seconds(kAnswerSeconds)) == std::future_status::ready;
}

// True means that the task ran; whether a resident with this id was found is not passed on.
bool StageModule::MoveResident(int userId, int x, int y) {
    return Post([this, userId, x, y] { WalkResident(userId, x, y); });
}

// For the socket thread. The packet is filled before the position changes, because it needs the
// old point as the start of the walk.
bool StageModule::WalkResident(int userId, int x, int y) {
    Resident* resident = FindResident(userId);
    if (!resident) return false;
    Packet walk(kReqWalk + kReplyOffset, 0);
    walk.Body().PutInt(userId);
    walk.Body().PutFloat(resident->position.x);
    walk.Body().PutFloat(resident->position.y);
    walk.Body().PutFloat(static_cast<float>(x));
    walk.Body().PutFloat(static_cast<float>(y));
    resident->position = {static_cast<float>(x), static_cast<float>(y)};
    ToScene(resident->scene, walk);
    return true;
}

// Also moves a resident that is already there: its old scene gets a leave packet, the new one a
// join, and its buddy is kept. Without an account nothing is added, though the result is still
// true once the task has run.
bool StageModule::AddResident(int scene, int userId, int x, int y, const std::string& facing) {
    return Post([this, scene, userId, x, y, facing] {
        const Account* account = store_ ? store_->Find(userId) : nullptr;
        if (!account) return;
        Resident* resident = FindResident(userId);
        if (resident) {
            ToScene(resident->scene, Packet(kLeave, static_cast<std::uint32_t>(userId)));
        } else {
            residents_.emplace_back();
            resident = &residents_.back();
            resident->userId = userId;
        }
        resident->scene = scene;
        resident->position = {static_cast<float>(x), static_cast<float>(y)};
        resident->facing = facing;
        Packet join(kJoin, 0);
        EncodeScenePlayer(*account, x, y, facing, resident->hasBuddy ? &resident->buddy : nullptr, join.Body());
        ToScene(scene, join);
    });
}

bool StageModule::RemoveResident(int userId) {
    return Post([this, userId] {
        for (auto it = residents_.begin(); it != residents_.end(); ++it) {
            if (it->userId == userId) {
                // Copied first, because the erase invalidates the iterator.
                const int scene = it->scene;
                residents_.erase(it);
                ToScene(scene, Packet(kLeave, static_cast<std::uint32_t>(userId)));
                return;
            }
        }
    });
}

// Moves nobody by itself: a client already connected changes scene when it next sends a query.
bool StageModule::SetSceneOfUser(int userId, int scene) {
    return Post([this, userId, scene] { scenesOfUsers_[userId] = scene; });
}

// Acts at once on every connection of the user, and each is told to change scene. An unknown scene
// is refused before anything is posted; a user with no connection still gives true.
bool StageModule::SendUserToScene(int userId, int scene) {
    if (!HasScene(scene)) return false;
    return Post([this, userId, scene] {
        for (int id : connections_) {
            Connection* connection = server_->Sockets().FindConnection(id);
            if (!connection || UserOf(*connection) != userId) continue;
            MoveSession(*connection, scene);
            connection->Send(Packet(kChangeScene, static_cast<std::uint32_t>(scene)));
            server_->Record("user " + std::to_string(userId) + " sent to scene " + std::to_string(scene));
        }
    });
}

// Calls made before the next query do not add up: two of them still fail one query.
void StageModule::FailNextSceneQuery() {
    std::lock_guard<std::mutex> lock(mutex_);
    failNextQuery_ = true;
}

bool StageModule::LastTargetOfUser(int userId, Point* target) {
    // Shared with the task, which may outlive a wait that timed out.
    auto found = std::make_shared<std::pair<bool, Point>>(false, Point());
    if (!Post([this, userId, found] {
            for (int id : connections_) {
                Connection* connection = server_->Sockets().FindConnection(id);
                // With several connections of the same user, the last one visited that has a
                // target decides the point.
                if (connection && UserOf(*connection) == userId && LastTarget(*connection, &found->second)) {
                    found->first = true;
                }
            }
        })) {
        return false;
    }
    // The caller's pointer is written only here, after the task has finished, and never by the
    // task itself.
    if (found->first && target) *target = found->second;
    return found->first;
}

}  // namespace devserver

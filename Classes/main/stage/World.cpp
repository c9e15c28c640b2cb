/*
 * Takes the player from a list of worlds into one of them through packets. WorldList asks for the
 * count, then for a page, gives the result to World and picks the first entry; SelectWorld sends
 * the entry request and acts on the result code. World is the parent that swaps these two
 * children, and it keeps the list so that a refusal can move on after WorldList is gone. Calls
 * into the parent may replace the calling child, so they come last, and retries capture the World
 * instead of the child.
 */
#include "stage/World.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/ui/media/MessageBox.h"
#include "game/Game.h"
#include "network/BodyRead.h"
#include "network/PacketHandler.h"
#include "player/Actor.h"
#include "public/network/packet/PacketBase.h"
#include "util/GameConfigUtil.h"
#include "util/ModalAlertDialog.h"

namespace {

// A request and its reply share their low digits: 0x121005 is answered by 0x141005.
constexpr uint32_t kReqWorldPage = 0x121005;
constexpr uint32_t kReqEnterWorld = 0x121006;
constexpr uint32_t kReqWorldCount = 0x121007;
constexpr uint32_t kWorldPage = 0x141005;
constexpr uint32_t kEnterWorld = 0x141006;
constexpr uint32_t kWorldCount = 0x141007;

// In order, the texts say: requesting the server list; requesting to join the server; the server
// is full, choose another; wrong parameter, choose another; error.
const char* const kListNote = "正在请求服务器列表";
const char* const kEnterNote = "正在请求加入服务器";
const char* const kFullBox = "服务器满，不能进了，请重新选择服务器";
const char* const kBadParameterBox = "参数错误，请重新选择服务器";
const char* const kBoxTitle = "错误";

}  // namespace

// WorldList

WorldList::WorldList(World* world) : GameState(world), m_world(world), m_worldCount(0), m_scene(nullptr) {}

WorldList::~WorldList() = default;

void WorldList::OnInit() {
    GameState::OnInit();
    // Both handlers are in place before the first request goes out, so its answer finds a
    // receiver.
    m_packetHandler->AddHandler(static_cast<int>(kWorldCount), this);
    m_packetHandler->AddHandler(static_cast<int>(kWorldPage), this);
    ReqWorldNum();
    Notify();
}

void WorldList::OnShutdown() {
    // The timer's callback and the two handler entries point to this object, so all of them go
    // before the base class shuts down.
    m_timeout.Cancel();
    m_packetHandler->RemoveHandler(static_cast<int>(kWorldCount));
    m_packetHandler->RemoveHandler(static_cast<int>(kWorldPage));
    GameState::OnShutdown();
}

void WorldList::Notify() {
    ModalAlertDialog::StartNotify(kListNote, 0);
    m_timeout.Start([this] { OnTimeout(); });
}

void WorldList::OnTimeout() {
    ModalAlertDialog::EndNotify();
    if (m_world) {
        // The retry may run after this list has been replaced, so it captures a copy of the World
        // pointer and not `this`.
        World* world = m_world;
        world->OnEntryFailed([world] { world->StartWorldList(); });
    }
}

void WorldList::OnPacketArrived(PacketBase& packet) {
    if (m_delegate == nullptr) {
        return;
    }
    if (packet.GetOpcode() == kWorldCount) {
        OnReqWorldNum(packet);
    } else if (packet.GetOpcode() == kWorldPage) {
        OnReqWorldList(packet);
    }
}

void WorldList::ReqWorldNum() {
    PacketBase packet(kReqWorldCount, 0);
    SendPacket(packet);
}

void WorldList::OnReqWorldNum(PacketBase& packet) {
    // The count is in the upper 16 bits: a subcommand of 0x000C0000 means 12 worlds.
    m_worldCount = static_cast<int>(packet.GetSubCmd() >> 16);
    ReqWorldList(0);
}

// The range is packed as first index and exclusive end. With 12 worlds, page 0 sends 0 and 10
// (0x0000000A), and page 1 sends 10 and 12 (0x000A000C).
void WorldList::ReqWorldList(int page) {
    const int first = page * kPageSize;
    const int end = std::min(first + kPageSize, m_worldCount);
    PacketBase packet(kReqWorldPage, (static_cast<uint32_t>(first) << 16) | static_cast<uint32_t>(end));
    SendPacket(packet);
}

// The body holds two shorts, the first index and the count, then an id and a load of four bytes
// each per world. A count that does not fit the body is dropped with the timer still running, so
// the wait ends in the failure dialog.
void WorldList::OnReqWorldList(PacketBase& packet) {
    CUtlBuffer& body = packet.GetBody();
    body.GetShort();  // the first index
    const int count = body.GetShort();
    if (!network::CountFits(body, count, 8)) {
        network::WarnMalformed("world page", packet.GetOpcode(), packet.GetSubCmd());
        return;
    }
    m_worlds.RemoveAll();
    for (int i = 0; i < count; ++i) {
        const int worldId = body.GetInt();
        const int load = body.GetInt();
        m_worlds.AddToTail(new Item(worldId, load, GameConfigUtil::GetServerName(worldId)));
    }
    if (m_scene) {
        std::vector<SelectWorldScene::item_t> items;
        for (const NiPointer<Item>& item : m_worlds) {
            items.push_back({item->worldId, item->name, item->load});
        }
        m_scene->UpdateWorldList(items);
    }
    m_timeout.Cancel();
    ModalAlertDialog::EndNotify();
    // World must have the list before OnSelect below, because a refusal of the first world looks
    // there for the next one.
    if (m_world) {
        m_world->RememberWorlds(m_worldCount, m_worlds);
    }
    if (m_worlds.Count() > 0) {
        OnSelect(m_worlds[0]->worldId);
    }
}

void WorldList::OnSelect(int worldId) {
    if (m_delegate) {
        // The parent replaces this state here; nothing follows.
        m_delegate->ChangeState("SelectWorld", worldId, 1);
    }
}

// SelectWorld

SelectWorld::SelectWorld(World* world) : GameState(world), m_world(world), m_worldId(0), m_value(0) {}

SelectWorld::~SelectWorld() = default;

void SelectWorld::OnInit() {
    GameState::OnInit();
    m_packetHandler->AddHandler(static_cast<int>(kEnterWorld), this);
}

void SelectWorld::OnShutdown() {
    m_timeout.Cancel();
    GameState::OnShutdown();
}

// The id travels as the subcommand and the value in the body. Both are also kept in members, since
// the timeout and the reply handler need them to repeat the same request.
void SelectWorld::ReqEnterWorld(int worldId, int value) {
    m_worldId = worldId;
    m_value = value;
    PacketBase packet(kReqEnterWorld, static_cast<uint32_t>(worldId));
    packet.GetBody().PutInt(value);
    SendPacket(packet);
    ModalAlertDialog::StartNotify(kEnterNote, 0);
    Game::Instance()->SetWorldId(worldId);
    m_timeout.Start([this] {
        ModalAlertDialog::EndNotify();
        // Copied out of the members because EnterWorld puts a new SelectWorld in this one's place
        // when the retry runs.
        World* world = m_world;
        const int worldId = m_worldId;
        const int value = m_value;
        world->OnEntryFailed([world, worldId, value] { world->EnterWorld(worldId, value); });
    });
}

void SelectWorld::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() == kEnterWorld && m_delegate) {
        OnReqEnterWorld(packet);
    }
}

void SelectWorld::OnReqEnterWorld(PacketBase& packet) {
    m_timeout.Cancel();
    ModalAlertDialog::EndNotify();
    // Taken before the switch, as the calls in its branches may end this state.
    World* world = m_world;
    const int worldId = m_worldId;
    const int value = m_value;
    // The subcommand is unsigned; the cast makes 0xFFFFFFFF read as -1 and 0xFFFFFFFE as -2. Other
    // codes except 0 count as a failed entry that can be retried.
    switch (static_cast<int>(packet.GetSubCmd())) {
        case 0:
            // The player's record is read from the reply before the scene change is requested, so
            // the next state starts with it filled in.
            if (Actor* actor = Game::Instance()->GetPlayer()) {
                actor->InitData(packet.GetBody());
            }
            m_delegate->ChangeState("EnterScene", 0, 0);
            break;
        case -1:
            engine::MessageBox(kFullBox, kBoxTitle);
            world->OnWorldRefused(worldId);
            break;
        case -2:
            engine::MessageBox(kBadParameterBox, kBoxTitle);
            world->OnWorldRefused(worldId);
            break;
        default:
            world->OnEntryFailed([world, worldId, value] { world->EnterWorld(worldId, value); });
            break;
    }
}

// World

World::World(GameState::IDelegate* delegate)
    : ComposedState(delegate),
      m_updater(new FrameUpdater<World>()),
      m_full([this] { Leave(); }, kFullTitle, kFullText, EnterSceneFailure::kUnbounded),
      m_failed([this] { Leave(); }, kFailedTitle, kFailedText, EnterSceneFailure::kUnbounded) {}

World::~World() {
    m_updater->Shutdown();
    m_updater->release();
}

void World::OnInit() {
    GameState::OnInit();
    m_updater->SetTarget(this);
    ScheduleFrameUpdater(m_updater, kUpdateInterval);
}

void World::OnShutdown() {
    m_states.Shutdown();
    m_updater->Shutdown();
    // The callbacks of both dialogs capture this World, so neither may stay open after shutdown.
    m_full.Withdraw();
    m_failed.Withdraw();
    GameState::OnShutdown();
}

void World::Update(float /*dt*/) {}

void World::StartWorldList() { ChangeState("WorldList", 0, 0); }

void World::EnterWorld(int worldId, int value) { ChangeState("SelectWorld", worldId, value); }

void World::ChangeState(const std::string& name, int a, int b) {
    if (name == "WorldList") {
        m_states.SetGameState(NiPointer<GameState>(new WorldList(this)));
    } else if (name == "SelectWorld") {
        NiPointer<SelectWorld> select = new SelectWorld(this);
        m_states.SetGameState(NiPointer<GameState>(select));
        // Sent only after the child has been installed, so that it is the current state when it
        // starts waiting; the local pointer holds it during the call.
        select->ReqEnterWorld(a, b);
    } else {
        ComposedState::ChangeState(name, a, b);
    }
}

void World::RememberWorlds(int count, const CUtlVector<NiPointer<WorldList::Item>>& worlds) {
    m_worldCount = count;
    // The items are reference counted, so they outlive the WorldList that made them.
    m_worlds = worlds;
}

// With worlds 3, 5 and 8 listed, a refusal by 5 enters 8, and a refusal by 8 opens the dialog,
// whose retry fetches a new list. The search goes by id, so the first of two equal ids decides the
// position.
void World::OnWorldRefused(int worldId) {
    int at = -1;
    for (int i = 0; i < m_worlds.Count(); ++i) {
        if (m_worlds[i]->worldId == worldId) {
            at = i;
            break;
        }
    }
    if (at < 0) {
        // Entered without a list (a stage's scene change): the list is fetched, and its worlds tried in turn.
        StartWorldList();
        return;
    }
    if (at + 1 < m_worlds.Count()) {
        EnterWorld(m_worlds[at + 1]->worldId, 1);
        return;
    }
    m_full.Show([this] { StartWorldList(); });
}

void World::OnEntryFailed(std::function<void()> retry) { m_failed.Show(std::move(retry)); }

void World::Leave() {
    if (m_delegate) {
        m_delegate->RunCmd("Exit", 0);
    }
}

/*
 * Runs a stage from entering to leaving: it registers for scene packets, builds the view, asks the
 * server to enter, and then passes packets to the player and NPC managers. The enter reply puts
 * the scene on screen, places the local player and asks for the NPC list. The managers and the
 * view call back here to add or remove figures, find paths and move the camera. m_sceneView may be
 * null, so the code that uses it checks first. OnShutdown cuts the ties to the actor, the updater,
 * the failure dialog and the view.
 */
#include "stage/BasicStage.h"

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "game/Game.h"
#include "network/BodyRead.h"
#include "network/PacketHandler.h"
#include "player/Actor.h"
#include "public/network/packet/PacketBase.h"
#include "stage/Cursor.h"
#include "util/GameConfigUtil.h"
#include "util/ModalAlertDialog.h"
#include "util/SoundConfigUtil.h"

namespace {

// Codes beginning 0x145 arrive and those beginning 0x125 are sent; the last four digits pair them,
// so 0x125A02 is answered by 0x145A02.
constexpr uint32_t kEnterScene = 0x145A02;
constexpr uint32_t kStartMoving = 0x145A04;
constexpr uint32_t kStopMoving = 0x145A05;
constexpr uint32_t kUpdateMoving = 0x145A06;
constexpr uint32_t kUpdatePosition = 0x145A07;
constexpr uint32_t kNpcCmd = 0x145A08;
constexpr uint32_t kChangeScene = 0x145A0C;
constexpr uint32_t kSceneCmd = 0x145A0D;
constexpr uint32_t kPlayerJoins = 0x145A85;
constexpr uint32_t kPlayerLeaves = 0x145A86;
constexpr uint32_t kPlayerList = 0x145A8D;

constexpr uint32_t kReqEnterScene = 0x125A02;
constexpr uint32_t kReqNpc = 0x125A08;
constexpr uint32_t kReqSceneCmd = 0x125A0D;
// Sub commands that go with kReqNpc.
constexpr uint32_t kNpcList = 1;
constexpr uint32_t kNpcTouched = 4;

// In registration order; all but the last are unregistered at shutdown (the last goes with the handler).
constexpr uint32_t kStageOpcodes[] = {kEnterScene,  kChangeScene,  kSceneCmd,       kPlayerList,
                                      kStartMoving, kStopMoving,   kUpdateMoving,   kUpdatePosition,
                                      kPlayerJoins, kPlayerLeaves, kNpcCmd};
// Eleven codes give 10. A code added after kNpcCmd would become the one left registered, and
// kNpcCmd would then be removed.
constexpr int kUnregistered = sizeof kStageOpcodes / sizeof kStageOpcodes[0] - 1;

}  // namespace

BasicStage::BasicStage(GameState::IDelegate* delegate, int sceneId)
    : GameState(delegate),
      m_sceneId(sceneId),
      m_sceneView(nullptr),
      m_playerManager(this),
      m_npcManager(this),
      m_blockSceneCmd(false),
      m_updater(new FrameUpdater<BasicStage>()),
      m_scene(nullptr),
      m_failure([this] {
          // m_delegate is tested when the action runs, not when it is created, since it may be
          // null by then.
          if (m_delegate) {
              m_delegate->RunCmd("Exit", 0);
          }
      }) {}

BasicStage::~BasicStage() {
    // Covers a stage destroyed without OnShutdown; release then gives up the reference taken by
    // new in the constructor.
    m_updater->Shutdown();
    m_updater->release();
    if (m_scene) {
        m_scene->release();
    }
}

Player* BasicStage::LocalPlayer() {
    Actor* actor = Game::Instance()->GetPlayer();
    return actor ? actor->GetPlayer() : nullptr;
}

void BasicStage::Register(bool add) {
    const int count = add ? kUnregistered + 1 : kUnregistered;
    for (int i = 0; i < count; ++i) {
        if (add) {
            m_packetHandler->AddHandler(static_cast<int>(kStageOpcodes[i]), this);
        } else {
            m_packetHandler->RemoveHandler(static_cast<int>(kStageOpcodes[i]));
        }
    }
}

// Handlers are registered before the enter request goes out, so its reply finds them. The scene is
// built before it too, because OnEnterScene hands m_scene to the delegate.
void BasicStage::OnInit() {
    GameState::OnInit();
    Register(true);
    InitScene();
    SendEnterScene();
    m_updater->SetTarget(this);
    ScheduleFrameUpdater(m_updater, kUpdateInterval);
}

void BasicStage::OnShutdown() {
    Register(false);
    if (Actor* actor = Game::Instance()->GetPlayer()) {
        // An actor that already belongs to another stage is left alone.
        if (actor->GetStage() == this) {
            actor->RemoveFromScene();
        }
    }
    m_updater->Shutdown();
    SoundConfigUtil::StopMusic();
    // The failure actions capture this, so they are withdrawn before the stage goes.
    m_failure.Withdraw();
    if (m_sceneView) {
        // The view stays on screen until the next scene replaces it; its touches reach no one.
        m_sceneView->SetDelegate(nullptr);
    }
    GameState::OnShutdown();
}

void BasicStage::OnPacketArrived(PacketBase& packet) {
    switch (packet.GetOpcode()) {
        case kEnterScene:
            OnEnterScene(packet);
            break;
        case kStartMoving:
            m_playerManager.OnPlayerStartMoving(packet);
            break;
        case kStopMoving:
            m_playerManager.OnPlayerStopMoving(packet);
            break;
        case kUpdateMoving:
            m_playerManager.OnPlayerUpdateMoving(packet);
            break;
        case kUpdatePosition:
            m_playerManager.OnPlayerUpdatePosition(packet);
            break;
        case kNpcCmd:
            OnNpcCmd(packet);
            break;
        case kChangeScene:
            OnChangeScene(packet);
            break;
        case kSceneCmd:
            // Scene commands that arrive while the flag is set are dropped, not queued.
            if (!m_blockSceneCmd) {
                OnSceneCmd(packet);
            }
            break;
        case kPlayerJoins:
            m_playerManager.OnAddPlayerToScene(packet);
            break;
        case kPlayerLeaves:
            m_playerManager.OnRemovePlayerFromScene(packet);
            break;
        case kPlayerList:
            m_playerManager.OnScenePlayerList(packet);
            break;
        default:
            break;
    }
}

// Sorting follows the players' update, so the layer order fits this tick's positions.
void BasicStage::Update(float dt) {
    m_playerManager.OnUpdate(dt);
    if (m_sceneView) {
        m_sceneView->PlayerLayerSort();
    }
}

// Chooses the next state from the two scene types. Equal types enter the scene directly, except
// type 1, where nothing happens. With differing types, a target of type 0 goes through the world:
// world 3 and scene 12 give ChangeState("EnterWorld", 3, 12). Type 1, or type 0 with world id 0,
// ends in the failure dialog, and other types are ignored.
void BasicStage::ChangeScene(int sceneId) {
    if (m_delegate == nullptr) {
        return;
    }
    const int from = GameConfigUtil::GetSceneType(m_sceneId);
    const int to = GameConfigUtil::GetSceneType(sceneId);
    if (from == to) {
        if (to != 1) {
            m_delegate->ChangeState("EnterScene", sceneId, 0);
        }
        return;
    }
    if (to != 0 && to != 1) {
        return;
    }
    const int worldId = Game::Instance()->GetWorldId();
    if (to == 0 && worldId != 0) {
        m_delegate->ChangeState("EnterWorld", worldId, sceneId);
        return;
    }
    // The server moved the player where no state of the app goes (a manor, or a world never entered).
    m_failure.Show([this] {
        if (m_delegate) {
            m_delegate->ChangeState("EnterWorld", 0, 0);
        }
    });
}

void BasicStage::RunCmd(const std::string& /*name*/, int /*value*/) {}

// With no scene InitScene returns early, and the handlers that need a view do nothing.
engine::Scene* BasicStage::CreateScene() { return nullptr; }

engine::Scene* BasicStage::CreateSceneWithView(StageScene* view) {
    if (view == nullptr) {
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    // The scene holds the view as its child; m_sceneView is a plain pointer that relies on this.
    scene->addChild(view);
    view->SetDelegate(this);
    m_sceneView = view;
    return scene;
}

void BasicStage::InitScene() {
    engine::Scene* scene = CreateScene();
    if (scene == nullptr) {
        return;
    }
    // The scene is not displayed until the enter reply arrives, so the stage keeps its own
    // reference, and through it the view. The new scene is retained before the old one is
    // released.
    scene->retain();
    if (m_scene) {
        m_scene->release();
    }
    m_scene = scene;
    if (m_sceneView) {
        m_sceneView->LoadScene(m_sceneId);
    }
}

void BasicStage::SendEnterScene() {
    PacketBase packet(kReqEnterScene, 0);
    SendPacket(packet);
}

void BasicStage::OnEnterScene(PacketBase& packet) {
    ModalAlertDialog::EndNotify();
    // Sub command 1 means the player may enter. With any other value the dialog's action sends the
    // request again, and no player is added.
    if (packet.GetSubCmd() != 1) {
        m_failure.Show([this] { SendEnterScene(); });
        return;
    }
    if (m_scene && m_delegate) {
        m_delegate->ChangeScene(m_scene, 0);
    }
    CUtlBuffer& body = packet.GetBody();
    // Read in wire order: x, y, then the direction, whose length is limited by Role::kMaxFacing.
    const int x = body.GetInt();
    const int y = body.GetInt();
    std::string direction;
    network::ReadUTF(body, direction, Role::kMaxFacing);
    Actor* actor = Game::Instance()->GetPlayer();
    if (Player* player = actor ? actor->GetPlayer() : nullptr) {
        player->SetPos(x, y);
        player->SetDir(direction);
        player->ChangeAvatar(0);
        // Added before the enter animation is asked for, because an avatar without a body skips
        // that animation.
        m_playerManager.AddPlayer(player);
        player->PlayAddToSceneAnim();
    }
    if (actor) {
        // This is what lets OnShutdown recognise the actor as its own.
        actor->SetStage(this);
    }
    PacketBase request(kReqNpc, kNpcList);
    SendPacket(request);
}

// The sub command carries the target scene id.
void BasicStage::OnChangeScene(PacketBase& packet) { ChangeScene(static_cast<int>(packet.GetSubCmd())); }

void BasicStage::OnSceneCmd(PacketBase& /*packet*/) {}

void BasicStage::OnAddPlayer(Player* player) {
    if (m_sceneView) {
        player->AddToScene(m_sceneView->GetItemLayer());
    }
}

void BasicStage::OnRemovePlayer(Player* player) {
    if (m_sceneView) {
        player->RemoveFromScene();
    }
}

void BasicStage::GetAStarPath(const Point_t& from, const Point_t& to, CUtlVector<Point_t>& path) {
    // Without a map, path stays as the caller passed it.
    if (stage::Map* map = m_sceneView ? m_sceneView->GetMap() : nullptr) {
        map->FindPath(from, to, path);
    }
}

// Centres the window on (x, y) and stops at the scene's edges. For a scene 2000 wide and a window
// 800 wide, x 300 gives 0, x 1000 gives 400 - 1000 = -600, and x 1900 gives 800 - 2000 = -1200.
void BasicStage::ComputeCameraOffset(float sceneW, float sceneH, float winW, float winH, int x, int y,
                                     int* offsetX, int* offsetY) {
    *offsetX = 0;
    *offsetY = 0;
    if (sceneW <= winW && sceneH <= winH) {
        return;
    }
    // Role positions count y from the top, the layer's offset from the bottom.
    const int yUp = static_cast<int>(sceneH - y);
    if (x <= winW / 2) {
        *offsetX = 0;
    } else if (x <= sceneW - winW / 2) {
        *offsetX = static_cast<int>(winW / 2 - x);
    } else {
        *offsetX = static_cast<int>(winW - sceneW);
    }
    // With scene height 1000 and window height 600, y 500 gives yUp 500 and an offset of 300 - 500
    // = -200, while y 900 gives yUp 100 and an offset of 0.
    if (yUp <= winH / 2) {
        *offsetY = 0;
    } else if (yUp <= sceneH - winH / 2) {
        *offsetY = static_cast<int>(winH / 2 - yUp);
    } else {
        *offsetY = static_cast<int>(winH - sceneH);
    }
}

// The camera follows the local player alone; other roles are told apart by id.
void BasicStage::OnPosUpdated(Role* role) {
    Player* local = LocalPlayer();
    if (m_sceneView == nullptr || local == nullptr || role == nullptr || role->GetId() != local->GetId()) {
        return;
    }
    const engine::Size scene = m_sceneView->GetSceneSize();
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    // When the whole scene fits the window, the view's offset is left untouched.
    if (scene.width <= window.width && scene.height <= window.height) {
        return;
    }
    int offsetX = 0;
    int offsetY = 0;
    ComputeCameraOffset(scene.width, scene.height, window.width, window.height, role->GetX(), role->GetY(),
                        &offsetX, &offsetY);
    m_sceneView->SetSceneOffset(static_cast<float>(offsetX), static_cast<float>(offsetY));
}

void BasicStage::GetSceneSize(int32_t& width, int32_t& height) {
    width = 0;
    height = 0;
    if (m_sceneView) {
        const engine::Size size = m_sceneView->GetSceneSize();
        width = static_cast<int32_t>(size.width);
        height = static_cast<int32_t>(size.height);
    }
}

void BasicStage::OnRoleMoveDone(Role* role) {
    Player* local = LocalPlayer();
    if (local && role && role->GetId() == local->GetId()) {
        Cursor::Instance()->Hide();
    }
}

// The cursor marks the local player's walk: shown here, hidden again in OnRoleMoveDone.
void BasicStage::OnRoleMoveStart(Role* role) {
    Player* local = LocalPlayer();
    if (local && role && role->GetId() == local->GetId()) {
        Cursor::Instance()->Show();
    }
}

void BasicStage::OnAddNpc(Npc* npc) {
    if (m_sceneView) {
        npc->AddToScene(m_sceneView->GetItemLayer());
    }
}

void BasicStage::OnRemoveNpc(Npc* npc) {
    if (m_sceneView) {
        npc->RemoveFromScene();
    }
}

// Nothing changes locally; the touch is just reported with the NPC's id.
void BasicStage::OnNpcHited(int npcId) {
    PacketBase packet(kReqNpc, kNpcTouched);
    packet.GetBody().PutInt(npcId);
    SendPacket(packet);
}

void BasicStage::OnTouchTerrain(const Point_t& point) {
    Actor* actor = Game::Instance()->GetPlayer();
    Player* local = actor ? actor->GetPlayer() : nullptr;
    if (local == nullptr) {
        return;
    }
    // The local player is listed once the enter reply has been handled, so earlier touches are
    // ignored.
    NiPointer<Player> listed = m_playerManager.GetPlayer(local->GetId());
    stage::Map* map = m_sceneView ? m_sceneView->GetMap() : nullptr;
    if (!listed || map == nullptr) {
        return;
    }
    CUtlVector<Point_t> path;
    // The path serves only to test that the point can be reached; it is then dropped, and MoveTo
    // gets the target alone.
    if (map->FindPath(Point_t(listed->GetX(), listed->GetY()), point, path)) {
        actor->MoveTo(point.x, point.y);
    }
}

// The caller fills in the sub command and body; any opcode already set is overwritten.
void BasicStage::SendSceneCmd(PacketBase& packet) {
    packet.SetOpcode(kReqSceneCmd);
    SendPacket(packet);
}

void BasicStage::OnNpcCmd(PacketBase& packet) { m_npcManager.OnNpcCmd(packet); }

void BasicStage::RemovePlayer(NiPointer<Player>& player) { m_playerManager.RemovePlayer(player); }

/*
 * Holds the quiz's entry back until the enter animation has played. InitScene only sends
 * "WaitForAnim1Done" up; "PlayEnterSceneAnim" later arrives in RunCmd, which puts the animation
 * into the running scene, and OnEnterAnimPlayDone then does the postponed scene set-up and entry.
 * Scene commands go on to MagicCubeStage except for gold and the exam list. On a tablet, added
 * players are shifted and walking goes through the OfIPad calls.
 */
#include "magiccube/MagicCubeStageNew.h"

#include <utility>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "game/Game.h"
#include "player/Actor.h"
#include "public/network/packet/PacketBase.h"
#include "util/GameConfigUtil.h"

namespace magiccube {

namespace {

constexpr uint32_t kStartMoving = 0x145A04;
// Where the tablet layout draws a player relative to the phone's.
constexpr int kTabletShiftX = 64;
constexpr int kTabletShiftY = -112;

// Built on first use and shared by all stages of this class. An empty maker means that the
// built-in animation is created.
MagicCubeStageNew::EnterAnimMaker& EnterAnims() {
    static MagicCubeStageNew::EnterAnimMaker maker;
    return maker;
}

MagicCubeStageNew::SceneMaker& Scenes() {
    static MagicCubeStageNew::SceneMaker maker;
    return maker;
}

}  // namespace

void MagicCubeStageNew::SetEnterAnimMaker(EnterAnimMaker maker) { EnterAnims() = std::move(maker); }

void MagicCubeStageNew::SetSceneMaker(SceneMaker maker) { Scenes() = std::move(maker); }

MagicCubeStageNew::MagicCubeStageNew(GameState::IDelegate* delegate, int sceneId) : MagicCubeStage(delegate, sceneId) {}

// Covers a stage that is destroyed without OnShutdown; after OnShutdown the pointer is already
// null and this does nothing.
MagicCubeStageNew::~MagicCubeStageNew() { ForgetEnterAnim(); }

NiPointer<BasicStage> MagicCubeStageNew::Create(GameState::IDelegate* delegate, int sceneId) {
    return NiPointer<BasicStage>(new MagicCubeStageNew(delegate, sceneId));
}

bool MagicCubeStageNew::IsTablet() { return Game::Instance()->GetDeviceKind() == Game::kDeviceTablet; }

void MagicCubeStageNew::OnPacketArrived(PacketBase& packet) {
    // Only this one opcode differs on a tablet. The return keeps the base from handling the same
    // move a second time.
    if (packet.GetOpcode() == kStartMoving && IsTablet()) {
        m_playerManager.OnPlayerStartMovingOfIPad(packet);
        return;
    }
    MagicCubeStage::OnPacketArrived(packet);
}

void MagicCubeStageNew::RunCmd(const std::string& name, int value) {
    // The module sends "PlayEnterSceneAnim" down to the stage, so that name ends here; any other
    // name goes up to the delegate.
    if (name != "PlayEnterSceneAnim") {
        if (m_delegate) {
            m_delegate->RunCmd(name, value);
        }
        return;
    }
    // A copy, so that the callable being run stays alive even if the call sets another maker.
    const EnterAnimMaker maker = EnterAnims();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (running == nullptr) {
        Warning("magic cube: no running scene for the enter animation\n");
        return;
    }
    engine::Node* anim = nullptr;
    if (maker) {
        anim = maker(this);
    } else if (MagicCubeEnterAnim* made = MagicCubeEnterAnim::CreateAnim(this)) {
        // A repeated command replaces the held animation, and the earlier one can no longer report
        // to this stage.
        ForgetEnterAnim();
        // The stage's own reference keeps m_enterAnim valid even if the scene lets go of the node
        // first.
        made->retain();
        m_enterAnim = made;
        anim = made;
    }
    if (anim) {
        running->addChild(anim);
    }
}

void MagicCubeStageNew::ForgetEnterAnim() {
    if (m_enterAnim) {
        // The scene may still hold the node and play it to its end after the release, so the
        // delegate is cleared first. Nothing is taken off the screen here.
        m_enterAnim->SetDelegate(nullptr);
        m_enterAnim->release();
        m_enterAnim = nullptr;
    }
}

void MagicCubeStageNew::OnShutdown() {
    ForgetEnterAnim();
    MagicCubeStage::OnShutdown();
}

engine::Scene* MagicCubeStageNew::CreateScene() {
    const SceneMaker maker = Scenes();
    // Stays null if the maker hands back no view; AddGold and the tablet walk then do nothing.
    MagicCubeSceneNew* view = nullptr;
    engine::Scene* scene = maker ? maker(this, &view) : MagicCubeSceneNew::createScene(&view, this);
    m_sceneView = view;
    return scene;
}

// The view waits for the enter animation: the module's loading scene is asked to hand over instead.
void MagicCubeStageNew::InitScene() { RunCmd("WaitForAnim1Done", 0); }

// Empty on purpose: the entry is sent by OnEnterAnimPlayDone, once the view has been set up.
void MagicCubeStageNew::SendEnterScene() {}

void MagicCubeStageNew::OnEnterAnimPlayDone() {
    ForgetEnterAnim();
    // The qualified calls pass by this class's overrides, which would only ask to wait again and
    // send nothing. The scene is set up before the entry is sent.
    BasicStage::InitScene();
    BasicStage::SendEnterScene();
}

void MagicCubeStageNew::OnSceneCmd(PacketBase& packet) {
    switch (packet.GetSubCmd()) {
        case kCmdGold: {
            const int gold = packet.GetBody().GetInt();
            if (auto* view = dynamic_cast<MagicCubeSceneNew*>(m_sceneView)) {
                view->AddGold(gold);
            }
            break;
        }
        // Dropped here, so the base does not get the exam list either.
        case kCmdExamList:
            break;
        default:
            MagicCubeStage::OnSceneCmd(packet);
            break;
    }
}

void MagicCubeStageNew::OnAddPlayer(Player* player) {
    // The shift comes before the base sees the player: one at (500, 400) is handed on at (564,
    // 288).
    if (IsTablet() && player) {
        player->SetPos(player->GetX() + kTabletShiftX, player->GetY() + kTabletShiftY);
    }
    MagicCubeStage::OnAddPlayer(player);
}

void MagicCubeStageNew::OnTouchTerrain(const Point_t& point) {
    if (!IsTablet()) {
        MagicCubeStage::OnTouchTerrain(point);
        return;
    }
    Actor* actor = Game::Instance()->GetPlayer();
    Player* local = actor ? actor->GetPlayer() : nullptr;
    stage::Map* map = m_sceneView ? m_sceneView->GetMap() : nullptr;
    NiPointer<Player> listed = local ? m_playerManager.GetPlayer(local->GetId()) : NiPointer<Player>();
    CUtlVector<Point_t> path;
    // The path only tells whether the point can be reached; the walk itself gets just the end
    // point. The search starts from the position of the listed player with the local player's id,
    // and if that player, the map or a path is lacking, the touch is ignored.
    if (listed && map && map->FindPath(Point_t(listed->GetX(), listed->GetY()), point, path)) {
        actor->MoveToOfIPad(point.x, point.y);
    }
}

// Looks up the row of 100015, whatever scene id the stage was made with.
const tinyxml2::XMLElement* MagicCubeStageNew::GetBaseConfig() { return GameConfigUtil::GetMagicCubeSceneBase(kSceneId); }

void MagicCubeStageNew::Exit() {
    if (m_delegate) {
        m_delegate->ChangeState("Exit", 0, 0);
    }
}

}  // namespace magiccube

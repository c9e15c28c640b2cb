/*
 * Turns NPC hits and the blackboard button into boards on the view's UI layer, and exercise
 * results into scene commands. CreateScene makes the view with this stage as its delegate, and
 * OnInit then starts the guide on that view's UI layer. The view may be missing, so the handlers
 * test m_sceneView before they use its layers. OnShutdown cuts the links from the dialog, the
 * boards and the view back to the stage before the base shuts down.
 */
#include "stage/teaching/TeachingStage.h"

#include <vector>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "public/network/packet/PacketBase.h"
#include "stage/Npc.h"
#include "stage/Player.h"
#include "stage/ui/BlackBoardRank.h"
#include "vesk/Vesk.h"

TeachingStage::TeachingStage(GameState::IDelegate* parent, int sceneId) : BasicStage(parent, sceneId) {}

TeachingStage::~TeachingStage() {
    // OnShutdown does this too. Here it covers a stage destroyed without a shutdown, which would
    // otherwise leave its pointer with MessageBoxUtil.
    MessageBoxUtil::RemoveRankAskDelegate(this);
    if (m_guide) {
        m_guide->release();
    }
}

engine::Scene* TeachingStage::CreateScene() {
    TeachingScene* view = nullptr;
    engine::Scene* scene = TeachingScene::createScene(&view, this);
    // Stays null when the view could not be built, since createScene then leaves the local
    // untouched.
    m_sceneView = view;
    return scene;
}

void TeachingStage::OnInit() {
    BasicStage::OnInit();
    // The test of m_guide keeps a repeated OnInit from starting a second guide and losing the
    // retained first one.
    if (m_sceneView && !m_guide) {
        m_guide = TeacherGuideStep::StartFor(this, kGuideTask, m_sceneView->GetUiLayer());
    }
}

void TeachingStage::OnShutdown() {
    MessageBoxUtil::RemoveRankAskDelegate(this);
    CloseBoards();
    // The cast holds because CreateScene stores a TeachingScene in m_sceneView.
    if (auto* view = static_cast<TeachingScene*>(m_sceneView)) {
        view->SetTeachingDelegate(nullptr);
    }
    BasicStage::OnShutdown();
}

void TeachingStage::CloseBoards() {
    engine::Node* ui = m_sceneView ? m_sceneView->GetUiLayer() : nullptr;
    if (!ui) {
        return;
    }
    // The view outlives the stage until the next scene replaces it: nothing on it may report here then.
    const std::vector<engine::Node*> children(ui->getChildren().begin(), ui->getChildren().end());
    // The loop walks a copy because a closing board may take itself out of the layer's own child
    // list.
    for (engine::Node* child : children) {
        if (auto* board = dynamic_cast<MainBoardUI*>(child)) {
            if (board->GetDelegate() == this) {
                // The delegate goes first, so that closing the board cannot call back into a stage
                // that is shutting down. Boards with another delegate are left open.
                board->ForgetDelegate();
                board->Close();
            }
        } else if (auto* contest = dynamic_cast<KongZiBoardUI*>(child)) {
            contest->OnClickClose();
        }
    }
}

void TeachingStage::OnEnterScene(PacketBase& packet) {
    BasicStage::OnEnterScene(packet);
    Player* local = LocalPlayer();
    if (local == nullptr || !m_playerManager.GetPlayer(local->GetId())) {
        return;
    }
    const int u = Vesk::RandomLong(kWalkLow, kWalkHigh);
    const int v = Vesk::RandomLong(kWalkLow, kWalkHigh);
    // Both offsets are negative, so the player walks towards smaller coordinates. With u = -45 the
    // target lies 90 below the current x. The two axes are drawn separately.
    local->SetTargetPos(local->GetX() + 2 * u, local->GetY() + 2 * v);
}

void TeachingStage::OnSceneCmd(PacketBase& packet) { BasicStage::OnSceneCmd(packet); }

void TeachingStage::OnAddNpc(Npc* npc) {
    if (!m_sceneView) {
        return;
    }
    npc->AddToScene(npc->GetId() == kBackgroundNpc ? m_sceneView->GetBgLayer() : m_sceneView->GetItemLayer());
}

void TeachingStage::OnNpcHited(int npcId) {
    engine::Node* ui = m_sceneView ? m_sceneView->GetUiLayer() : nullptr;
    if (npcId == kContestNpc) {
        // No question first: the board opens at once and the agreement frees itself.
        ConfirmTheAgreement* agreement = ConfirmTheAgreement::creatUI();
        agreement->SetAddNode(ui);
        agreement->SetDelegate(this);
    } else if (npcId == kTeacherNpc) {
        // The guide moves on when the teacher is hit, before the board is made, so its step does
        // not depend on the board.
        if (m_guide) {
            m_guide->DoNextStep();
        }
        MainBoardUI* board = MainBoardUI::CreateUI(this);
        if (board && ui) {
            ui->addChild(board);
        }
    } else {
        BasicStage::OnNpcHited(npcId);
    }
}

void TeachingStage::OnTouchTerrain(const Point_t& point) { BasicStage::OnTouchTerrain(point); }

void TeachingStage::onClickBlackboardButton() { MessageBoxUtil::PopupRankAskDialog(this); }

void TeachingStage::onRankAskAgree(bool agree) {
    // The answer arrives some time after the question, so the layer is looked up again instead of
    // being remembered.
    engine::Node* ui = m_sceneView ? m_sceneView->GetUiLayer() : nullptr;
    if (!agree || !ui) {
        return;
    }
    if (BlackBoardRank* board = BlackBoardRank::createIt()) {
        ui->addChild(board);
        board->showWenkuiRank();
    }
}

void TeachingStage::OnKongZiDaTiStarted() { Msg("teaching stage: the contest started\n"); }

void TeachingStage::SendCmd(SceneCmd sub, std::initializer_list<int> values) {
    // The sub-command goes into the packet's constructor and the values into its body, in the
    // order given. SendBeatMonsterNumber(1, 2, 3) sends command 13 with the integers 1, 2, 3.
    PacketBase packet(0, static_cast<uint32_t>(sub));
    for (int value : values) {
        packet.GetBody().PutInt(value);
    }
    SendSceneCmd(packet);
}

void TeachingStage::SendFinishStudy(int id) { SendCmd(FINISH_STUDY, {id}); }

void TeachingStage::SendGotFullMarks(int id) { SendCmd(GOT_FULL_MARKS, {id}); }

void TeachingStage::SendFinishNewStudy(int id) { SendCmd(FINISH_NEW_STUDY, {id}); }

void TeachingStage::SendBeatMonsterNumber(int a, int b, int c) { SendCmd(BEAT_MONSTER_NUMBER, {a, b, c}); }

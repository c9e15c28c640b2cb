/*
 * Turns what the hub's view reports into requests to the game state's delegate: a state change for
 * the magic cube, a command for the teaching building. The view gets this stage as its delegate on
 * creation and loses it at shutdown, before the base class shuts down.
 */
#include "stage/MainStage.h"

#include "stage/Dungeon.h"

MainStage::MainStage(GameState::IDelegate* delegate, int sceneId) : BasicStage(delegate, sceneId), m_leaving(false) {}

MainStage::~MainStage() = default;

void MainStage::OnShutdown() {
    if (auto* view = static_cast<MainStageScene*>(m_sceneView)) {
        view->SetHubDelegate(nullptr);
    }
    BasicStage::OnShutdown();
}

engine::Scene* MainStage::CreateScene() {
    MainStageScene* view = nullptr;
    engine::Scene* scene = MainStageScene::createScene(&view, this);
    m_sceneView = view;
    return scene;
}

void MainStage::OnTouchTerrain(const Point_t& point) { BasicStage::OnTouchTerrain(point); }

void MainStage::EnterMagicCube(int grade) {
    GameState::IDelegate* parent = m_delegate;
    if (parent == nullptr || m_leaving) {
        return;
    }
    // Once only; the call replaces this stage, so nothing of it is used afterwards.
    m_leaving = true;
    // Grade 3 gives 100006 + 3 = 100009, grade 0 gives 100013.
    const int value = MagicCubeScene(grade);
    parent->ChangeState("EnterDungeon", value - Dungeon::kNumberOffset, value);
}

void MainStage::EnterTeachingBuilding() {
    if (GameState::IDelegate* parent = m_delegate) {
        parent->RunCmd("MapTransmission", kTeachingBuilding);
    }
}

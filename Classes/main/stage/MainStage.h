#pragma once

#include "stage/BasicStage.h"
#include "stage/MainStageScene.h"

// The hub, the stage of scene 100006: the magic-cube building enters the child's grade as a dungeon, the
// teaching building's button asks the server for the teaching building; each works once per stage.
// Engine thread.
class MainStage : public BasicStage, public MainStageScene::IDelegate {
public:
    static constexpr int kSceneId = 100006;
    // The teaching building's map target.
    static constexpr int kTeachingBuilding = 407;
    // The magic-cube quiz stage, for grade 0; the grade rooms follow the hub's id.
    static constexpr int kMagicCubeStage = 100013;

    MainStage(GameState::IDelegate* delegate, int sceneId);
    ~MainStage() override;

    void OnShutdown() override;
    engine::Scene* CreateScene() override;
    void OnTouchTerrain(const Point_t& point) override;
    virtual void EnterMagicCube(int grade) override;
    virtual void EnterTeachingBuilding() override;

    // The scene value of a grade's magic-cube room.
    static int MagicCubeScene(int grade) { return grade != 0 ? grade + kSceneId : kMagicCubeStage; }

private:
    bool m_leaving;
};

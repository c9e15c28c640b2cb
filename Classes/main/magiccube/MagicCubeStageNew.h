#pragma once

#include <functional>

#include "magiccube/MagicCubeEnterAnim.h"
#include "magiccube/MagicCubeSceneNew.h"
#include "magiccube/MagicCubeStage.h"

namespace engine {
class Node;
}  // namespace engine

namespace magiccube {

// The animated quiz stage (scene 100015). It takes over from the module's loading animation: its entry
// waits for the loading scene's round to end ("WaitForAnim1Done" up, "PlayEnterSceneAnim" back down), plays
// the enter animation over it, and only then makes its view and enters the scene. Leaving it leaves the
// module. Engine thread.
class MagicCubeStageNew : public MagicCubeStage,
                          public MagicCubeEnterAnim::IDelegate,
                          public MagicCubeSceneNew::IDelegate {
public:
    static constexpr int kSceneId = 100015;

    // The enter animation with its delegate, put into the running scene; the view in a new engine scene.
    // Without a maker (tests set one) the animated scene's own pieces are made.
    using EnterAnimMaker = std::function<engine::Node*(MagicCubeEnterAnim::IDelegate* delegate)>;
    using SceneMaker = std::function<engine::Scene*(MagicCubeSceneNew::IDelegate* delegate, MagicCubeSceneNew** view)>;
    static void SetEnterAnimMaker(EnterAnimMaker maker);
    static void SetSceneMaker(SceneMaker maker);

    MagicCubeStageNew(GameState::IDelegate* delegate, int sceneId);
    ~MagicCubeStageNew() override;

    static NiPointer<BasicStage> Create(GameState::IDelegate* delegate, int sceneId);

    void OnPacketArrived(PacketBase& packet) override;
    void OnShutdown() override;
    void RunCmd(const std::string& name, int value) override;
    engine::Scene* CreateScene() override;
    void InitScene() override;
    void SendEnterScene() override;
    void OnSceneCmd(PacketBase& packet) override;
    void OnAddPlayer(Player* player) override;
    void OnTouchTerrain(const Point_t& point) override;
    const tinyxml2::XMLElement* GetBaseConfig() override;
    void exitMagicCube() override { MagicCubeStage::exitMagicCube(); }
    void OnOptionSelected(int answer) override { MagicCubeStage::OnOptionSelected(answer); }

    virtual void Exit() override;
    virtual void OnEnterAnimPlayDone() override;

    static bool IsTablet();

private:
    void ForgetEnterAnim();

    // Held while it plays, so that a stage that goes first is not told.
    MagicCubeEnterAnim* m_enterAnim = nullptr;
};

}  // namespace magiccube

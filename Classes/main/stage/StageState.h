#pragma once

#include <functional>
#include <map>
#include <string>

#include "base/NiPointer.h"
#include "game/FrameUpdater.h"
#include "game/ComposedState.h"
#include "game/GameState.h"

class BasicStage;

// The state a socket module starts for "EnterScene": its one child first asks the server for the scene
// (EnterStage), then is the stage that the scene id names. Requests it does not know go up to the module.
// Engine thread.
class StageState : public ComposedState {
public:
    // Makes the stage of a scene id with the stage state as its parent.
    using StageFactory = std::function<NiPointer<BasicStage>(GameState::IDelegate* parent, int sceneId)>;

    static constexpr float kUpdateInterval = 0.1f;

    // The stage classes by scene id; an id without a factory has no stage in this build.
    static const std::map<int, StageFactory>& GetStageTable();
    // Adds or replaces the stage of a scene id (an empty factory removes it); tests and the host add
    // stages of their own.
    static void SetStageFactory(int sceneId, StageFactory factory);
    // Back to the built-in table.
    static void ResetStageTable();
    // The stage of that id with this parent, or none.
    static NiPointer<BasicStage> CreateStage(GameState::IDelegate* parent, int sceneId);

    explicit StageState(GameState::IDelegate* delegate);
    ~StageState() override;

    void OnInit() override;
    void OnShutdown() override;
    void Update(float dt);

    void ChangeState(const std::string& name, int a, int b) override;
    using ComposedState::ChangeState;
    // "PlayEnterSceneAnim" goes to the stage when there is one.
    void RunCmd(const std::string& name, int value) override;

private:
    FrameUpdater<StageState>* m_updater;  // retained
};

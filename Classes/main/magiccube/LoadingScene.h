#pragma once

#include "base/NiRefObject.h"

namespace engine {
class Node;
class Scene;
namespace ui {
class Timeline;
}  // namespace ui
}  // namespace engine

namespace magiccube {

class Module;

// The magic cube's loading animation: "animation0" once, then "animation1" over and over until a stage asks
// to take over at the end of a round. Its phase meets the role choice so that the dungeon is entered at the
// later of the first intro's end and the role being ready. Engine thread.
class LoadingScene : public NiRefObject {
public:
    // The phases of the meeting.
    static constexpr int kStarted = 0;
    static constexpr int kIntroPlayed = 1;
    static constexpr int kRoleReady = 2;
    static constexpr int kDungeonEntered = 3;

    static constexpr const char* kSceneName = "MagicCubeLoading";

    explicit LoadingScene(Module* module);
    ~LoadingScene() override;

    LoadingScene(const LoadingScene&) = delete;
    LoadingScene& operator=(const LoadingScene&) = delete;

    // Builds the animation and hands its scene to the module; false when the layout is missing: nothing
    // plays, and the intro counts as played.
    bool Init();
    // Detaches every callback and lets go of the timeline and the scene.
    void Shutdown();

    int GetPhase() const { return m_phase; }
    void SetPhase(int phase) { m_phase = phase; }
    bool IsWaitingForAnimEnd() const { return m_waitForEnd; }
    void SetWaitForAnimEnd() { m_waitForEnd = true; }
    engine::Scene* GetScene() const { return m_scene; }
    engine::ui::Timeline* GetTimeline() const { return m_timeline; }

private:
    void OnEnter();
    void OnIntroDone();
    void OnLoopDone();

    Module* m_module;
    engine::ui::Timeline* m_timeline;  // retained
    engine::Node* m_node;
    int m_phase;
    bool m_waitForEnd;
    engine::Scene* m_scene;  // retained
};

}  // namespace magiccube

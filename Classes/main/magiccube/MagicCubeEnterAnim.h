#pragma once

#include <string>

#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Scene;
namespace ui {
class Timeline;
}  // namespace ui
}  // namespace engine

namespace magiccube {

// The animation that carries the loading scene over into the animated quiz stage: the door opens, the
// scene's title comes in, and its delegate hears when it has played. Engine thread.
class MagicCubeEnterAnim : public SwallowTouchLayerColor {
public:
    class IDelegate {
    public:
        virtual void OnEnterAnimPlayDone() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kDoorFolder = "cube2/enter_anim";
    static constexpr const char* kDoorLayout = "enter_anim2.csb";
    static constexpr const char* kDoorAnimation = "animation0";
    static constexpr const char* kSceneFolder = "cube2/scene_anim";
    static constexpr const char* kSceneLayout = "scene_anim.csb";

    // Autoreleased, for the caller to put into the running scene.
    static MagicCubeEnterAnim* CreateAnim(IDelegate* delegate);
    // One in a new engine scene.
    static engine::Scene* CreateScene(IDelegate* delegate);
    ENGINE_CREATE_FUNC(MagicCubeEnterAnim)
    void onEnter() override;
    void onExit() override;

    // Hides that node and plays the scene's title once.
    void PlaySceneAnim(engine::Node* hidden);

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    engine::Node* GetDoorNode() const { return m_doorNode; }
    engine::Node* GetSceneNode() const { return m_sceneNode; }
    std::string getDescription() const override { return "MagicCubeEnterAnim"; }

protected:
    MagicCubeEnterAnim() = default;
    ~MagicCubeEnterAnim() override;

private:
    void ReleaseTimelines();

    IDelegate* m_delegate = nullptr;
    engine::Node* m_doorNode = nullptr;
    engine::ui::Timeline* m_doorTimeline = nullptr;
    engine::Node* m_sceneNode = nullptr;
    engine::ui::Timeline* m_sceneTimeline = nullptr;
};

}  // namespace magiccube

#pragma once

#include "engine/2d/Node.h"

namespace engine {

// The root of what is shown; sized to the window, placed by its lower-left corner.
class Scene : public Node {
public:
    ENGINE_CREATE_FUNC(Scene)
    bool init() override;
    std::string getDescription() const override { return "Scene"; }

protected:
    Scene();
};

// Moves from the running scene to a new one over a duration. It draws nothing: the outgoing scene stays
// entered (its exit starts) and the incoming one enters at the start; when the time is up the outgoing scene
// exits and the incoming one becomes the running scene. Touches are not delivered meanwhile.
class TransitionScene : public Scene {
public:
    enum class Kind { JumpZoom, ZoomFlipVertical };

    static TransitionScene* create(Kind kind, float duration, Scene* scene);
    std::string getDescription() const override { return "TransitionScene"; }

    Kind getKind() const { return _kind; }
    float getDuration() const { return _duration; }
    Scene* getInScene() const { return _inScene; }
    Scene* getOutScene() const { return _outScene; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    TransitionScene(Kind kind, float duration, Scene* scene);
    ~TransitionScene() override;

private:
    friend class Director;
    // Called by the director when the transition becomes the running scene.
    void start(Scene* outgoing);
    // The time is up: the outgoing scene leaves and the incoming one is entered fully.
    void handOver();

    Kind _kind;
    float _duration;
    Scene* _inScene;
    Scene* _outScene = nullptr;
    bool _handedOver = false;
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/2d/Layer.h"

namespace engine {
class Scene;
}
class AnimPimoManager;

// One subject's page layout with the mascot idling in it, without the home menu's animations. Engine thread.
class SubjectPageScene : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(SubjectPageScene)

    // A scene holding a new layer; out receives the layer, null when it could not be made.
    static engine::Scene* createScene(SubjectPageScene** out);

    // The layout "classroom/<name>/<name>.csb" added and animated, the mascot idling in its "anim"; null
    // (nothing added) when the layout is missing.
    engine::Node* LoadScene(const std::string& name);

    void onExit() override;

    AnimPimoManager* GetMascot() const { return m_mascot; }

    std::string getDescription() const override { return "SubjectPageScene"; }

protected:
    SubjectPageScene() = default;
    ~SubjectPageScene() override;

private:
    void ReleaseMascot();

    engine::Node* m_layout = nullptr;
    AnimPimoManager* m_mascot = nullptr;  // owned
};

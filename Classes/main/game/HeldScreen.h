#pragma once

#include <functional>

#include "engine/2d/Scene.h"
#include "engine/base/Ref.h"
#include "game/GameState.h"

// A new scene named name holding ui (new, still owned by its creator), which is initialised and
// autoreleased; null, with ui released and a warning, when ui is null or cannot be initialised.
engine::Scene* SceneHoldingScreen(engine::Node* ui, const char* name);

// The screen a state shows. The state keeps the screen's layer alive while it holds it and, when it
// lets go (a new screen, or its own shutdown), first cuts the screen's calls to it: a screen that stays in
// view after its state was replaced then does nothing when tapped. Engine thread.
class HeldScreen {
public:
    HeldScreen() = default;
    ~HeldScreen() { Release(); }
    HeldScreen(const HeldScreen&) = delete;
    HeldScreen& operator=(const HeldScreen&) = delete;

    // The scene's layer of type T, held; cut is the layer's own function that drops its listener. Null,
    // holding nothing, when the scene has no such layer.
    template <class T>
    T* Take(engine::Scene* scene, void (T::*cut)()) {
        Release();
        T* layer = LayerOf<T>(scene);
        if (layer) {
            layer->retain();
            m_layer = layer;
            m_cut = [layer, cut]() { (layer->*cut)(); };
        }
        return layer;
    }

    // Holds the scene's screen and hands the scene to the parent (no transition). False, holding nothing,
    // without a parent or a scene.
    template <class T>
    bool Show(GameState::IDelegate* parent, engine::Scene* scene, void (T::*cut)()) {
        if (!parent || !scene) {
            return false;
        }
        Take<T>(scene, cut);
        parent->ChangeScene(scene, 0);
        return true;
    }

    // Cuts the held screen's calls and lets it go.
    void Release() {
        if (!m_layer) {
            return;
        }
        engine::Ref* layer = m_layer;
        m_layer = nullptr;
        std::function<void()> cut = std::move(m_cut);
        m_cut = nullptr;
        cut();
        layer->release();
    }

    engine::Ref* Get() const { return m_layer; }
    // The held screen as a T, null when none is held.
    template <class T>
    T* As() const {
        return dynamic_cast<T*>(m_layer);
    }

    template <class T>
    static T* LayerOf(engine::Scene* scene) {
        if (!scene) {
            return nullptr;
        }
        for (engine::Node* child : scene->getChildren()) {
            if (T* layer = dynamic_cast<T*>(child)) {
                return layer;
            }
        }
        return nullptr;
    }

private:
    engine::Ref* m_layer = nullptr;
    std::function<void()> m_cut;
};

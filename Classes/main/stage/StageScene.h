#pragma once

#include <string>

#include "base/NiPointer.h"
#include "engine/2d/Layer.h"
#include "stage/Map.h"
#include "stage/Point_t.h"
#include "stage/ui/MainUI.h"

namespace engine {
class Event;
class Touch;
}  // namespace engine

// The engine layer that shows one stage: the scene's layout with its four layers, the walk map, the depth
// order of the figures, the camera offset, and touches on walkable ground turned into walk requests. The
// stage owns the logic; the view only reports touches (it never claims them). Engine thread.
class StageScene : public engine::Layer, public MainUI::IDelegate {
public:
    class IDelegate {
    public:
        // A touch on walkable ground, in scene coordinates (from the top-left, y downwards).
        virtual void OnTouchTerrain(const Point_t& point) = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr int kUiLayerZ = 100;
    static constexpr int kDepthBase = 10000;

    ENGINE_CREATE_FUNC(StageScene)
    bool init() override;
    void onEnter() override;
    void onExit() override;

    // Loads the scene row's layout from "stage/<scene id>/", its walk map and its layers; the root, or null.
    virtual engine::Node* LoadScene(int sceneId);
    virtual std::string GetCSBFileDir(int sceneId);
    virtual void LoadUI() {}
    virtual void PlayBackgroundMusic() {}

    // The walk map from that picture; none when it does not load.
    void InitMap(const std::string& file);
    void SetSceneOffset(float x, float y);
    engine::Size GetSceneSize() const;
    // An engine location as a scene point: x - offset x, H - (y - offset y).
    engine::Vec2 ConvertPoint(const engine::Vec2& location) const;
    // The item layer's figures by depth: z 10000 - int(y), lower on the screen in front.
    void PlayerLayerSort();

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    engine::Node* GetRoot() const { return m_root; }
    engine::Node* GetBgLayer() const { return m_bgLayer; }
    engine::Node* GetItemLayer() const { return m_itemLayer; }
    engine::Node* GetFgLayer() const { return m_fgLayer; }
    engine::Node* GetUiLayer() const { return m_uiLayer; }
    stage::Map* GetMap() const { return m_map; }
    // The stage's HUD, when a derived view makes one.
    MainUI* GetHud() const { return m_hud; }

protected:
    StageScene() = default;
    ~StageScene() override;

    bool OnTouchBegan(engine::Touch* touch, engine::Event* event);

    engine::Node* m_root = nullptr;
    engine::Node* m_bgLayer = nullptr;
    engine::Node* m_itemLayer = nullptr;
    engine::Node* m_fgLayer = nullptr;
    engine::Node* m_uiLayer = nullptr;
    NiPointer<stage::Map> m_map;
    float m_offsetX = 0.0f;
    float m_offsetY = 0.0f;
    IDelegate* m_delegate = nullptr;
    MainUI* m_hud = nullptr;
};

#pragma once

#include "stage/StageScene.h"

namespace engine {
class Event;
class Ref;
class Scene;
class Touch;
}  // namespace engine

// The hub's view: its buttons (only the teaching building's works), the magic-cube building's sprite, the
// hub music and its HUD. Engine thread.
class MainStageScene : public StageScene {
public:
    class IDelegate : public StageScene::IDelegate {
    public:
        virtual void EnterMagicCube(int grade) = 0;
        virtual void EnterTeachingBuilding() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kMusic = "sound/public_bg.mp3";
    static constexpr int kButtonCount = 6;
    static constexpr int kTeachingButton = 3;

    // A new engine scene holding a new view, which is stored in `view`, with its delegate.
    static engine::Scene* createScene(MainStageScene** view, IDelegate* delegate);
    ENGINE_CREATE_FUNC(MainStageScene)

    engine::Node* LoadScene(int sceneId) override;
    void PlayBackgroundMusic() override;
    void LoadUI() override;

    // The delegate is forgotten before the call: each entry works once.
    void EnterMagicCube(int grade);
    void onClickCallback(engine::Ref* sender);

    void SetHubDelegate(IDelegate* delegate);
    // The grade the magic-cube building enters: the actor's from 1 to 6, otherwise 1.
    static int PlayerGrade();

protected:
    MainStageScene() = default;
    ~MainStageScene() override;

private:
    bool OnSpriteTouchBegan(engine::Touch* touch, engine::Event* event);
    void OnSpriteTouchEnded(engine::Touch* touch, engine::Event* event);
    bool InsideSprite(engine::Touch* touch) const;
    // Copied and cleared, so the call cannot reach this view again.
    IDelegate* TakeHubDelegate();

    IDelegate* m_hubDelegate = nullptr;
    engine::Node* m_sprite = nullptr;
};

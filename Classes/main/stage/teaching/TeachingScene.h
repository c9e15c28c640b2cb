#pragma once

#include <string>

#include "stage/StageScene.h"
#include "stage/ui/MainUI.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

// The teaching building's view: the scene's layout without music, its blackboard made untouchable, and the
// building's HUD. Engine thread.
class TeachingScene : public StageScene {
public:
    class IDelegate : public StageScene::IDelegate {
    public:
        virtual void onClickBlackboardButton() = 0;

    protected:
        ~IDelegate() = default;
    };

    // A new engine scene holding a new view, which is stored in `view`, with its delegate; null (and `view`
    // left as it was) when the view cannot be built.
    static engine::Scene* createScene(TeachingScene** view, IDelegate* delegate);
    ENGINE_CREATE_FUNC(TeachingScene)

    engine::Node* LoadScene(int sceneId) override;
    void LoadUI() override;
    void PlayBackgroundMusic() override {}

    // Nothing is given this handler.
    void onClickBlackboard(engine::Ref* button);

    void SetTeachingDelegate(IDelegate* delegate);

protected:
    TeachingScene() = default;
    ~TeachingScene() override;

private:
    IDelegate* m_teachingDelegate = nullptr;
};

// The teaching building's HUD: the shared HUD, whose button 0 opens the learning helper. Engine thread.
class MainButtonTeachingUI : public MainUI {
public:
    static constexpr int kHelperButton = 0;

    // Null when it cannot be built.
    static MainButtonTeachingUI* createUI(IDelegate* delegate);
    explicit MainButtonTeachingUI(IDelegate* delegate) : MainUI(delegate) {}

    void onClickButton(int number) override;
};

// The learning helper's window over the running scene: its animation loops until "Button_1" closes it.
// Engine thread.
class BaiShiTongUI : public SwallowTouchLayerColor {
public:
    static constexpr const char* kFolder = "teaching/baishitong";
    static constexpr const char* kLayout = "baishitong.csb";

    // Put on the running scene; null when nothing runs or the layout is missing (a window without its close
    // button would hold the screen).
    static BaiShiTongUI* createUI();
    ENGINE_CREATE_FUNC(BaiShiTongUI)

    bool Init();
    void OnClickClose(engine::Ref* sender);

    engine::Node* GetRoot() const { return m_root; }

    std::string getDescription() const override { return "BaiShiTongUI"; }

protected:
    BaiShiTongUI() = default;

private:
    engine::Node* m_root = nullptr;
};

#pragma once

#include <string>

#include "base/NiPointer.h"
#include "engine/2d/Scene.h"
#include "game/FrameUpdater.h"
#include "magiccube/MagicCubeQuestionUI.h"
#include "magiccube/MagicCubeResultUI.h"
#include "magiccube/MagicCubeUI.h"
#include "magiccube/ZanItemNode.h"
#include "stage/StageScene.h"
#include "util/CUtlVector.h"
#include "util/FileManager.h"

namespace engine {
class Label;
namespace ui {
class Layout;
class Text;
}  // namespace ui
}  // namespace engine

// The view of the magic-cube quiz stage: the stage's map with the quiz's furniture: the question panel
// (clicking it reopens the question window while time remains), the answer seconds, the countdown to the next
// game, the like animation at an answer place, the question and result windows and the quiz's HUD. The
// stage drives it; answers and leaving go back to the stage. Engine thread.
class MagicCubeScene : public StageScene,
                       public MagicCubeQuestionUI::IDelegate,
                       public MagicCubeResultUI::IDelegate,
                       public MagicCubeUI::IDelegateCube,
                       public tsly::FileManager::ICallback {
public:
    class IDelegate : public StageScene::IDelegate {
    public:
        virtual void exitMagicCube() = 0;
        // The chosen answer, 1 to 4.
        virtual void OnOptionSelected(int answer) = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kMusic = "sound/grade_bg.mp3";
    static constexpr float kUpdateInterval = 0.1f;
    static constexpr float kLabelFontSize = 30.0f;
    static constexpr const char* kCountdownPrefix = "距离开始时间：";

    // A new engine scene holding a new view, which is stored in `view`, with its delegate.
    static engine::Scene* createScene(MagicCubeScene** view, IDelegate* delegate);
    ENGINE_CREATE_FUNC(MagicCubeScene)
    bool init() override;

    engine::Node* LoadScene(int sceneId) override;
    void LoadUI() override;
    void PlayBackgroundMusic() override;

    // Sets the touch delegate too. The stage clears it when it goes: the view can outlive it by a pass.
    void SetCubeDelegate(IDelegate* delegate);
    IDelegate* GetCubeDelegate() const { return m_cubeDelegate; }

    virtual void setQuestion(int serial, int index, int total, int endTime, const CUtlVector<std::string>& texts);
    virtual void showResult(const CUtlVector<MagicCubeResultUI::result_t>& results);

    // The question window's delegate.
    const CUtlVector<std::string>& GetQuestionAndAnswer() override { return m_texts; }
    int GetQuestionIndex() override { return m_index; }
    int GetQuestionTotal() override { return m_total; }
    int GetCountdown() override { return m_endTime; }
    int GetQuestionSn() override { return m_serial; }
    void OnSelectedAnswer(int answer) override;

    // From the HUD's close button or the result window; the delegate is forgotten, so this happens once.
    void ExitMagicCubeScene() override;

    // The updater's tick.
    virtual void Update(float dt);

    // Shows the cached picture of the URL in the question panel.
    void OnLoadedComplete(const std::string& url) override;
    void OnLoadedProgress(const std::string& url, double received, double expected) override;
    void OnLoadedError(const std::string& url, int errorCode, int internalErrorCode,
                       const std::string& errorText) override;

    // The like animation at answer place n, counted from 1.
    virtual void PlayZanAnim(int place);
    // The start of the next game; heeded only before the first question.
    virtual void SetCountdown(int start);
    virtual void onClickQuestion();
    virtual void setQuestionAndAnswer();
    virtual void createQuestionUI();
    virtual void UpdateCountdown();

    // "距离开始时间：" and the seconds as h小时mm分ss秒, m分ss秒 or s秒.
    static std::string CountdownText(long seconds);

    MagicCubeQuestionUI* GetQuestionUI() const { return m_questionUI; }
    MagicCubeUI* GetCubeUI() const { return m_cubeUI; }
    engine::Label* GetQuestionLabel() const { return m_questionLabel; }
    engine::Node* GetPictureHolder() const { return m_pictureHolder; }
    engine::Label* GetTimeLabel() const { return m_timeLabel; }
    ZanItemNode* GetZanItem() const { return m_zan; }
    int GetStartTime() const { return m_startTime; }

protected:
    MagicCubeScene() = default;
    ~MagicCubeScene() override;

    // A view of that class in a new engine scene.
    template <class View>
    static engine::Scene* MakeScene(View** view, IDelegate* delegate);
    engine::ui::Text* CountdownTextNode() const;
    void RemoveQuestionUI();

    MagicCubeUI* m_cubeUI = nullptr;
    // Held while open, so a view that goes first can still silence it.
    MagicCubeQuestionUI* m_questionUI = nullptr;
    CUtlVector<MagicCubeResultUI*> m_resultUIs;
    engine::ui::Layout* m_questionPanel = nullptr;
    engine::Label* m_questionLabel = nullptr;
    engine::Node* m_pictureHolder = nullptr;
    engine::Label* m_timeLabel = nullptr;
    int m_serial = 0;
    int m_endTime = 0;
    int m_startTime = 0;
    int m_index = 0;
    int m_total = 0;
    CUtlVector<std::string> m_texts;
    NiPointer<ZanItemNode> m_zan;
    FrameUpdater<MagicCubeScene>* m_updater = nullptr;
    IDelegate* m_cubeDelegate = nullptr;
};

template <class View>
engine::Scene* MagicCubeScene::MakeScene(View** view, IDelegate* delegate) {
    View* layer = View::create();
    if (layer == nullptr) {
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    layer->SetCubeDelegate(delegate);
    if (view) {
        *view = layer;
    }
    scene->addChild(layer);
    return scene;
}

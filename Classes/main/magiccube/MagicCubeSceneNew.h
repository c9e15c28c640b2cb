#pragma once

#include <string>
#include <vector>

#include "magiccube/MagicCubeAccountUI.h"
#include "magiccube/MagicCubeBackUI.h"
#include "magiccube/MagicCubeScene.h"
#include "magiccube/MagicCubeStartAnim.h"
#include "util/HttpRequestUtil.h"

namespace magiccube {

class MagicCubeBoard;

// The view of the animated quiz stage (scene 100015): the quiz room's map, walking and likes, with the
// count down to a game, a question board that slides in and out, a confirmation before leaving a running
// game, the gold pop-up and the results screen, which the next countdown shows only when there is time for
// it. The child answers by walking. Engine thread.
class MagicCubeSceneNew : public MagicCubeScene,
                          public MagicCubeStartAnim::IDelegate,
                          public MagicCubeBackUI::IDelegate,
                          public MagicCubeAccountUI::IDelegate,
                          public HttpRequestUtil::ICallback {
public:
    class IDelegate : public MagicCubeScene::IDelegate {
    public:
        // Leaves the whole module.
        virtual void Exit() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kMusic = "cube2/cube_bgm.mp3";
    static constexpr const char* kGoldDateKey = "MAGIC_CUBE_GOLD_DATE";
    // The results screen shows only when the next game starts later than this.
    static constexpr int kAccountSeconds = 15;
    static constexpr int kGoldZOrder = 100;

    static engine::Scene* createScene(MagicCubeSceneNew** view, IDelegate* delegate);
    ENGINE_CREATE_FUNC(MagicCubeSceneNew)

    engine::Node* LoadScene(int sceneId) override;
    void LoadUI() override {}
    void PlayBackgroundMusic() override {}
    void onExit() override;

    void setQuestion(int serial, int index, int total, int endTime, const CUtlVector<std::string>& texts) override;
    void showResult(const CUtlVector<MagicCubeResultUI::result_t>& results) override;
    void SetCountdown(int start) override;
    void createQuestionUI() override {}
    void UpdateCountdown() override;
    void SetTimeVisible(bool show);

    // Gold won: 0 pops up once a calendar day, more every time, less never.
    virtual void AddGold(int gold);

    void OnStartAnimPlayDone() override;
    void OnCountdownAnimPlayDone() override;
    void OnConfirmBack() override;
    void OnCancelBack() override;
    void OnAccountEnd() override;
    void OnAccountBack() override;
    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;

    void OnClickBack();

    MagicCubeStartAnim* GetStartAnim() const { return m_startAnim; }
    MagicCubeBoard* GetBoard() const { return m_board; }
    MagicCubeBackUI* GetBackUI() const { return m_backUI; }
    MagicCubeAccountUI* GetAccountUI() const { return m_accountUI; }
    bool IsAccountShown() const { return m_accountShown; }
    int GetSerial() const { return m_serial; }

protected:
    MagicCubeSceneNew() = default;
    ~MagicCubeSceneNew() override;

private:
    engine::Node* TimeNode() const;
    void CreateStartAnim();
    void RemoveStartAnim();
    void RemoveAccountUI();
    void Back();

    // Each held while it is this view's, so that one leaving in its own callback lives to the end of the pass.
    MagicCubeStartAnim* m_startAnim = nullptr;
    MagicCubeBoard* m_board = nullptr;
    MagicCubeBackUI* m_backUI = nullptr;
    MagicCubeAccountUI* m_accountUI = nullptr;
    bool m_accountShown = false;
};

}  // namespace magiccube

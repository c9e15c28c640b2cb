#pragma once

#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "engine/2d/Scene.h"
#include "game/FrameUpdater.h"
#include "rozodor/ChallengeInfo.h"
#include "rozodor/GameData.h"
#include "rozodor/LoadingUI.h"
#include "rozodor/ResultUI.h"
#include "rozodor/RozOdorGameItem.h"
#include "util/MessageBoxUtil.h"

namespace engine {
namespace ui {
class Text;
}
}  // namespace engine

// The mental-arithmetic play scene: a sum at the top, fish carrying answers below; the child taps the fish
// with the right answer before the level's clock runs out. Levels of questions come from the versus
// screen; clearing a level gives a time bonus, running out of time costs one of three lives, and the end
// compares the score with the holder's and uploads it. Engine thread.
class RozOdorGameScene : public engine::Scene,
                         public RozOdorGameItem::IDelegate,
                         public MessageBoxUtil::IDelegate,
                         public rozodor::LoadingUI::IDelegate,
                         public rozodor::ResultUI::IDelegate {
public:
    // What the scene asks of the state that shows it.
    class IDelegate {
    public:
        // Back to the challenge list.
        virtual void OnClickBack() = 0;
        // The challenge played; may be empty.
        virtual NiPointer<rozodor::ChallengeInfo> GetChallengeInfo() = 0;
        virtual int GetGrade() = 0;
        virtual std::string GetMyUserId() = 0;
        virtual std::string GetMyUserName() = 0;
        virtual std::string GetMyAvatarUrl() = 0;

    protected:
        ~IDelegate() = default;
    };

    enum State { kIdle = 0, kPaused = 1, kRunning = 2, kOver = 3 };

    static constexpr const char* kFolder = "rozodor/game";
    static constexpr const char* kMusicFolder = "rozodor";
    static constexpr const char* kMusic = "sound/rozodor_1.mp3";
    static constexpr const char* kBackMessage = "退出后，所有已经获得的积分都会清空，是否退出";
    static constexpr float kInterval = 1.0f / 60.0f;
    static constexpr int kStartFish = 5;
    static constexpr int kMostFish = 8;
    static constexpr float kSpawnSeconds = 0.5f;
    static constexpr int kRight = 50;
    static constexpr int kWrongSeconds = 15;
    static constexpr int kLives = 3;
    static constexpr int kLifeSeconds = 20;

    // Autoreleased.
    static RozOdorGameScene* CreateScene(IDelegate* delegate);
    ~RozOdorGameScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "RozOdorGameScene"; }

    void OnClickGameItem(RozOdorGameItem* fish) override;
    void OnActionCompleted(bool ok) override;
    void onButtonClick(int index) override;
    void OnLoadingDone(const std::string& text) override;
    int GetResult() override;
    rozodor::ResultUI::result_info_t GetMyResultInfo() override;
    rozodor::ResultUI::result_info_t GetLeiZhuResultInfo() override;
    std::vector<rozodor::question_t> GetWrongList() override { return m_wrong; }
    void OnResultUIExit(int code) override;
    std::string GetMyUserName() override;
    std::string GetMyAvatarUrl() override;

    void OnClickBack(engine::Ref* button);
    void Update(float dt);
    void OnGotGameData(const std::string& text);
    void Restart();
    // The state lets go: nothing reaches it from then on.
    void ClearDelegate() { m_delegate = nullptr; }

    int GetState() const { return m_state; }
    int GetScore() const { return m_score; }
    int GetShownScore() const { return m_shownScore; }
    int GetLives() const { return m_lives; }
    int GetTimeLeft() const { return m_timeLeft; }
    int GetTimeUsed() const { return m_timeUsed; }
    int GetLevelIndex() const { return m_levelIndex; }
    const std::vector<RozOdorGameItem*>& GetSwimming() const { return m_swimming; }
    size_t GetPoolSize() const { return m_pool.size(); }
    // The sum being asked; null when none.
    const rozodor::question_t* GetQuestion() const;

protected:
    RozOdorGameScene() = default;

private:
    using FishList = std::vector<RozOdorGameItem*>;  // each fish retained by the list

    void InitLevel();
    void UpdateQuestion();
    void NextQuestion();
    void NextLevel();
    void TimeOut();
    void GameOver();
    void AddItem();
    void ChangeItem(RozOdorGameItem* fish);
    void RepulsionItems();
    void MoveToSwimming(size_t poolIndex);
    void ForgetFish();
    void SetFishEnabled(bool on);
    void ShowTime();
    void ShowScore();
    void ShowLevel();
    void ShowHearts();
    void AddJellyfish();
    void UpdateJellyfish();
    // A half-black layer over the scene playing the file once; done runs at its last frame, after the layer
    // has gone. Returns the layer (null, with done run at once, without the animation).
    engine::Node* PlayOverlay(const std::string& file, void (RozOdorGameScene::*done)());
    void OnLevelShown();
    void OnLifeShown();
    void Upload();
    void StopUpdater();
    engine::ui::Text* FindText(const char* name) const;

    IDelegate* m_delegate = nullptr;
    engine::Node* m_root = nullptr;
    engine::Node* m_container = nullptr;
    FrameUpdater<RozOdorGameScene>* m_updater = nullptr;
    FishList m_pool;
    FishList m_swimming;
    std::vector<engine::Node*> m_jellyfish;
    std::vector<std::vector<rozodor::question_t>> m_levels;
    std::vector<rozodor::question_t> m_wrong;
    float m_tick = 0.0f;
    float m_spawn = 0.0f;
    int m_timeLeft = 0;
    int m_levelTime = 0;
    int m_levelStart = 0;
    int m_score = 0;
    int m_shownScore = 0;
    int m_lives = 0;
    int m_levelIndex = 0;
    int m_questionIndex = 0;
    int m_timeUsed = 0;
    int m_state = kIdle;
    bool m_answerMissing = false;
    bool m_entered = false;
    std::string m_gameData;
};

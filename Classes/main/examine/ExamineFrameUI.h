#pragma once

#include <string>

#include "base/NiPointer.h"
#include "examine/ExamineBasic.h"
#include "examine/ExamineModel.h"
#include "util/CUtlMap.h"
#include "util/CUtlVector.h"
#include "util/MessageBoxUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
}

// The screen one round of an exercise is played on: lives, the countdown, the score with its floats, the task
// text, the one answer board of the set's type, and the end of the round with the time bonus, the pass and
// the answer records, reported to the session. Engine thread.
class ExamineFrameUI : public SwallowTouchLayerColor,
                       public ExamineBasic::IDelegate,
                       public MessageBoxUtil::IDelegate {
public:
    class IDelegate {
    public:
        virtual void SendAnswers(CUtlVector<int>& flags) = 0;
        virtual void SendAnswerInfo(CUtlVector<NiPointer<ExamineModel>>& records) = 0;
        virtual void SendResult(bool pass, int score, int time, int rightCount) = 0;
        virtual void SendExamineOver() = 0;
        virtual void SendQuit() = 0;
        virtual void SendError(const std::string& message) = 0;
        virtual CUtlVector<CUtlVector<NiPointer<ExamineModel>>>& GetList() = 0;
        virtual CUtlVector<std::string>& GetOtherList() = 0;
        virtual int& GetType() = 0;
        virtual int GetLives() = 0;
        virtual int GetTotalTime() = 0;
        virtual int GetPassScore() = 0;
        virtual std::string& GetDesc() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kQuitText = "确定要退出答题吗？\n您的答题记录和分数都将被清空。";

    // Autoreleased, with the delegate stored; the round starts when the frame enters the scene.
    static ExamineFrameUI* CreateUI(IDelegate* delegate);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // Starts a new round (also to play again).
    void ReInit();
    // The countdown: at most one second counted per call.
    void Update(float dt);
    void Destroy();
    // The quit dialog's answer: 0 confirms.
    void onButtonClick(int index) override;

    // ExamineBasic::IDelegate
    void SendAnswer(int id, int right, const std::string& answer) override;
    void SendComplete() override;
    void SendError(ExamineModel::ExamineError error) override;
    CUtlVector<NiPointer<ExamineModel>>& GetList() override;
    CUtlVector<std::string>& GetOtherList() override;
    int& GetType() override;

    // The fail mark bouncing in, then the float end; no round starts it.
    void FloatFail();

    // The width from which the task text moves: 420 points, 360 on a tablet.
    static float TickerLimit();

    int GetScore() const { return m_score; }
    int GetLivesLeft() const { return m_lives; }
    int GetTimeLeft() const { return m_timeLeft; }
    bool IsRunning() const { return m_running; }

    std::string getDescription() const override { return "ExamineFrameUI"; }

protected:
    ExamineFrameUI() = default;
    ~ExamineFrameUI() override;
    // The board of a question type, or null for a type without one.
    virtual NiPointer<ExamineBasic> CreateBoard(int type);
    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }

private:
    void OnClickQuitButton();
    void InitFrameInfo();
    void SetContent();
    void CountDown(int seconds);
    void SetScore(bool right);
    void FloatScore(bool right, int amount);
    void FloatScoreEnd();
    void DescMoveAction();
    bool IsOver() const;
    void GameOver();
    void BuildRecords();
    void DropBoard();
    template <class T>
    T* Widget(const char* name) const;

    IDelegate* m_delegate = nullptr;
    NiPointer<ExamineBasic> m_board;
    engine::Node* m_root = nullptr;
    CUtlMap<int, std::string, unsigned short> m_rightAnswers;
    CUtlMap<int, std::string, unsigned short> m_wrongAnswers;
    CUtlVector<NiPointer<ExamineModel>> m_records;
    CUtlVector<int> m_flags;
    float m_tick = 0;
    int m_questionTotal = 0;
    int m_answered = 0;
    int m_lives = 0;
    int m_timeLeft = 0;
    int m_totalTime = 0;
    int m_passScore = 0;
    int m_score = 0;
    bool m_running = false;
    int m_groupAnswered = 0;  // never counted up: a finished group is an empty one
    int m_groupIndex = 0;
    float m_tickerHomeY = 0;
    bool m_tickerMoving = false;
    bool m_ended = false;  // the round's end ran; a second cause (time and last answer) does not repeat it
};

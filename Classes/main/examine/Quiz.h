#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "engine/2d/Node.h"
#include "examine/ExamineFrameUI.h"
#include "examine/ExamineLoadingUI.h"
#include "examine/ExamineModel.h"
#include "examine/QuizDataController.h"
#include "examine/ResultUI.h"
#include "game/FrameUpdater.h"
#include "util/CUtlVector.h"
#include "util/HttpRequestUtil.h"
#include "util/MessageBoxUtil.h"

// One exercise session for one game: the loading overlay, the question set and its media, the frame, the
// result panel and the review, and the upload of the round's answer records. A node on top of the running
// scene, so the screen that started it stays underneath. Engine thread.
class Quiz : public ExamineFrameUI::IDelegate,
             public ResultUI::IDelegate,
             public HttpRequestUtil::ICallback,
             public engine::Node,
             public QuizDataController::IDelegate,
             public ExamineLoadingUI::IDelegate,
             public MessageBoxUtil::IDelegate {
public:
    enum TYPE {
        TYPE_GAME = 0,  // a knowledge-point game: reported and uploaded
        TYPE_EXAM = 1,  // the rank board's exam: played as a game, reported as kind 2, never uploaded
    };

    class IDelegate {
    public:
        virtual void SendFinishStudy(int value) = 0;
        virtual void SendGotFullMarks(int value) = 0;
        virtual void SendBeatMonsterNumber(int kind, int score, int value) = 0;
        virtual void UpdateFullMarks(int gameId) = 0;
        // The session has ended, whichever way: told once, after everything else.
        virtual void OnQuizClosed() {}

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kLoadingTitle = "资源加载中......";
    static constexpr const char* kReloadTitle = "数据加载中......";

    // Autoreleased; added to the running scene by Init. A session that Init refuses is released at the end
    // of the pass.
    static Quiz* Create(IDelegate* delegate, int gameId, TYPE type, int value);
    bool Init();
    void Update(float dt);
    // Ends the session: windows, loader and node go, the delegate hears OnQuizClosed. Once.
    void Destroy();
    // A starting screen that goes first: the session tells it nothing more.
    void ForgetDelegate(IDelegate* delegate) {
        if (m_delegate == delegate) {
            m_delegate = nullptr;
        }
    }

    // The form body of the round's upload (values component-encoded, record texts escaped inside).
    static std::string UploadBody(int gameId, const std::string& userId, int spendTime, int rightCount, int score,
                                  const CUtlVector<NiPointer<ExamineModel>>& records);

    // ExamineFrameUI::IDelegate
    void SendAnswers(CUtlVector<int>& flags) override;
    void SendAnswerInfo(CUtlVector<NiPointer<ExamineModel>>& records) override;
    void SendResult(bool pass, int score, int time, int rightCount) override;
    void SendExamineOver() override;
    void SendQuit() override;
    void SendError(const std::string& message) override;
    CUtlVector<CUtlVector<NiPointer<ExamineModel>>>& GetList() override;
    CUtlVector<std::string>& GetOtherList() override;
    int& GetType() override;
    int GetLives() override;
    int GetTotalTime() override;
    int GetPassScore() override;
    std::string& GetDesc() override;

    // ResultUI::IDelegate
    int GetScore() override { return m_score; }
    // An exam answers -1 and 2: its panel shows neither a time nor a verdict.
    int GetTime() override { return m_type == TYPE_EXAM ? -1 : m_timeUsed; }
    int GetResult() override { return m_type == TYPE_EXAM ? 2 : m_result; }
    void SendViewWrong() override;
    void SendAgain() override;
    void SendBack() override;

    // HttpRequestUtil::ICallback (the upload's reply is not waited for)
    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;

    // QuizDataController::IDelegate
    void OnDataLoaded() override;
    void OnImageLoaded() override;
    void OnImageProgress(int percent) override;
    void OnQuizLoadingError(const std::string& message) override;
    int GetId() override { return m_gameId; }

    // ExamineLoadingUI::IDelegate
    void StartExamineLoading() override;
    void EndExamineLoading() override {}

    // The loading-error dialog: 0 loads again, 1 ends the session.
    void onButtonClick(int index) override;

    ExamineFrameUI* GetFrame() const { return m_frame; }
    ResultUI* GetResultPanel() const { return m_resultUI; }
    ExamineLoadingUI* GetLoadingUI() const { return m_loadingUI; }
    QuizDataController* GetController() const { return m_controller; }
    int GetBestScore() const { return m_bestScore; }
    const CUtlVector<NiPointer<ExamineModel>>& GetRecords() const { return m_records; }

    void ReQuizReload() {}
    // The names of the regular files in a folder (found through the engine's file lookup); none, with a
    // warning, when the folder cannot be opened.
    static std::vector<std::string> getFilePathAtVec(const std::string& folder);

    std::string getDescription() const override { return "Quiz"; }

protected:
    Quiz() = default;
    ~Quiz() override;

private:
    void SendUpload();
    void ShowFrame();
    void ReleaseController();

    QuizDataController* m_controller = nullptr;
    ExamineFrameUI* m_frame = nullptr;
    ResultUI* m_resultUI = nullptr;
    ExamineLoadingUI* m_loadingUI = nullptr;
    CUtlVector<int> m_flags;
    CUtlVector<NiPointer<ExamineModel>> m_records;
    IDelegate* m_delegate = nullptr;
    int m_gameId = 0;
    int m_result = 0;
    int m_score = 0;
    int m_bestScore = 0;
    int m_timeUsed = 0;
    int m_rightCount = 0;
    TYPE m_type = TYPE_GAME;
    int m_value = 0;
    FrameUpdater<Quiz>* m_updater = nullptr;  // retained
    bool m_closed = false;
};

#pragma once

#include <string>
#include <utility>

#include "base/NiPointer.h"
#include "engine/2d/Node.h"
#include "player/TaskManager.h"
#include "stage/teaching/SelectGradeUI.h"
#include "stage/teaching/SelectTextBookUI.h"
#include "stage/teaching/SelectUnitUI.h"
#include "stage/teaching/TeacherGuideStep.h"
#include "stage/teaching/TeachingRequest.h"
#include "util/CUtlVector.h"
#include "util/CommonCmdUtil.h"
#include "util/RankingCmdUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Ref;
}

class MainBoardUI;

// The edition and grade list of one subject ("GetGradeVersionList"), for the board (see TeachingRequest).
class GotKemuConfigData : public TeachingRequest {
public:
    static constexpr const char* kBusy = "正在请求科目列表数据";
    static constexpr const char* kFailure = "请求教材列表失败，请重试";

    // The interface service's site key of subject 1 to 4; null for any other.
    static const char* SiteKey(int subject);

    // Sent at once for subjects 1 to 4; for any other nothing is asked.
    GotKemuConfigData(MainBoardUI* board, int subject);

    // The board lets go: nothing reaches it any more.
    void Detach() { m_board = nullptr; }
    MainBoardUI* GetBoard() const { return m_board; }
    bool IsSent() const { return m_sent; }

protected:
    void Deliver(const std::string& text) override;

private:
    MainBoardUI* m_board;
    bool m_sent = false;
};

// One subject's daily tasks on the teacher board: three rows, each a task of type 14 of the subject with its
// note and its star, lit when the task was done today. Engine thread.
class TaskStateBoard : public engine::Node {
public:
    static constexpr int kTaskType = 14;
    static constexpr int kRows = 3;
    static constexpr int kLabelTag = 100;
    static constexpr const char* kFont = "res/teaching/click_teacher/fonts/dailytask.fnt";
    static constexpr const char* kStarFolder = "teaching/star_anim";
    static constexpr const char* kStarAnim = "xinxindonghua.csb";

    // Autoreleased; null when it cannot be built.
    static TaskStateBoard* create(int subject);

    void initFromFile();
    // Each row of one of these tasks plays its star.
    void PlayTaskCompleteAnim(const CUtlVector<int>& taskIds);
    // The star animation inside the row's unlit star; at its last frame the lit star shows and it goes.
    void PlayAnim(engine::Node* star);

    int GetSubject() const { return m_subject; }

    std::string getDescription() const override { return "TaskStateBoard"; }

protected:
    explicit TaskStateBoard(int subject) : m_subject(subject) {}

private:
    int m_subject;
};

// The teacher board of the teaching building: per subject (1 Chinese, 2 English, 3 maths, 4 science) the
// remembered edition and grade, three daily tasks with their stars, the top names of the rank lists 90 to 93
// and the child's own value in list 94. A subject opens the unit picker for its remembered grade codes, or
// leads through the edition and the grade picker to it; the exercise reports go on to the delegate. Closing
// it, or its destruction with the scene, withdraws it from the helpers and the task list. Engine thread.
class MainBoardUI : public SwallowTouchLayerColor,
                    public RankingCmdUtil::IDelegate,
                    public CommonCmdUtil::IPlayerNameCallback,
                    public SelectTextBookUI::IDelegate,
                    public SelectGradeUI::IDelegate,
                    public SelectUnitUI::IDelegate,
                    public TeacherGuideStep::IDelegate,
                    public TaskManager::IService {
public:
    class IDelegate {
    public:
        virtual void SendFinishStudy(int value) = 0;
        virtual void SendGotFullMarks(int value) = 0;
        virtual void SendBeatMonsterNumber(int kind, int score, int value) = 0;

    protected:
        ~IDelegate() = default;
    };

    // One textbook edition: its name and its grades (grade code, grade name) in reply order.
    struct subject_grade_t {
        std::string name;
        CUtlVector<std::pair<std::string, std::string>> grades;
    };

    static constexpr int kSubjects = 4;
    static constexpr int kFirstRankList = 90;
    static constexpr int kLastRankList = 93;
    static constexpr int kOwnValueList = 94;
    static constexpr int kGuideBoard = 15110002;
    static constexpr int kGuideDailyTask = 15110006;
    static constexpr const char* kFont = "res/teaching/click_teacher/fonts/textbook.fnt";
    static constexpr const char* kLayout = "MainBoardUI.csb";

    // The label of grade 1 to 6 ("一年级" ...); empty for any other.
    static std::string GradeLabel(int grade);

    // Autoreleased, with the delegate stored; null when it cannot be built (its layout holds the close
    // button: a board without it would hold the screen). The caller puts it on its scene.
    static MainBoardUI* CreateUI(IDelegate* delegate);
    bool init() override;

    void AddNode();
    void SetGrade();
    void SetTextBook();
    void SetDailyTask();

    void OnClickSubject(engine::Ref* button);
    void OnClickModifyBook(engine::Ref* button);
    void OnClickClose(engine::Ref* button);

    void ReqSubjectData(int subject);
    void OnGotKemuData(const std::string& text);
    void ShowSelectTextBookUI();
    void OnSelectEdition(const std::string& name) override;
    void OnSelectGrade(const std::string& label) override;
    void ShowSelectUnitUI(const CUtlVector<std::string>& codes, int subject);

    // The keys of the current subject.
    void WriteEdition(const std::string& name);
    void WriteGrade(const std::string& number);
    void WriteGradeCode(const std::string& code1, const std::string& code2);
    static std::string ReadEdition(int subject);
    static std::string ReadGrade(int subject);
    static void ReadGradeCode(int subject, std::string& code1, std::string& code2);

    // The edition list reply: -1 when nothing opens ("VersionList" missing or no array, or no JSON text
    // with a success code), else the number of editions (0 for a reply that is no JSON object or no success).
    static int ReadEditions(const std::string& text, CUtlVector<subject_grade_t>& editions);

    // RankingCmdUtil::IDelegate
    void onRankList(int type, CUtlVector<int>& list, int second, int count) override;
    void onMyRankInfo(int type, int rank, int value) override;
    void onOtherRankInfo(int type, int userId, int rank, int value) override;
    // CommonCmdUtil::IPlayerNameCallback
    void OnPlayerName(CUtlMap<int, std::string, unsigned short>& names) override;

    // TaskManager::IService: only the history counts.
    void OnTaskAdded(NiPointer<player::Task>& task) override;
    void OnTaskRemoved(int id) override;
    void OnTaskAddToHistory(int id, long time) override;
    void OnTaskParamChanged(player::Task* task) override;
    void SendPacket(PacketBase& packet) override;

    // SelectUnitUI::IDelegate: passed on unchanged.
    void SendFinishStudy(int value) override;
    void SendGotFullMarks(int value) override;
    void SendBeatMonsterNumber(int kind, int score, int value) override;
    void OnSelectUnitUIClosed() override;

    void Close();

    engine::Node* GetRoot() const { return m_root; }
    GotKemuConfigData* GetRequest() const { return m_request; }
    const CUtlVector<subject_grade_t>& GetEditions() const { return m_editions; }
    int GetSubject() const { return m_subject; }
    const std::string& GetChosenEdition() const { return m_edition; }
    TeacherGuideStep* GetGuide() const { return m_guide; }
    const CUtlVector<int>& GetCompletedTasks() const { return m_completed; }
    IDelegate* GetDelegate() const { return m_delegate; }
    // The stage lets go: the reports reach nothing.
    void ForgetDelegate() { m_delegate = nullptr; }

    std::string getDescription() const override { return "MainBoardUI"; }

protected:
    MainBoardUI() = default;
    ~MainBoardUI() override;

private:
    void ChooseGuide();
    void StepGuide();
    void Withdraw();
    void LetGoOfRequest();
    static std::string Key(const char* name, int subject) { return name + std::to_string(subject); }

    engine::Node* m_root = nullptr;
    GotKemuConfigData* m_request = nullptr;  // not held: it holds itself
    CUtlVector<subject_grade_t> m_editions;
    int m_subject = 1;
    std::string m_edition;
    TeacherGuideStep* m_guide = nullptr;  // retained
    IDelegate* m_delegate = nullptr;
    CUtlVector<int> m_completed;
    NiPointer<TaskManager> m_tasks;  // the one it listens to
    bool m_withdrawn = false;
};

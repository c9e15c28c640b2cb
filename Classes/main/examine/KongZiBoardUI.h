#pragma once

#include <string>

#include "examine/Quiz.h"
#include "util/CommonCmdUtil.h"
#include "util/MessageBoxUtil.h"
#include "util/RankingCmdUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
namespace ui {
class ListView;
}
}  // namespace engine

// The rank board of a subject's quiz: the top fifty of the subject's rank list with medals for the first
// three, the player's own rank and points, the rewards of three rank bands and the start button of the
// exam. Ranks and names come over the socket session through the shared command helpers. The board belongs
// to the node it is added to; closing it removes it and detaches it from both helpers, so late replies reach
// nothing. Engine thread.
class KongZiBoardUI : public SwallowTouchLayerColor,
                      public MessageBoxUtil::IRankAskDelegate,
                      public RankingCmdUtil::IDelegate,
                      public CommonCmdUtil::IPlayerInfoCallback,
                      public Quiz::IDelegate {
public:
    class IDelegate {
    public:
        virtual void SendBeatMonsterNumber(int kind, int score, int value) = 0;
        // 1 Chinese, 2 English, 3 maths.
        virtual int GetSubject() = 0;
        virtual void OnKongZiDaTiStarted() = 0;
        // The board has closed.
        virtual void OnKongZiBoardClosed() {}

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kFolder = "teaching/kongziboard";
    static constexpr const char* kBusyNote = "正在请求排行数据！";
    static constexpr const char* kNotRanked = "未上榜";
    static constexpr int kRowTag = 1025;
    static constexpr int kListSize = 50;

    // English 297, maths 298, any other subject 96.
    static int RankTypeOf(int subject);
    // The grade stored under "grade" when it is 1 to 6, else 1.
    static int StoredGrade();

    // Autoreleased: the node it is added to holds it. Built and requesting when its layout is there, empty
    // otherwise.
    static KongZiBoardUI* creatUI(IDelegate* delegate);
    bool Init();

    // MessageBoxUtil::IRankAskDelegate
    void onRankAskAgree(bool agree) override;

    // RankingCmdUtil::IDelegate
    void onRankList(int type, CUtlVector<int>& list, int second, int count) override;
    void onMyRankInfo(int type, int rank, int value) override;
    void onOtherRankInfo(int type, int userId, int rank, int value) override;

    // CommonCmdUtil::IPlayerInfoCallback
    void OnPlayerInfoMap(CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short>& players) override;

    // Quiz::IDelegate: only the exam's outcome counts.
    void SendFinishStudy(int) override {}
    void SendGotFullMarks(int) override {}
    void SendBeatMonsterNumber(int kind, int score, int value) override;
    void UpdateFullMarks(int) override {}
    void OnQuizClosed() override;

    void OnGetRankList(bool horizontalNote);
    void OnClickStartExam();
    void OnClickClose();

    engine::Node* GetRoot() const { return m_root; }
    engine::ui::ListView* GetListView() const { return m_listView; }
    Quiz* GetRunningExam() const { return m_exam; }

    std::string getDescription() const override { return "KongZiBoardUI"; }

protected:
    KongZiBoardUI() = default;
    ~KongZiBoardUI() override;

private:
    void ClearScrollView();
    void CreatScrollItem(int rank, int userId, int points);
    void OnLoadRewardItem();
    void Detach();
    void Close(const char* logLine);

    engine::Node* m_root = nullptr;
    engine::ui::ListView* m_listView = nullptr;
    IDelegate* m_delegate = nullptr;
    Quiz* m_exam = nullptr;  // retained while it runs
    bool m_closed = false;
};

// What a screen opens the board through: it stores the node that receives the board and, given the
// delegate, builds the board there and is freed.
class ConfirmTheAgreement : public MessageBoxUtil::IRankAskDelegate {
public:
    // Owned by the caller until SetDelegate or a declined onRankAskAgree frees it.
    static ConfirmTheAgreement* creatUI();

    void SetAddNode(engine::Node* node) { m_addNode = node; }
    // Builds the board, tells the delegate it started, adds the board to the add node, then deletes this.
    void SetDelegate(KongZiBoardUI::IDelegate* delegate);

    void onRankAskAgree(bool agree) override;

private:
    ConfirmTheAgreement() = default;
    void Attach();

    KongZiBoardUI::IDelegate* m_delegate = nullptr;
    engine::Node* m_addNode = nullptr;
};

#pragma once

#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "game/FrameUpdater.h"
#include "game/GameState.h"
#include "game/HeldScreen.h"
#include "util/HttpRequestUtil.h"
#include "util/MessageBoxUtil.h"
#include "util/SwallowTouchLayerColor.h"

class CUtlBuffer;

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace zldbp {

struct TableRecord;

// A player's place at the table: what the server says of it, and its row on the table screen.
class Seat : public NiRefObject {
public:
    Seat(const std::string& userId, engine::Node* node);
    ~Seat() override;

    // The four values of a seat record (the second is the score); the row shows the score.
    void Deserialize(const int (&values)[4]);
    void UpdateName(const std::string& name);
    // A picture URL (http:// or https://) or a local path the table itself gave.
    void UpdateAvatar(const std::string& avatar);
    void UpdateScore(int score);
    void UpdateEscape();
    void UpdateNode() {}

    const std::string& GetUserId() const { return m_userId; }
    const std::string& GetName() const { return m_name; }
    const std::string& GetAvatar() const { return m_avatar; }
    int GetScore() const { return m_values[1]; }
    int GetOrder() const { return m_order; }
    void SetOrder(int order);
    engine::Node* GetNode() const { return m_node; }

private:
    const std::string m_userId;
    std::string m_name;
    std::string m_avatar;
    int m_values[4] = {0, 0, 0, 0};
    int m_order = -1;
    engine::Node* m_node;  // retained
};

// The table, where the room's players answer the server's questions against the clock: the seats in order
// of score, the countdowns on the server's clock, the questions with their penalty and combo, the results.
// Engine thread.
class Table : public GameState, public MessageBoxUtil::IDelegate, public HttpRequestUtil::ICallback {
public:
    static constexpr const char* kExitText = "退出后，您的答题记录和积分都会被清空，确定退出吗？";
    static constexpr const char* kNoQuestionsText = "没有题目，请退出重新进入！";
    static constexpr const char* kUserInfoPath = "/GameGroupInterface/FindUserInfoByID.ashx?userid=";
    static constexpr const char* kErrorSound = "sound/zldbp_error.mp3";
    static constexpr const char* kRightSound = "sound/zldbp_right.mp3";
    static constexpr const char* kSoundFolder = "vevizodizidi";
    static constexpr float kRowTop = 431.0f;
    static constexpr float kRowStep = 120.0f;
    static constexpr float kRowMoveSeconds = 0.5f;
    static constexpr int kComboFrom = 5;

    // What the module hands the table.
    class IMyDelegate {
    public:
        virtual std::string GetUserId() = 0;
        virtual std::string GetMyName() = 0;
        virtual std::string GetAvatar() = 0;

    protected:
        ~IMyDelegate() = default;
    };

    // One question: its text and up to four answers (empty when absent).
    struct exam_t {
        std::string question;
        std::string answers[4];
    };

    class UI;
    class ResultUI;

    Table(GameState::IDelegate* parent, IMyDelegate* my);
    ~Table() override;

    void OnInit() override;
    void OnShutdown() override;
    void OnPacketArrived(PacketBase& packet) override;

    void onButtonClick(int index) override;
    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;

    void SendReqExam();
    void SendPostAnswer(const std::string& answer);
    void SendExitSeat();
    void SendUpdateGameScore(int score);
    void SendSetSeatReady();

    Seat* GetSeat(const std::string& userId) const;
    void ReqPlayerInfo(Seat* seat);
    // The screen's exit button: the confirmation dialog.
    void OnExit();
    void Update(float dt);

    int GetState() const { return m_state; }
    int GetStartTime() const { return m_startTime; }
    int GetEndTime() const { return m_endTime; }
    int GetStreak() const { return m_streak; }
    const std::vector<NiPointer<Seat>>& GetSeats() const { return m_seats; }
    const std::vector<exam_t>& GetQuestions() const { return m_questions; }
    UI* GetScreen() const { return m_screen.As<UI>(); }
    bool IsUpdating() const { return m_updating; }

private:
    void Deserialize(const TableRecord& record);
    void StartUpdater();
    void OnCmdReqExam(CUtlBuffer& body);
    void OnCmdPostAnswer(CUtlBuffer& body);
    void OnCmdEndGame(CUtlBuffer& body);
    void OnCmdGetFullExamList(CUtlBuffer& body);
    void Send(unsigned subCmd);

    int m_tableValue = 0;
    int m_state = 0;
    int m_startTime = 0;
    int m_endTime = 0;
    int m_secondValue = 0;
    std::vector<NiPointer<Seat>> m_seats;
    FrameUpdater<Table>* m_updater;
    bool m_updating = false;
    std::vector<exam_t> m_questions;
    HeldScreen m_screen;
    IMyDelegate* m_my;
    int m_streak = 0;
};

// The table screen: the players' rows, the countdowns, the question with its picture or sound, the four
// answer buttons, the three-second error display and the combo display.
class Table::UI : public SwallowTouchLayerColor {
public:
    static constexpr const char* kFolder = "vevizodizidi/table";
    static constexpr float kErrorSeconds = 3.0f;
    static constexpr float kComboSeconds = 1.0f;
    static constexpr int kMediaTag = 1;

    // A new scene holding a new screen for the table, which is handed back through screen.
    static engine::Scene* createScene(Table* table);

    bool init() override;
    void onEnter() override;
    void onExit() override;
    std::string getDescription() const override { return "TableUI"; }

    // A player's row from "xinxi.csb", or null.
    static engine::Node* CreatePlayerNode();
    void AddPlayerNode(engine::Node* row, int place);
    void HideWaitingTime();
    void UpdateWaitingTime(int seconds);
    void UpdateGamingTime(int seconds);
    void UpdateExamNumber(const std::string& text);
    void UpdateScore(int score);
    void HidePreWatingTip();
    void EnableOptionButtons(bool on);
    void UpdateExam(const exam_t& exam);
    void ShowErrorAnim(bool on);
    void ShowRightAnim(bool on, int streak = 0);
    void Update(float dt);
    void OnErrorAnimDone();
    void OnRightAnimDone();

    void OnExitClick(engine::Ref* button);
    void OnOptionClick(engine::Ref* button);
    void OnSoundClick(engine::Ref* button);

    // The table ends: nothing reaches it from the screen any more.
    void ClearState() { m_table = nullptr; }
    engine::Node* GetRoot() const { return m_root; }
    float GetElapsed() const { return m_elapsed; }

protected:
    explicit UI(Table* table);
    ~UI() override;

private:
    engine::Node* Child(const char* name) const;
    void StopUpdater();

    engine::Node* m_root = nullptr;
    Table* m_table;
    FrameUpdater<UI>* m_updater;
    float m_elapsed = 0.0f;
    bool m_entered = false;
};

// The results of a game, over the table screen.
class Table::ResultUI : public SwallowTouchLayerColor {
public:
    static constexpr const char* kFolder = "vevizodizidi/result";

    struct item_t {
        std::string userId;
        std::string name;
        std::string avatar;  // a URL, or a local path the table gave
        int score = 0;
    };

    // Autoreleased; the caller adds it on top of the table screen.
    static ResultUI* create(Table* table);

    bool init() override;
    void onEnter() override;
    std::string getDescription() const override { return "ResultUI"; }

    void OnExitClick(engine::Ref* button);
    void UpdateItemList(const std::vector<item_t>& items);
    void ClearTable() { m_table = nullptr; }

protected:
    explicit ResultUI(Table* table) : m_table(table) {}

private:
    engine::Node* m_root = nullptr;
    Table* m_table;
    bool m_entered = false;
};

// The question list's text (0x145003/210) as questions: every "&nbsp" taken out, ".swf" pictures read as
// ".png", at most four answers each. False (and no questions) for a text that is no JSON object with an
// array "value"; an element without a text "Question" or an array "AnswerList" is skipped.
bool ParseExamList(const std::string& text, std::vector<Table::exam_t>& out);

// The interface service's record of a player, "1|<user id>|<name>|...|<picture URL>": false unless it starts
// with "1" and has three items. The picture is the last item only when there are four or more and it is an
// http:// or https:// URL; otherwise it stays empty.
bool ReadPlayerInfo(const std::string& reply, std::string& userId, std::string& name, std::string& avatar);

// How a question's text is shown: the whole text, or a caption and the picture or sound at its first
// "http://" (the one character before the URL is a separator and is dropped).
struct QuestionMedia {
    std::string caption;  // the text when there is no URL
    std::string url;      // empty: no media
    bool sound = false;   // ".mp3" anywhere in the text
};
QuestionMedia CutQuestion(const std::string& text);

// A picture text loads as a URL when it starts with http:// or https://, otherwise as a local file.
bool IsPictureUrl(const std::string& text);
// The local picture of a robot's icon number.
std::string RobotIcon(int icon);

}  // namespace zldbp

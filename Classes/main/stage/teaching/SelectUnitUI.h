#pragma once

#include <string>
#include <utility>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/ui/widgets/ScrollView.h"
#include "engine/ui/widgets/Widget.h"
#include "examine/Quiz.h"
#include "stage/teaching/TeacherGuideStep.h"
#include "stage/teaching/TeachingRequest.h"
#include "util/CUtlVector.h"
#include "util/HttpRequestUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Event;
class Touch;
namespace ui {
class Layout;
class ListView;
}  // namespace ui
}  // namespace engine

class SelectUnitUI;

// A request of the unit picker (see TeachingRequest); the picker's reader gets the text.
class SelectUnitUIRequest : public TeachingRequest {
public:
    // The picker lets go: nothing reaches it any more.
    void Detach() { m_picker = nullptr; }
    SelectUnitUI* GetPicker() const { return m_picker; }

protected:
    SelectUnitUIRequest(SelectUnitUI* picker, const char* busyText, const char* failureText)
        : TeachingRequest(busyText, failureText), m_picker(picker) {}
    void Deliver(const std::string& text) override;
    virtual void DeliverTo(SelectUnitUI* picker, const std::string& text) = 0;

private:
    SelectUnitUI* m_picker;
};

// The unit list of a grade code ("GetCoursesList").
class GotUnitListConfigData : public SelectUnitUIRequest {
public:
    static constexpr const char* kBusy = "正在加载单元列表";
    static constexpr const char* kFailure = "请求单元列表失败，请重试";
    explicit GotUnitListConfigData(SelectUnitUI* picker) : SelectUnitUIRequest(picker, kBusy, kFailure) {}

protected:
    void DeliverTo(SelectUnitUI* picker, const std::string& text) override;
};

// The games of a knowledge point ("GetGameList").
class GotGameConfigData : public SelectUnitUIRequest {
public:
    static constexpr const char* kBusy = "正在加载游戏列表";
    static constexpr const char* kFailure = "请求游戏列表失败，请重试";
    explicit GotGameConfigData(SelectUnitUI* picker) : SelectUnitUIRequest(picker, kBusy, kFailure) {}

protected:
    void DeliverTo(SelectUnitUI* picker, const std::string& text) override;
};

// The modal picker of a unit, a knowledge point and a game for one subject and the one or two term codes of a
// grade: the units of the chosen term, the points of the chosen unit, and under the chosen point a panel of
// game cards with their stars; a card starts an exercise session, whose reports go on to the delegate.
// Engine thread.
class SelectUnitUI : public SwallowTouchLayerColor, public TeacherGuideStep::IDelegate, public Quiz::IDelegate {
public:
    class IDelegate {
    public:
        virtual void SendFinishStudy(int value) = 0;
        virtual void SendGotFullMarks(int value) = 0;
        virtual void SendBeatMonsterNumber(int kind, int score, int value) = 0;
        virtual void OnSelectUnitUIClosed() = 0;

    protected:
        ~IDelegate() = default;
    };

    struct unit_info_t {
        std::string name;
        CUtlVector<std::pair<std::string, std::string>> points;  // point id, point name
    };
    struct game_info_t {
        int gameId = 0;
        std::string pointName;
        int count100 = 0;
        bool studied = false;
    };

    static constexpr int kPanelTag = 506;
    static constexpr int kUnitNodeTag = 0;
    static constexpr int kEnglish = 2;
    static constexpr const char* kNoGame = "没有找到游戏，请点其他的知识点";

    // Autoreleased, with the delegate stored; null when it cannot be built.
    static SelectUnitUI* CreateUI(IDelegate* delegate);
    bool init() override;

    // Starts with the grade codes of the terms (the first one's units are asked for at once) and the subject.
    void Init(const CUtlVector<std::string>& codes, int subject);

    void OnClickTerm(engine::Ref* button);
    void OnClickUnit(engine::Ref* button);
    void OnClickUnitItem(engine::Ref* button);
    void OnClickGameItem(engine::Ref* button);
    void OnClickClose(engine::Ref* button);

    void ReqUnitListConfigData(const std::string& code);
    void OnGotUnitListData(const std::string& text);
    void ReqGameConfigData(const std::string& pointId);
    void OnGotGameData(const std::string& text);

    void UpdateTermUI();
    void UpdateUnitListUI();
    void OnSelectUnit(int index);
    void UpdateUnitUI(int index);
    void UpdateGameUI();
    // The panel of the current games (tag 506), two cards a row; autoreleased.
    engine::ui::Layout* CreateGameListPanel();
    void ClearTermUI();
    void ClearUnitUI();
    void ClearUnitListUI();
    void ClearGameUI();
    void UpdateData();
    // Lets go of both requests and of the session, leaves the parent, tells the delegate once.
    void Close();

    // Quiz::IDelegate: the reports go on to the delegate unchanged.
    void SendFinishStudy(int value) override;
    void SendGotFullMarks(int value) override;
    void SendBeatMonsterNumber(int kind, int score, int value) override;
    void UpdateFullMarks(int gameId) override;
    void OnQuizClosed() override;

    // A unit button's title: an English name up to and including its second space, any other up to its
    // fourth character; "..." after it in every case.
    static std::string FilterUnitName(int subject, const std::string& name);

    // The replies' readers. Units: -1 when the reply changes nothing on screen (no JSON object, or a success
    // whose "ClassItems" is no array), else the number of units (0 for a reply that is no success). Games: -1
    // when the reply is no JSON object, else the number of games.
    static int ReadUnits(const std::string& text, CUtlVector<unit_info_t>& units);
    static int ReadGames(const std::string& text, CUtlVector<game_info_t>& games);

    // Touch tracking of both lists: a tap counts while a finger is down on a list that was not dragged.
    void ListViewTouchEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void ScrollViewEvent(engine::Ref* sender, engine::ui::ScrollView::EventType type);
    bool onListViewTouchBegan(engine::Touch* touch, engine::Event* event);
    void onListViewTouchMoved(engine::Touch* touch, engine::Event* event);
    void onListViewTouchEnded(engine::Touch* touch, engine::Event* event);

    const CUtlVector<std::string>& GetCodes() const { return m_codes; }
    const CUtlVector<unit_info_t>& GetUnits() const { return m_units; }
    const CUtlVector<game_info_t>& GetGames() const { return m_games; }
    int GetTerm() const { return m_term; }
    int GetUnit() const { return m_unit; }
    int GetPoint() const { return m_point; }
    SelectUnitUIRequest* GetUnitRequest() const { return m_unitRequest; }
    SelectUnitUIRequest* GetGameRequest() const { return m_gameRequest; }
    Quiz* GetQuiz() const { return m_quiz; }
    engine::ui::ListView* GetUnitList() const;   // "unitlist_listview"
    engine::ui::ListView* GetPointList() const;  // "unit_listview"

    std::string getDescription() const override { return "SelectUnitUI"; }

protected:
    SelectUnitUI() = default;
    ~SelectUnitUI() override;

private:
    void AddNode();
    bool TapCounts() const { return m_touching && !m_moved; }
    void StepGuide();
    void LetGoOfRequests();
    void LetGoOfQuiz();

    engine::Node* m_root = nullptr;
    IDelegate* m_delegate = nullptr;
    CUtlVector<std::string> m_codes;
    SelectUnitUIRequest* m_unitRequest = nullptr;  // not held: it holds itself
    SelectUnitUIRequest* m_gameRequest = nullptr;
    CUtlVector<unit_info_t> m_units;
    CUtlVector<game_info_t> m_games;
    int m_term = 0;
    int m_unit = 0;
    int m_point = 0;
    TeacherGuideStep* m_guide = nullptr;  // nothing sets it
    int m_subject = 0;
    bool m_moved = false;
    bool m_touching = false;
    Quiz* m_quiz = nullptr;  // retained while the session runs
};

// The lists' handlers: the picker is the sender's user data.
void ListViewTouchEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
void ScrollViewEvent1(engine::Ref* sender, engine::ui::ScrollView::EventType type);

#pragma once

#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "engine/2d/Layer.h"
#include "game/GameState.h"
#include "game/HeldScreen.h"
#include "rozodor/ChallengeInfo.h"
#include "util/HttpLoadingUI.h"
#include "util/HttpRequestUtil.h"
#include "util/PageViewWrap.h"

namespace engine {
class Ref;
class Scene;
}  // namespace engine

namespace rozodor {

// What a challenge-list reply holds: today's challengers ("Other", beside "Value") and the challenges.
struct ChallengeList {
    int other = 0;
    std::vector<NiPointer<ChallengeInfo>> challenges;
    int missingMembers = 0;  // members the challenges lacked, read as 0 or ""
};
// False when the reply is no JSON or its "ResultCode" is not 1; the list is empty then.
bool ReadChallengeList(const std::string& body, ChallengeList& list);

// The challenges (arenas) of a grade, three to a page, each with its holder; a tap asks whether the child may
// still play today, and then the game starts. Engine thread.
class SelectLeiZhu : public GameState {
public:
    static constexpr const char* kFolder = "rozodor/select_leizhu";
    static constexpr const char* kMusic = "sound/rozodor.mp3";
    static constexpr const char* kMusicFolder = "rozodor";
    static constexpr const char* kLoadingTitle = "正在请求列表数据......";
    static constexpr int kPerPage = 3;

    class IDelegate {
    public:
        virtual void SaveSelectedChallengeInfo(NiPointer<ChallengeInfo> challenge) = 0;

    protected:
        ~IDelegate() = default;
    };

    class UI : public engine::Layer,
               public HttpLoadingUI::IDelegate,
               public PageViewWrap::IDelegate,
               public HttpRequestUtil::ICallback {
    public:
        // A new scene holding a new screen of the state, handed back through screen.
        static engine::Scene* createScene(SelectLeiZhu* state);
        // "二年级" for 2; "" outside 1 to 6.
        static std::string GradeText(int grade);
        // The x of each challenge of a page on a screen that wide.
        static float ChallengeX(float screenWidth, int indexOnPage);

        bool init() override;
        void onEnter() override;
        void onExit() override;
        std::string getDescription() const override { return "SelectLeiZhu"; }

        void onClick(engine::Ref* button);
        void OnGradeClick(engine::Ref* button);
        void ReqChallengeInfoList();
        void OnHttpLoadingReqDone(const std::string& body, int tag) override;
        void OnHttpLoadingReqError(int code) override;
        void OnChallengeButtonClick(engine::Ref* button);
        void SendGetGameCount();
        void OnGotData(const std::vector<char>* body) override;
        void OnHttpRequestError(int code) override;
        void OnPageTurning(PageViewWrap* wrap) override;
        void UpdateChallengNodeList();
        void UpdatePageIndex();

        // The state lets go: nothing reaches it from now on.
        void ClearState() { m_state = nullptr; }
        engine::Node* GetRoot() const { return m_root; }
        PageViewWrap* GetWrap() const { return m_wrap; }
        const std::vector<NiPointer<ChallengeInfo>>& GetChallenges() const { return m_challenges; }
        bool IsInputEnabled() const { return m_inputEnabled; }
        int GetSelected() const { return m_selected; }

    protected:
        explicit UI(SelectLeiZhu* state) : m_state(state) {}
        ~UI() override;

    private:
        engine::Node* m_root = nullptr;
        SelectLeiZhu* m_state;
        std::vector<NiPointer<ChallengeInfo>> m_challenges;
        NiPointer<PageViewWrap> m_wrap;
        bool m_inputEnabled = true;
        int m_selected = -1;
        bool m_entered = false;
    };

    SelectLeiZhu(GameState::IDelegate* parent, IDelegate* module, int grade, int lastGameId,
                 const std::string& userId);

    void OnInit() override;
    void OnShutdown() override;

    // Each of these is the state's last act: the parent replaces it.
    void OnSelectChallenge(NiPointer<ChallengeInfo> challenge);
    void OnChangeGrade();
    void Exit(int code);
    void OnBack() { Exit(0); }

    int GetGrade() const { return m_grade; }
    int GetLastGameId() const { return m_lastGameId; }
    const std::string& GetUserId() const { return m_userId; }
    UI* GetScreen() const { return m_screen.As<UI>(); }

private:
    int m_grade;
    int m_lastGameId;
    std::string m_userId;
    IDelegate* m_module;
    HeldScreen m_screen;
};

}  // namespace rozodor

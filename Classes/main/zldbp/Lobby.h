#pragma once

#include <map>
#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "engine/base/Ref.h"
#include "game/GameState.h"
#include "game/HeldScreen.h"
#include "util/CommonCmdUtil.h"
#include "util/HttpRequestUtil.h"
#include "util/PageViewWrap.h"
#include "util/RankingCmdUtil.h"
#include "util/SwallowTouchLayerColor.h"
#include "zldbp/Rank.h"

namespace engine {
class Node;
class Scene;
namespace ui {
class Button;
class Text;
}  // namespace ui
}  // namespace engine

namespace zldbp {

class Lobby;

// What a room's node keeps: its id and the child's rank in it.
class RoomInfo : public engine::Ref {
public:
    RoomInfo(int roomId, int myRank) : m_roomId(roomId), m_myRank(myRank) {}
    int m_roomId;
    int m_myRank;
};

// What the play-count reply says.
enum class PlayCount {
    kEnter,    // plays are left: the room is entered
    kUsedUp,   // none left today: the contest closes with code 1
    kDropped,  // no answer to act on: the pending room is dropped
};
PlayCount ReadPlayCount(const std::string& reply);
// The name reply of the maker's site, "1|sid:name,sid:name" or "ret=1|..." (URL-encoded): site id to name.
std::map<std::string, std::string> ReadNames(const std::string& reply);
// The interface service's record of a user, "1|<user id>|<name>|...": false without those three items.
bool ReadUserName(const std::string& reply, std::string& userId, std::string& name);
// The form body "userid=<site id>,<site id>" in ascending user id, each id encoded; empty without ids.
std::string NamesBody(const CUtlMap<int, std::string, unsigned short>& sites);

// One HTTP request of the lobby, with its own reply handler; the lobby drops it to cancel it.
class LobbyRequest : public NiRefObject, public HttpRequestUtil::ICallback {
public:
    enum class Kind { kPlayCount, kNames };

    LobbyRequest(Lobby* lobby, Kind kind) : m_lobby(lobby), m_kind(kind) {}
    ~LobbyRequest() override;

    void Get(const std::string& url);
    void Post(const std::string& url, const std::string& body);
    // Nothing reaches the lobby from now on.
    void Cancel();

    void OnGotData(const std::vector<char>* body) override;
    void OnHttpRequestError(int code) override;

    Kind GetKind() const { return m_kind; }

private:
    Lobby* m_lobby;
    Kind m_kind;
};

// The rooms of a grade and subject, three to a page, with their player counts and the child's ranks; a
// room's rank list; entry after the play-count check; the winners' marquee. Engine thread.
class Lobby : public GameState,
              public RankingCmdUtil::IDelegate,
              public Rank::IDelegate,
              public CommonCmdUtil::ISiteIdMapCallback {
public:
    static constexpr const char* kFolder = "vevizodizidi/lobby";
    static constexpr const char* kNetworkErrorTip = "网络错误，请重试！";
    static constexpr const char* kNamesPath = "/newserver/FecthUserInformation.aspx";
    static constexpr int kRankListSize = 50;

    class UI : public SwallowTouchLayerColor, public PageViewWrap::IDelegate, public HttpRequestUtil::ICallback {
    public:
        static constexpr const char* kNotRanked = "未参与";
        static constexpr const char* kGreeting = "开始战斗吧，小伙伴们！";
        static constexpr const char* kUserInfoPath = "/GameGroupInterface/FindUserInfoByID.ashx?userid=";
        static constexpr float kLampSeconds = 6.0f;

        struct lamp_t {
            std::string userId;
            std::string roomName;
            int roomNumber = 0;
            int bestStreak = 0;
        };

        // A new scene holding a new screen, which is handed back through screen.
        static engine::Scene* createScene(Lobby* lobby);

        bool init() override;
        void onEnter() override;
        void onExit() override;
        std::string getDescription() const override { return "Lobby"; }

        void onClick(engine::Ref* button);
        void onExitClick(engine::Ref* button);
        void OnRankButtonClick(engine::Ref* button);
        void OnRoomButtonClick(engine::Ref* button);
        void OnPageTurning(PageViewWrap* wrap) override;

        void UpdateNodeList();
        void UpdatePageIndex();
        void UpdatePlayerNum(int roomId, int count);
        void UpdateRank(int roomId, int rank);
        engine::Node* GetNodeByRoomId(int roomId) const;
        int GetMyRank(int roomId) const;

        void SetSpeakerVisible(bool on);
        void PlayLamp(const std::string& text);
        void AddLamp1(const std::string& userId, int roomId, int roomNumber, int bestStreak);
        void AddLamp2();
        void OnLampAnimDone();
        void OnGotData(const std::vector<char>* body) override;
        void OnHttpRequestError(int code) override;

        // The lobby ends: the screen stays shown, and its buttons do nothing from now on.
        void ClearState() { m_lobby = nullptr; }
        engine::Node* GetRoot() const { return m_root; }
        PageViewWrap* GetWrap() const { return m_wrap; }
        const std::vector<lamp_t>& GetLamps() const { return m_lamps; }

    protected:
        explicit UI(Lobby* lobby) : m_lobby(lobby) {}
        ~UI() override;

    private:
        engine::Node* InitRoomNode(int roomId, int rankType, const std::string& name);
        engine::ui::Text* LampText() const;

        engine::Node* m_root = nullptr;
        Lobby* m_lobby;
        NiPointer<PageViewWrap> m_wrap;
        std::vector<lamp_t> m_lamps;
        bool m_entered = false;
    };

    Lobby(GameState::IDelegate* parent, int grade, int subject, int lastRoom, const std::string& userId);
    ~Lobby() override;

    void OnInit() override;
    void OnShutdown() override;
    void OnPacketArrived(PacketBase& packet) override;

    void SendEnterRoom(int roomId);
    void SendReqRoomPlayerNum(int roomId);
    void SendExchangeCurrency(int amount);
    void SendEnterRandomRoom(int value);
    void SelectGradeAndSubject();
    // The lobby's last act: the module and the lobby may be gone when it returns.
    void Exit(int code);
    void OnRoomButtonClick(int roomId);
    void SendGetGameCount();
    void SendReqRoomRankList(int roomId);

    void onRankList(int type, CUtlVector<int>& list, int value, int count) override;
    void onMyRankInfo(int type, int rank, int value) override;
    void onOtherRankInfo(int type, int userId, int rank, int value) override;
    void OnRankUIClosed() override;
    void OnSiteIdMap(CUtlMap<int, std::string, unsigned short>& sites) override;

    // The request objects' replies.
    void OnPlayCountReply(const std::string& reply);
    void OnPlayCountError();
    void OnNameReply(const std::string& reply);

    int GetGrade() const { return m_grade; }
    int GetSubject() const { return m_subject; }
    int GetLastRoom() const { return m_lastRoom; }
    int GetPendingRoom() const { return m_pendingRoom; }
    UI* GetScreen() const { return m_screen.As<UI>(); }
    Rank* GetRankPopup() const { return m_rankPopup; }

private:
    void DropPendingRoom(bool tip);
    void CancelNameRequests();
    void Forget(LobbyRequest* request);

    int m_grade;
    int m_subject;
    int m_lastRoom;
    std::string m_userId;
    int m_pendingRoom = -1;
    HeldScreen m_screen;
    Rank* m_rankPopup = nullptr;
    NiPointer<LobbyRequest> m_playCount;
    std::vector<NiPointer<LobbyRequest>> m_nameRequests;

    friend class LobbyRequest;
};

}  // namespace zldbp

#pragma once

#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "game/GameState.h"
#include "game/GameStateManager.h"
#include "tolvane/HistoryPageLayer.h"
#include "tolvane/VideoPlayer.h"
#include "util/HttpLoadingUI.h"
#include "util/ListViewWrapper.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
class Scene;
namespace ui {
class WebView;
}
}  // namespace engine

namespace tolvane {

// The labels of the seven days, by an entry's position.
extern const char* const kDayNames[7];
extern const char* const kDayThemes[7];

// The page of one week: its day entries beside a preview and a title line; an entry plays as a video of
// the host, a web page in the engine's web view, or the picture-book hub as this page's child.
class HomePage : public GameState,
                 public GameState::IDelegate,
                 public HttpLoadingUI::IDelegate,
                 public VideoPlayer::IDelegate,
                 public VideoPlayerPanel::IDelegate,
                 public HistoryPageLayer::IDelegate {
public:
    struct info_t {
        int position = 0;
        std::string ShareUrl;
        int IsColl = 0;
        int Userbd = 0;
        std::string BDUrl;
        int IsFree = 0;
        int Score = 0;
        std::string Briefing;
        int Id = 0;
        int WId = 0;
        std::string Title;
        std::string AppPics;
        std::string Pics;
        std::string BackGroundPIC;
        std::string UseDay;
        std::string DayTag;
        int Type = 0;
        std::string Contents;
        std::string CreateTime;
        std::string Explain;
        int Orders = 0;
    };

    class UI : public SwallowTouchLayerColor {
    public:
        // A new scene holding a new layer for the page; the layer comes back in layer.
        static engine::Scene* createScene(HomePage* page, UI*& layer);
        std::string getDescription() const override { return "HomePage::UI"; }

        void onEnter() override;
        void onExit() override;

        void UpdateList(const std::vector<info_t>& entries);
        engine::Node* CreateListItem(const info_t& entry, int index, bool today);
        void ShowHighlightListItem(engine::Node* item, bool on);
        void UpdateScreenShot(int position);
        void UpdateTitleText(int index, bool today);
        void ScrollToNode(engine::Node* item);
        void OnListItemClick(engine::Ref* sender);
        const info_t* GetInfo(int position) const;
        const info_t* GetCurrentInfo() const;
        void SetPlayButtonEnabled(bool on);
        void SetCollection(int id, int flag);
        // The page went first: the screen acts on nothing any more.
        void Forget() { m_page = nullptr; }

    protected:
        explicit UI(HomePage* page) : m_page(page) {}
        bool init() override;

    private:
        engine::ui::ListView* List() const;
        void ScrollToPosition(int position);

        HomePage* m_page;
        engine::Node* m_root = nullptr;
        engine::Node* m_selected = nullptr;
        NiPointer<ListViewWrapper> m_wrapper{new ListViewWrapper()};
        std::vector<info_t> m_entries;
    };

    HomePage(GameState::IDelegate* parent, std::string userId, int weekId, int weekNumber, int gradeId, int guestFlag,
             int thisdayId, int mode);
    ~HomePage() override;

    void OnInit() override;
    void OnShutdown() override;
    void OnAction(const std::string& name) override;

    // As the hub's parent.
    void ChangeState(const std::string& name, int a, int b) override;
    void ChangeState(const std::string& name, const std::string& text, const std::string& extra) override;
    void RunCmd(const std::string& name, int value) override;
    void SendPacket(PacketBase& packet) override;
    void AddPacketHandler(NiPointer<PacketHandler> handler) override;
    void RemovePacketHandler(NiPointer<PacketHandler> handler) override;
    void ChangeScene(void* scene, int transition) override;

    void OnHttpLoadingReqDone(const std::string& body, int tag) override;
    void OnHttpLoadingReqError(int code) override;

    void Exit();
    void Play(const info_t& entry);
    void OpenWebView(const info_t& entry);
    void ClearWebView();
    void ShowUI(bool show);
    void Share(int position);
    void UpdateCollection(const std::string& text);
    void OpenHistoryPageLayer();
    void OpenExplainLayer();
    void OnPlayVideoCallback(const std::string& text);

    void UpdatePage(int weekId, int weekNumber) override;
    int GetGrade() override { return m_gradeId; }

    void OnVideoPlayDone() override;
    void OnExitVideoPlayer() override;
    void ShareVideo() override;
    void CollectionVideo(bool on) override;

    // The shown week is this week: its number is today's ISO week and today lies between its first and
    // last day (a week of another year with the same number is not).
    bool IsCurrentWeek() const;

    const std::vector<info_t>& GetEntries() const { return m_entries; }
    const std::string& GetUserId() const { return m_userId; }
    int GetWeekId() const { return m_weekId; }
    int GetWeekNumber() const { return m_weekNumber; }
    int GetGuestFlag() const { return m_guestFlag; }
    int GetThisdayId() const { return m_thisdayId; }
    int GetMode() const { return m_mode; }
    UI* GetUI() const { return m_ui; }
    engine::Scene* GetScene() const { return m_scene; }
    engine::ui::WebView* GetWebView() const { return m_webView; }
    GameState* GetChild() const { return m_children.GetGameState(); }

    // The entries of a list reply; false when the envelope is not a good reply.
    static bool ParseEntries(const std::string& body, std::vector<info_t>& entries);
    // The text of the host's "playvideo" command.
    static std::string PlayVideoText(const info_t& entry);
    // The address the web view opens for an entry; empty for a page that is not http or https.
    static std::string WebPageUrl(const std::string& contents);
    // The page that host answers reach, or null.
    static HomePage* GetLivePage();

private:
    void SetLivePage();
    const info_t* FindByPosition(int position) const;

    UI* m_ui = nullptr;
    engine::Scene* m_scene = nullptr;  // retained
    std::string m_userId;
    int m_weekId;
    int m_weekNumber;
    int m_gradeId;
    int m_guestFlag;
    int m_thisdayId;
    int m_mode;
    GameStateManager m_children;
    engine::ui::WebView* m_webView = nullptr;  // retained
    VideoPlayerPanel* m_videoPanel = nullptr;
    std::vector<info_t> m_entries;
};

// The host's answer to "collection" ("qvd_collection"): the live page's favourite mark.
void TolvaneCollectionResult(const std::string& text);
// The web view's script callback: "qvd://close" and "qvd://share", compared whole.
void _WebViewCallback(engine::ui::WebView* view, const std::string& url);

}  // namespace tolvane

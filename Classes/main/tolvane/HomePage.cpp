/*
 * Loads a week's day entries, shows them as a list beside a preview, and plays the chosen one.
 * OnInit builds the scene and sends the request; the reply becomes the page's entry list, and the
 * screen layer works on its own copy. An entry's position ties the two together: it is the tag of
 * the list node and of the web view. A click goes from the layer to Play, which branches on the
 * entry's Type. Answers return through free functions that find the page by the live slot or the
 * view's user data, so OnShutdown has to cut those links before the page goes.
 */
#include "tolvane/HomePage.h"

#include <cstring>
#include <functional>
#include <new>
#include <utility>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/media/WebView.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "natives/HostNatives.h"
#include "tolvane/ExplainLayer.h"
#include "tolvane/ReplyFields.h"
#include "tolvane/WeekCalendar.h"
#include "tolvane/reading/HomePage.h"
#include "util/IconNode.h"
#include "util/JniUtil.h"
#include "util/ResourceUtil.h"
#include "util/StringUtil.h"
#include "util/UrlUtil.h"
#include "vesk/Vesk.h"

namespace tolvane {

// Both tables are read with the same index and have seven slots, so CreateListItem and
// UpdateTitleText check the index against kDays first; an eighth entry gets no label from here.
const char* const kDayNames[7] = {"周一", "周二", "周三", "周四", "周五", "周六", "周日"};
const char* const kDayThemes[7] = {"数学逻辑", "绘本阅读", "音乐律动", "科学探索", "艺术启蒙", "妈咪小厨", "亲子俱乐部"};

namespace {

const char* const kFolder = "tolvane/home";
const char* const kTouristWeekKey = "tolvane_tourist_week";
const char* const kLoadingName = "list_loading";
constexpr int kDays = 7;
constexpr std::size_t kDateLength = 10;

// One slot for the whole program, because the host's answers carry text but no page. It is built
// on first use, and a later SetLivePage replaces the page held before.
NiPointer<HomePage>& LiveSlot() {
    static NiPointer<HomePage> live;
    return live;
}

// A "|" inside a field would shift every later field of a host text: URLs carry it escaped, titles as the
// full-width bar.
std::string UrlField(std::string text) {
    StringUtil::StringReplace(text, "|", "%7C");
    return text;
}

std::string TitleField(std::string text) {
    StringUtil::StringReplace(text, "|", "｜");
    return text;
}

// Shared by the web view's share button and the video's, so both escape the title and the address
// in the same way.
int ShareEntry(const HomePage::info_t& entry) { return OnlineShare(TitleField(entry.Title), UrlField(entry.ShareUrl)); }

// Addresses are logged without their query, which may carry what the page was given.
std::string WithoutQuery(const std::string& url) { return url.substr(0, url.find_first_of("?#")); }

bool StartsWith(const std::string& text, const char* prefix) { return text.compare(0, std::strlen(prefix), prefix) == 0; }

// Serves a single answer: it unhooks itself afterwards, also when no page is live, and Play
// installs it again for the next video.
void PlayVideoHook(const std::string& text) {
    if (HomePage* page = HomePage::GetLivePage()) {
        page->OnPlayVideoCallback(text);
    }
    s_PlayVideoCallback = nullptr;
}

// A null root, a missing node and a node of another type all give null. Callers therefore need one
// check, and a layout that failed to load leaves the screen inert instead of crashing it.
template <class T>
T* Find(engine::Node* root, const char* path) {
    return root ? dynamic_cast<T*>(root->getChildByPath(path)) : nullptr;
}

}  // namespace

HomePage::HomePage(GameState::IDelegate* parent, std::string userId, int weekId, int weekNumber, int gradeId,
                   int guestFlag, int thisdayId, int mode)
    : GameState(parent),
      m_userId(std::move(userId)),
      m_weekId(weekId),
      m_weekNumber(weekNumber),
      m_gradeId(gradeId),
      m_guestFlag(guestFlag),
      m_thisdayId(thisdayId),
      m_mode(mode) {}

// Gives back the references the page still holds. The scene retained in OnInit is released here
// and not in OnShutdown; the web view is normally gone already, since ClearWebView sets the
// pointer to null.
HomePage::~HomePage() {
    if (m_webView) {
        m_webView->release();
    }
    if (m_scene) {
        m_scene->release();
    }
}

HomePage* HomePage::GetLivePage() { return LiveSlot(); }

void HomePage::SetLivePage() { LiveSlot() = this; }

void HomePage::OnInit() {
    GameState::OnInit();
    // The host's favourite answers come through this global hook, which looks up the live page
    // itself, so it needs no change when another page takes over.
    g_TolvaneCollectionResult = &TolvaneCollectionResult;
    // m_ui comes back through the reference and is not retained: the scene owns it as a child, and
    // the retain on the scene keeps it valid. It stays null when the layer could not be built,
    // hence the checks on m_ui throughout.
    m_scene = UI::createScene(this, m_ui);
    m_scene->retain();
    if (m_delegate) {
        m_delegate->ChangeScene(m_scene, 0);
    }

    const std::string url = TolvaneUrl + "/IOS/NewQRLMListByWeekID?wid=" +
                            Vesk::UrlEncodeComponent(Vesk::MakeNumberString(m_weekId)) +
                            "&userid=" + Vesk::UrlEncodeComponent(m_userId);
    Msg("%s\n", WithoutQuery(url).c_str());
    if (HttpLoadingUI* loading = HttpLoadingUI::CreateUI(this)) {
        // OnShutdown finds the overlay by this name. The overlay holds the page as its delegate,
        // so it must not stay on a scene that outlives the page.
        loading->setName(kLoadingName);
        loading->UpdateTitle("正在加载列表......");
        loading->ShowProgressBar(false);
        m_scene->addChild(loading);
        loading->Req(url, 0);
    }

    // The first week a guest opens is stored and never overwritten here, 0 meaning none yet. Play
    // compares entries with it: if week id 41 was opened first, opening 42 later leaves 41 stored.
    if (m_guestFlag != 0) {
        engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
        if (store->getIntegerForKey(kTouristWeekKey, 0) == 0) {
            store->setIntegerForKey(kTouristWeekKey, m_weekId);
        }
    }
}

void HomePage::OnShutdown() {
    // Comes first because the view hangs on whichever scene was running, not necessarily the
    // page's own, and carries a raw pointer to this page.
    ClearWebView();
    // Another page may have taken the slot since; clearing it without this test would cut that
    // page off from the host's answers.
    if (LiveSlot() == this) {
        LiveSlot() = nullptr;
    }
    // The child was given this page as its parent, so it is shut down while the page can still
    // answer it.
    m_children.Shutdown();
    if (m_scene) {
        // The overlay and the popups outlive the page when the scene is still shown: they go, or forget us.
        m_scene->removeChildByName(kLoadingName);
        if (m_ui) {
            if (auto* history = dynamic_cast<HistoryPageLayer*>(m_ui->getChildByName(HistoryPageLayer::kName))) {
                history->ForgetDelegate();
            }
        }
    }
    if (m_ui) {
        // The scene may keep the layer alive after the page. Its button handlers and
        // UpdateTitleText test m_page, so once it is null they do nothing.
        m_ui->Forget();
        m_ui = nullptr;
    }
    GameState::OnShutdown();
}

// Foreground and background changes go to the web view, if there is one, and stop here. Any other
// action belongs to the child while one is open; only without a child does the back key close the
// web view or, with none open, leave the page.
void HomePage::OnAction(const std::string& name) {
    if (name == "OnEnterForeground" || name == "OnEnterBackground") {
        if (m_webView) {
            m_webView->evaluateJS(name == "OnEnterForeground" ? "onEnterForeground()" : "onEnterBackground()");
        }
        return;
    }
    if (GameState* child = m_children.GetGameState()) {
        child->OnAction(name);
        return;
    }
    if (name == "key_back") {
        if (m_webView) {
            ShowUI(true);
            ClearWebView();
        } else {
            Exit();
        }
    }
}

// Called by the child as well as by Play. "StartHomePage" here means the way back from the child:
// it is shut down and this page's scene is shown again. For "StartReadingHomePage", a is an
// entry's position, and an unknown one opens nothing. Other names pass up to the parent.
void HomePage::ChangeState(const std::string& name, int a, int b) {
    if (name == "StartHomePage") {
        m_children.Shutdown();
        if (m_delegate) {
            m_delegate->ChangeScene(m_scene, 0);
        }
    } else if (name == "StartReadingHomePage") {
        if (const info_t* entry = FindByPosition(a)) {
            m_children.SetGameState(NiPointer<GameState>(
                new reading::HomePage(this, entry->Id, m_userId, entry->ShareUrl, m_thisdayId, m_mode)));
        }
    } else if (m_delegate) {
        m_delegate->ChangeState(name, a, b);
    }
}

void HomePage::ChangeState(const std::string&, const std::string&, const std::string&) {}

void HomePage::RunCmd(const std::string&, int) {}

void HomePage::SendPacket(PacketBase&) {}

void HomePage::AddPacketHandler(NiPointer<PacketHandler>) {}

void HomePage::RemovePacketHandler(NiPointer<PacketHandler>) {}

void HomePage::ChangeScene(void* scene, int transition) {
    if (m_delegate) {
        m_delegate->ChangeScene(scene, transition);
    }
}

// Leaves entries untouched when the reply is bad and replaces them when it is good, even with an
// empty list.
bool HomePage::ParseEntries(const std::string& body, std::vector<info_t>& entries) {
    std::string message;
    boost::property_tree::ptree value;
    if (UrlUtil::ParseNetworkReplyValue(body, message, value) != 1) {
        return false;
    }
    entries.clear();
    ReplyFields fields("NewQRLMListByWeekID");
    for (const auto& child : value) {
        const boost::property_tree::ptree& item = child.second;
        info_t entry;
        // Numbers the entries 0, 1, 2 and so on in the order of the reply. Tags, lookups and day
        // labels rely on this number, not on the entry's Id or Orders.
        entry.position = static_cast<int>(entries.size());
        entry.ShareUrl = fields.Text(item, "ShareUrl");
        entry.IsColl = fields.Int(item, "IsColl");
        entry.Userbd = fields.Int(item, "Userbd");
        entry.BDUrl = fields.Text(item, "BDUrl");
        entry.IsFree = fields.Int(item, "IsFree");
        entry.Score = fields.Int(item, "Score");
        entry.Briefing = fields.Text(item, "Briefing");
        entry.Id = fields.Int(item, "Id");
        entry.WId = fields.Int(item, "WId");
        entry.Title = fields.Text(item, "Title");
        entry.AppPics = fields.Text(item, "AppPics");
        entry.Pics = fields.Text(item, "Pics");
        entry.BackGroundPIC = fields.Text(item, "BackGroundPIC");
        entry.UseDay = fields.Text(item, "UseDay");
        entry.DayTag = fields.Text(item, "DayTag");
        entry.Type = fields.Int(item, "Type");
        entry.Contents = fields.Text(item, "Contents");
        entry.CreateTime = fields.Text(item, "CreateTime");
        entry.Explain = fields.Text(item, "Explain");
        entry.Orders = fields.Int(item, "Orders");
        entries.push_back(std::move(entry));
    }
    return true;
}

// A reply that arrives but cannot be read keeps the page open with an empty list, whereas a failed
// request leaves the page through OnHttpLoadingReqError.
void HomePage::OnHttpLoadingReqDone(const std::string& body, int /*tag*/) {
    std::vector<info_t> entries;
    if (!ParseEntries(body, entries)) {
        Warning("NewQRLMListByWeekID: no good reply, the list stays empty\n");
        return;
    }
    // Must be set before UpdateList: the layer's title asks IsCurrentWeek, which reads the days
    // from the page's list and not from the layer's copy.
    m_entries = std::move(entries);
    if (m_ui) {
        m_ui->UpdateList(m_entries);
    }
    // In this mode the second entry starts by itself as soon as the list is there; a list of one
    // entry starts nothing.
    if (m_mode == 2 && m_entries.size() >= 2) {
        Play(m_entries[1]);
    }
}

void HomePage::OnHttpLoadingReqError(int /*code*/) { Exit(); }

void HomePage::Exit() {
    Msg("============ %s, %d\n", "Classes/main/tolvane/HomePage.cpp", __LINE__);
    if (GameState::IDelegate* parent = m_delegate) {
        // Cleared before the call, so a second Exit, or one that comes back from inside the
        // parent's handler, does nothing. The parent is reached through the local copy.
        m_delegate = nullptr;
        parent->ChangeState("Exit", 0, 0);
    }
}

// Compares the week number first, then finds the earliest and latest day among the entries, which
// need not be sorted. Days are compared as text, which matches calendar order for fixed-width
// dates that start with the year. Entries with a shorter day are skipped, and with no usable day
// the answer is false.
bool HomePage::IsCurrentWeek() const {
    const Today today = Today::Now();
    if (m_weekNumber != today.isoWeek) {
        return false;
    }
    std::string first;
    std::string last;
    for (const info_t& entry : m_entries) {
        if (entry.UseDay.size() < kDateLength) {
            continue;
        }
        const std::string day = entry.UseDay.substr(0, kDateLength);
        if (first.empty() || day < first) {
            first = day;
        }
        if (last.empty() || day > last) {
            last = day;
        }
    }
    return !first.empty() && first <= today.day && today.day <= last;
}

// Joins eight fields with seven bars, in an order the host relies on. Id 7, title "A|B" and IsColl
// 1 give "7|A｜B|", then the contents, then "|1|" and the remaining four fields.
std::string HomePage::PlayVideoText(const info_t& e) {
    return Vesk::MakeNumberString(e.Id) + "|" + TitleField(e.Title) + "|" + UrlField(e.Contents) + "|" +
           Vesk::MakeNumberString(e.IsColl) + "|" + Vesk::MakeNumberString(e.Userbd) + "|" + UrlField(e.BDUrl) +
           "|" + UrlField(e.ShareUrl) + "|" + UrlField(e.Pics);
}

std::string HomePage::WebPageUrl(const std::string& contents) {
    // Only pages of the web: another scheme (file:, javascript:, an intent) could reach the device.
    if (!StartsWith(contents, "http://") && !StartsWith(contents, "https://")) {
        return std::string();
    }
    // Appends to a query that is already there or starts one: an address ending in "/p" gains
    // "?isApp&new=1", one ending in "/p?x=1" gains "&isApp&new=1".
    return contents + (contents.find('?') != std::string::npos ? "&" : "?") + "isApp" + "&new=1";
}

void HomePage::Play(const info_t& entry) {
    // A guest may play only entries of the stored first week. With 41 stored, an entry whose WId
    // is 42 brings the host's notice instead, before anything is counted or the button is switched
    // off.
    if (m_guestFlag != 0 &&
        engine::KeyValueStore::getInstance()->getIntegerForKey(kTouristWeekKey, 0) != entry.WId) {
        TolvaneTouristNotify("");
        return;
    }
    UmenStatistics("tolvane_week|" + Vesk::MakeNumberString(entry.position));
    if (m_ui) {
        // Keeps a second click from starting the entry twice. The button comes back when the
        // host's player reports "exit", when the web view closes or refuses the page, when another
        // entry is clicked, or when the layer leaves the screen.
        m_ui->SetPlayButtonEnabled(false);
    }
    switch (entry.Type) {
    case 2:
        OpenWebView(entry);
        break;
    case 3:
        ChangeState("StartReadingHomePage", entry.position, 0);
        break;
    case 1: {
        const std::string text = PlayVideoText(entry);
        // The live page and the hook are set before the host is asked, so even an immediate answer
        // finds both.
        SetLivePage();
        s_PlayVideoCallback = &PlayVideoHook;
        APIDelegate("playvideo", text);
        Msg("====== playvideo %s\n", text.c_str());
        break;
    }
    default:
        break;
    }
}

void HomePage::OnPlayVideoCallback(const std::string& text) {
    if (text == "exit" && m_ui) {
        m_ui->SetPlayButtonEnabled(true);
    }
}

void HomePage::OpenWebView(const info_t& entry) {
    // Checked before ClearWebView, so a refused address leaves a view that is already open as it
    // was.
    const std::string url = WebPageUrl(entry.Contents);
    if (url.empty()) {
        Warning("web page of day %d refused: only http and https pages open\n", entry.position);
        if (m_ui) {
            m_ui->SetPlayButtonEnabled(true);
        }
        return;
    }
    ClearWebView();
    engine::Director* director = engine::Director::getInstance();
    engine::ui::WebView* view = engine::ui::WebView::create();
    view->setTag(entry.position);
    view->setJavascriptInterfaceScheme("qvd");
    view->setOnJSCallback(&_WebViewCallback);
    view->setUserData(this);
    const engine::Size win = director->getWinSize();
    view->setContentSize(win);
    view->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    view->setPosition(engine::Vec2(win.width / 2, win.height / 2));
    Msg("============, OpenWebView : %s\n", WithoutQuery(url).c_str());
    view->loadURL(url);
    // The page's own reference, which keeps m_webView valid whether or not a running scene takes
    // the view as a child. ClearWebView gives it back.
    view->retain();
    m_webView = view;
    if (m_ui) {
        m_ui->setVisible(false);
    }
    if (engine::Scene* running = director->getRunningScene()) {
        running->addChild(view);
    }
    // Clears to full transparency while the web view is open; ClearWebView returns to opaque
    // black, so the two calls have to stay paired.
    director->setClearColor(engine::Color4F(0, 0, 0, 0));
}

void HomePage::ClearWebView() {
    if (!m_webView) {
        return;
    }
    engine::ui::WebView* view = m_webView;
    m_webView = nullptr;
    view->evaluateJS("OnWebviewClosed()");
    // A late script call must find no page; the view may be inside its own callback, so it goes at the end
    // of the pass.
    view->setOnJSCallback(nullptr);
    view->setUserData(nullptr);
    view->removeFromParent();
    // Balances the retain in OpenWebView, but only later, which keeps the view alive until its own
    // callback has returned.
    view->autorelease();
    engine::Director::getInstance()->setClearColor(engine::Color4F(0, 0, 0, 1));
}

void HomePage::ShowUI(bool show) {
    if (m_ui) {
        m_ui->setVisible(show);
        m_ui->SetPlayButtonEnabled(true);
    }
}

void HomePage::Share(int position) {
    if (const info_t* entry = FindByPosition(position)) {
        ShareEntry(*entry);
    }
}

// Expects "id|flag": "57|1" marks every entry with Id 57 as a favourite. Shorter texts are
// ignored. The page's list and the layer's copy both need the change, because Share reads the
// first and the selected entry comes from the second.
void HomePage::UpdateCollection(const std::string& text) {
    if (text.size() <= 1) {
        return;
    }
    const std::vector<std::string> items = Vesk::explode("|", text);
    if (items.size() < 2) {
        return;
    }
    const int id = Vesk::atoi(items[0].c_str());
    const int flag = Vesk::atoi(items[1].c_str());
    for (info_t& entry : m_entries) {
        if (entry.Id == id) {
            entry.IsColl = flag;
        }
    }
    if (m_ui) {
        m_ui->SetCollection(id, flag);
        const info_t* selected = m_ui->GetCurrentInfo();
        if (selected && selected->Id == id && m_videoPanel) {
            m_videoPanel->UpdateCollectionButton(flag != 0);
        }
    }
}

void HomePage::OpenHistoryPageLayer() {
    // A popup still among the layer's children under this name blocks a second one, so repeated
    // clicks do not stack them.
    if (!m_ui || m_ui->getChildByName(HistoryPageLayer::kName)) {
        return;
    }
    if (HistoryPageLayer* layer = HistoryPageLayer::CreateLayer(this, m_weekId)) {
        m_ui->addChild(layer);
    }
}

void HomePage::OpenExplainLayer() {
    if (!m_ui || m_ui->getChildByName(ExplainLayer::kName)) {
        return;
    }
    if (ExplainLayer* layer = ExplainLayer::CreateLayer(m_weekId)) {
        m_ui->addChild(layer);
    }
}

// Goes straight to the parent. The page's own ChangeState would take "StartHomePage" as the return
// from its child and show the same week again.
void HomePage::UpdatePage(int weekId, int weekNumber) {
    if (m_delegate) {
        m_delegate->ChangeState("StartHomePage", weekId, weekNumber);
    }
}

void HomePage::OnVideoPlayDone() {
    if (m_delegate) {
        m_delegate->ChangeScene(m_scene, 0);
    }
}

void HomePage::OnExitVideoPlayer() {
    m_videoPanel = nullptr;
    ChangeScene(m_scene, 0);
}

void HomePage::ShareVideo() {
    if (const info_t* selected = m_ui ? m_ui->GetCurrentInfo() : nullptr) {
        ShareEntry(*selected);
    }
}

// Only asks the host. The entry's mark changes when the answer arrives through
// TolvaneCollectionResult, which is why the page makes itself live first.
void HomePage::CollectionVideo(bool on) {
    if (const info_t* selected = m_ui ? m_ui->GetCurrentInfo() : nullptr) {
        SetLivePage();
        CollectionTolvane(selected->Id, on ? 1 : 0);
    }
}

const HomePage::info_t* HomePage::FindByPosition(int position) const {
    for (const info_t& entry : m_entries) {
        if (entry.position == position) {
            return &entry;
        }
    }
    return nullptr;
}

void TolvaneCollectionResult(const std::string& text) {
    if (HomePage* page = HomePage::GetLivePage()) {
        page->UpdateCollection(text);
    }
}

void _WebViewCallback(engine::ui::WebView* view, const std::string& url) {
    Msg("=========== _WebViewCallback %s\n", WithoutQuery(url).c_str());
    // ClearWebView empties the user data, so a call from a view already closed ends here. Other
    // addresses than the two below are ignored.
    auto* page = view ? static_cast<HomePage*>(view->getUserData()) : nullptr;
    if (!page) {
        return;
    }
    if (url == "qvd://close") {
        page->ShowUI(true);
        page->ClearWebView();
    } else if (url == "qvd://share") {
        page->Share(view->getTag());
    }
}

// ---- the page's layer ----

engine::Scene* HomePage::UI::createScene(HomePage* page, UI*& layer) {
    // Returns a scene even when the layer fails, with layer set to null. A layer whose init fails
    // is deleted directly, as it has not been handed to the autorelease pool yet; afterwards the
    // scene's reference keeps it.
    engine::Scene* scene = engine::Scene::create();
    layer = new (std::nothrow) UI(page);
    if (layer && !layer->init()) {
        delete layer;
        layer = nullptr;
    }
    if (layer) {
        layer->autorelease();
        scene->addChild(layer);
    }
    return scene;
}

bool HomePage::UI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    // The folder is on the search path only while the layout loads; each push needs its pop, or
    // later image lookups would search here too.
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("vrp_shipin.csb");
    ResourceUtil::PopImageSearchPath();
    if (m_root) {
        addChild(m_root);
    }
    return true;
}

engine::ui::ListView* HomePage::UI::List() const { return Find<engine::ui::ListView>(m_root, "ListView_1"); }

void HomePage::UI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    auto bind = [this](const char* path, std::function<void()> action) {
        if (auto* button = Find<engine::ui::Widget>(m_root, path)) {
            button->addClickEventListener([action](engine::Ref*) { action(); });
        }
    };
    bind("Button_1", [this] {
        if (m_page) {
            m_page->Exit();
        }
    });
    bind("Button_3", [this] {
        if (m_page) {
            m_page->OpenExplainLayer();
            UmenStatistics("tolvane_guide|0");
        }
    });
    bind("Button_4", [this] {
        if (m_page) {
            m_page->OpenHistoryPageLayer();
            UmenStatistics("tolvane_history|0");
        }
    });
    bind("FileNode_1/Button_1", [this] {
        const info_t* selected = GetCurrentInfo();
        if (m_page && selected) {
            // Copied because selected points into the layer's m_entries, which the next UpdateList
            // replaces.
            const info_t entry = *selected;
            m_page->Play(entry);
        }
    });
    if (engine::ui::ListView* list = List()) {
        list->setScrollBarOpacity(0);
        list->setUserData(this);
        // Attached while the layer is on screen and detached in onExit. OnListItemClick relies on
        // the wrapper to tell a tap from a drag.
        m_wrapper->SetListView(list);
    }
}

void HomePage::UI::onExit() {
    m_wrapper->SetListView(nullptr);
    // An entry that led to another scene left the button disabled; this makes it usable again on
    // return.
    SetPlayButtonEnabled(true);
    SwallowTouchLayerColor::onExit();
}

void HomePage::UI::UpdateList(const std::vector<info_t>& entries) {
    m_entries = entries;
    // Dropped before the items are removed, since it points at a node inside one of them.
    m_selected = nullptr;
    engine::ui::ListView* list = List();
    if (!list) {
        return;
    }
    list->removeAllItems();
    // An empty cell leads the list, so entry i is list item i + 1; ScrollToPosition counts on this
    // shift.
    engine::ui::Layout* blank = engine::ui::Layout::create();
    blank->setContentSize(engine::Size(268, 150));
    list->pushBackCustomItem(blank);
    const std::string today = Today::Now().day;
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const bool isToday = m_entries[i].UseDay == today;
        engine::Node* item = CreateListItem(m_entries[i], static_cast<int>(i), isToday);
        engine::ui::Layout* cell = engine::ui::Layout::create();
        cell->setContentSize(engine::Size(268, 230));
        cell->setSwallowTouches(false);
        if (item) {
            item->setPosition(engine::Vec2(134, 115));
            cell->addChild(item);
            // The first entry is the fallback and today's replaces it: with today at index 3, item
            // 0 is chosen first and then item 3. Without a match the first stays selected.
            if (i == 0 || isToday) {
                m_selected = item;
            }
        }
        // Added even when the item's layout failed to load, so the list indexes stay in step with
        // the entries.
        list->pushBackCustomItem(cell);
    }
    if (m_selected) {
        ShowHighlightListItem(m_selected, true);
        const int position = m_selected->getTag();
        UpdateScreenShot(position);
        // Cancels a scroll still waiting from an earlier list, which could otherwise move the new
        // one to an old position.
        list->stopAllActions();
        list->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.2f), engine::CallFunc::create([this, position] { ScrollToPosition(position); })}));
    }
}

engine::Node* HomePage::UI::CreateListItem(const info_t& entry, int index, bool today) {
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* item = engine::ui::LayoutLoader::createNode("shipin_2.csb");
    ResourceUtil::PopImageSearchPath();
    if (!item) {
        return nullptr;
    }
    // GetCurrentInfo, OnListItemClick and the scrolling get back from the node to its entry
    // through this tag.
    item->setTag(entry.position);
    if (engine::Node* picture = item->getChildByName("Node_2")) {
        IconNode* icon = IconNode::create();
        icon->SetIconSize(231, 130);
        icon->LoadFromUrl(entry.BackGroundPIC);
        picture->addChild(icon);
    }
    // Index 0 shows "zhou1", index 6 "zhou7"; an entry beyond the marks in the layout gets none.
    if (engine::Node* mark = item->getChildByName("zhou" + std::to_string(index + 1))) {
        mark->setVisible(true);
    }
    if (auto* frame = dynamic_cast<engine::ui::Widget*>(item->getChildByName("Image_1"))) {
        frame->setTouchEnabled(true);
        // Touches pass on to the list, so a drag that starts on a picture can still scroll it.
        frame->setSwallowTouches(false);
        frame->addClickEventListener([this](engine::Ref* sender) { OnListItemClick(sender); });
    }
    if (engine::Node* todayMark = item->getChildByName("Image_11")) {
        todayMark->setVisible(today);
    }
    if (index < kDays) {
        if (auto* label = dynamic_cast<engine::ui::Text*>(item->getChildByName("Text_1"))) {
            label->setString(std::string(kDayNames[index]) + "：" + kDayThemes[index]);
        }
    }
    return item;
}

void HomePage::UI::ShowHighlightListItem(engine::Node* item, bool on) {
    if (!item) {
        return;
    }
    if (engine::Node* normal = item->getChildByName("Image_1")) {
        normal->setVisible(!on);
    }
    if (engine::Node* highlight = item->getChildByName("Image_2")) {
        highlight->setVisible(on);
    }
    if (auto* label = dynamic_cast<engine::ui::Text*>(item->getChildByName("Text_1"))) {
        label->setTextColor(on ? engine::Color4B(255, 255, 255, 255) : engine::Color4B(153, 153, 153, 255));
    }
}

void HomePage::UI::OnListItemClick(engine::Ref* sender) {
    auto* frame = dynamic_cast<engine::Node*>(sender);
    // The listener sits on the item's frame picture, so the item with the tag and the highlight
    // nodes is its parent.
    engine::Node* item = frame ? frame->getParent() : nullptr;
    if (!item || !m_wrapper->IsTap()) {
        return;
    }
    SetPlayButtonEnabled(true);
    // The old item is dimmed before the new one is lit: if the same item is clicked again, it ends
    // up lit. m_selected may be null here, which ShowHighlightListItem accepts.
    ShowHighlightListItem(m_selected, false);
    ShowHighlightListItem(item, true);
    UpdateScreenShot(item->getTag());
    m_selected = item;
    ScrollToNode(item);
}

void HomePage::UI::ScrollToNode(engine::Node* item) {
    if (item) {
        ScrollToPosition(item->getTag());
    }
}

// With seven entries, position 0 scrolls to the top, blank cell included, position 6 to the
// bottom, and position 3 to list item 4. An unknown position does not move the list.
void HomePage::UI::ScrollToPosition(int position) {
    engine::ui::ListView* list = List();
    if (!list || m_entries.empty()) {
        return;
    }
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        if (m_entries[i].position != position) {
            continue;
        }
        if (i == 0) {
            list->scrollToTop(0.2f, false);
        } else if (i + 1 == m_entries.size()) {
            list->scrollToBottom(0.2f, false);
        } else {
            list->scrollToItem(static_cast<ssize_t>(i + 1), engine::Vec2(0, 0.1f), engine::Vec2(0, 0));
        }
        return;
    }
}

void HomePage::UI::UpdateScreenShot(int position) {
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const info_t& entry = m_entries[i];
        if (entry.position != position) {
            continue;
        }
        UpdateTitleText(static_cast<int>(i), entry.UseDay == Today::Now().day);
        if (engine::Node* preview = Find<engine::Node>(m_root, "FileNode_1/Node_1")) {
            // Removes the previous picture first, or each selection would add another one on top.
            preview->removeAllChildren();
            IconNode* icon = IconNode::create();
            icon->SetIconSize(915, 511);
            icon->LoadFromUrl(entry.Pics);
            preview->addChild(icon);
        }
        return;
    }
}

void HomePage::UI::UpdateTitleText(int index, bool today) {
    if (index < 0 || index >= kDays || !m_page) {
        return;
    }
    auto* title = Find<engine::ui::Text>(m_root, "Image_3/Text_1");
    if (!title) {
        return;
    }
    const int week = m_page->GetWeekNumber();
    // For index 2 and week 12, another week reads "第12周：音乐律动"; the current week reads "周三：音乐律动",
    // or "今日：音乐律动" if that day is today. Week number 0 also takes the second form.
    if (week != 0 && !m_page->IsCurrentWeek()) {
        title->setString("第" + Vesk::MakeNumberString(week) + "周" + "：" + kDayThemes[index]);
    } else {
        title->setString(std::string(today ? "今日" : kDayNames[index]) + "：" + kDayThemes[index]);
    }
}

// The pointer goes into m_entries and is good only until the next UpdateList.
const HomePage::info_t* HomePage::UI::GetInfo(int position) const {
    for (const info_t& entry : m_entries) {
        if (entry.position == position) {
            return &entry;
        }
    }
    return nullptr;
}

const HomePage::info_t* HomePage::UI::GetCurrentInfo() const {
    return m_selected ? GetInfo(m_selected->getTag()) : nullptr;
}

void HomePage::UI::SetPlayButtonEnabled(bool on) {
    if (auto* play = Find<engine::ui::Widget>(m_root, "FileNode_1/Button_1")) {
        play->setEnabled(on);
    }
}

// Updates the layer's copy only; UpdateCollection changes the page's list itself. PlayVideoText
// then sends the new mark the next time the entry is played from the button.
void HomePage::UI::SetCollection(int id, int flag) {
    for (info_t& entry : m_entries) {
        if (entry.Id == id) {
            entry.IsColl = flag;
        }
    }
}

}  // namespace tolvane

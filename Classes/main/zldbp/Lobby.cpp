/*
 * Drives the contest lobby: room pages, entry to a room, ranking popup and winner marquee. A tap
 * on a room first asks the web service for the plays left, and the answer leads to an enter
 * request on the socket, an exit, or nothing; the socket's reply then starts the room. Rankings
 * come in three steps: scores, site ids, then names over HTTP. Lobby holds the requests and the
 * pending room, while Lobby::UI holds the widgets and finds a room's node by using the room id as
 * its tag. Outstanding requests must be cancelled before the lobby goes, since their replies call
 * into it.
 */
#include "zldbp/Lobby.h"

#include <algorithm>
#include <new>
#include <utility>

#include <boost/property_tree/ptree.hpp>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/PageView.h"
#include "engine/ui/widgets/Text.h"
#include "game/ReleaseAfterPass.h"
#include "network/PacketHandler.h"
#include "public/network/packet/PacketBase.h"
#include "util/AnimUtil.h"
#include "util/AppSettings.h"
#include "util/GameConfigUtil.h"
#include "util/JniUtil.h"
#include "util/MessageBoxUtil.h"
#include "util/ResourceUtil.h"
#include "util/SimpleTipsUtil.h"
#include "util/SoundConfigUtil.h"
#include "util/UrlUtil.h"
#include "vesk/Vesk.h"
#include "zldbp/ContestCodec.h"
#include "zldbp/Module.h"

namespace zldbp {

namespace {

constexpr const char* kMusic = "sound/zldbp_1.mp3";
constexpr const char* kMusicFolder = "vevizodizidi";
// One x for each column of a page, indexed by i % kRoomsPerPage, so the array needs at least
// kRoomsPerPage entries.
constexpr float kRoomX[] = {155.0f, 436.0f, 717.0f};
constexpr int kRoomsPerPage = 3;
const engine::Color4F kTipColour(0.0f, 0.0f, 0.0f, 0.6f);

// A missing body becomes an empty string, so the reply readers need no null check.
std::string Text(const std::vector<char>* body) {
    return body ? std::string(body->begin(), body->end()) : std::string();
}

// Gives null for a null parent, a missing child or a child of another type; SetText then does
// nothing, so callers may pass the result of a failed node look-up.
engine::ui::Text* FindText(engine::Node* parent, const char* name) {
    return parent ? dynamic_cast<engine::ui::Text*>(parent->getChildByName(name)) : nullptr;
}

void SetText(engine::Node* parent, const char* name, const std::string& text) {
    if (engine::ui::Text* widget = FindText(parent, name)) {
        widget->setString(text);
    }
}

// Ranks count from 1; 0 and negative values show the "not ranked" text.
std::string RankText(int rank) { return rank < 1 ? Lobby::UI::kNotRanked : std::to_string(rank); }

NiPointer<GameConfigUtil::GameLobbyRoomInfo> RoomOfRankType(int rankType) {
    return GameConfigUtil::GetGameLobbyRoomInfoByRankType(rankType);
}

}  // namespace

// ---- replies

PlayCount ReadPlayCount(const std::string& reply) {
    std::string message;
    boost::property_tree::ptree value;
    if (UrlUtil::ParseNetworkReplyValue(reply, message, value) != 1) {
        return PlayCount::kDropped;
    }
    const auto count = value.get_optional<int>("UserCount");
    if (!count) {
        Warning("a play-count reply without its count\n");
        return PlayCount::kDropped;
    }
    return *count > 0 ? PlayCount::kEnter : PlayCount::kUsedUp;
}

std::map<std::string, std::string> ReadNames(const std::string& reply) {
    std::map<std::string, std::string> names;
    // The text is decoded before it is split, so the separators may arrive encoded.
    // "1|5:Ann,6:Bob" gives 5 to Ann and 6 to Bob.
    const std::vector<std::string> items = Vesk::explode("|", Vesk::UrlDecode(reply));
    if (items.size() < 2 || (items[0] != "1" && items[0] != "ret=1")) {
        return names;
    }
    for (const std::string& part : Vesk::explode(",", items[1])) {
        const std::vector<std::string> pair = Vesk::explode(":", part);
        // A part without a colon is skipped and the rest still count; for an id that occurs twice
        // the later name wins.
        if (pair.size() >= 2) {
            names[pair[0]] = pair[1];
        }
    }
    return names;
}

bool ReadUserName(const std::string& reply, std::string& userId, std::string& name) {
    const std::vector<std::string> items = Vesk::explode("|", reply);
    // Expects "1|id|name"; both outputs stay as they were when the reply is refused.
    if (items.size() < 3 || items[0] != "1") {
        return false;
    }
    userId = items[1];
    name = items[2];
    return true;
}

// Builds the form body for the name look-up from the site ids, ordered by their integer key. The
// entries 7 to "b" and 3 to "a" give "userid=a,b". An empty map gives an empty string, which tells
// the caller to send nothing.
std::string NamesBody(const CUtlMap<int, std::string, unsigned short>& sites) {
    std::vector<std::pair<int, std::string>> ordered;
    for (unsigned short i = sites.FirstInorder(); sites.IsValidIndex(i); i = sites.NextInorder(i)) {
        ordered.emplace_back(sites.Key(i), sites[i]);
    }
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const auto& a, const auto& b) { return a.first < b.first; });
    std::string body;
    for (const auto& entry : ordered) {
        // Each id is encoded by itself, so the commas between ids stay plain separators.
        body += (body.empty() ? "" : ",") + Vesk::UrlEncodeComponent(entry.second);
    }
    return body.empty() ? std::string() : "userid=" + body;
}

// ---- request objects

LobbyRequest::~LobbyRequest() { Cancel(); }

void LobbyRequest::Get(const std::string& url) { HttpRequestUtil::Instance()->Req(url, this); }

void LobbyRequest::Post(const std::string& url, const std::string& body) {
    HttpRequestUtil::Instance()->ReqPost(url, body, this);
}

void LobbyRequest::Cancel() {
    // Clearing the lobby first makes a callback that still arrives return at once.
    m_lobby = nullptr;
    HttpRequestUtil::Instance()->RemoveCallback(this);
}

void LobbyRequest::OnGotData(const std::vector<char>* body) {
    Lobby* lobby = m_lobby;
    if (!lobby) {
        return;
    }
    // Clearing the pointer before anything else lets a request report to its lobby at most once.
    m_lobby = nullptr;
    // The lobby lets go of this request in the call; it lives to the end of the pass.
    ReleaseAfterPass(NiPointer<LobbyRequest>(this));
    // Forget comes before the reply is handled, so m_playCount is already null then and a new tap
    // on a room is accepted again.
    lobby->Forget(this);
    if (m_kind == Kind::kPlayCount) {
        lobby->OnPlayCountReply(Text(body));
    } else {
        lobby->OnNameReply(Text(body));
    }
}

void LobbyRequest::OnHttpRequestError(int) {
    Lobby* lobby = m_lobby;
    if (!lobby) {
        return;
    }
    m_lobby = nullptr;
    ReleaseAfterPass(NiPointer<LobbyRequest>(this));
    lobby->Forget(this);
    // A failed name look-up leaves the names empty.
    if (m_kind == Kind::kPlayCount) {
        lobby->OnPlayCountError();
    }
}

// ---- Lobby

Lobby::Lobby(GameState::IDelegate* parent, int grade, int subject, int lastRoom, const std::string& userId)
    : GameState(parent), m_grade(grade), m_subject(subject), m_lastRoom(lastRoom), m_userId(userId) {}

// Repeats the cancelling of OnShutdown for a lobby destroyed without it; after a shutdown there is
// nothing left to cancel.
Lobby::~Lobby() {
    if (m_playCount) {
        m_playCount->Cancel();
    }
    CancelNameRequests();
}

void Lobby::OnInit() {
    GameState::OnInit();
    // The ranking delegate and the packet handler are in place before the screen is shown, because
    // entering the screen already sends rank and player-count requests for its rooms.
    RankingCmdUtil::Instance()->SetDelegate(this);
    m_packetHandler->AddHandler(opcode::kLobbyReply, this);
    m_screen.Show(m_delegate, UI::createScene(this), &UI::ClearState);
}

void Lobby::OnShutdown() {
    RankingCmdUtil::Instance()->RemoveDelegate(this);
    CommonCmdUtil::Instance()->RemoveCallback(this);
    if (m_playCount) {
        m_playCount->Cancel();
        m_playCount = nullptr;
    }
    CancelNameRequests();
    if (m_rankPopup) {
        // The popup is a child of the scene, not owned by the lobby alone, so it is told to forget
        // its delegate before the reference is dropped.
        m_rankPopup->ClearDelegate();
        m_rankPopup = nullptr;
    }
    m_screen.Release();
    GameState::OnShutdown();
}

void Lobby::OnPacketArrived(PacketBase& packet) {
    if (packet.GetOpcode() != opcode::kLobbyReply) {
        return;
    }
    CUtlBuffer& body = packet.GetBody();
    // Stays true for messages that read nothing; each case that parses a body sets it, and the one
    // warning at the end covers them all.
    bool read = true;
    switch (packet.GetSubCmd()) {
    case sub::kEnterRoom: {
        RoomEntry entry;
        read = ReadRoomEntry(body, entry);
        // Another result leaves the player in the lobby without a message. The music is stopped
        // before the parent is asked to start the room.
        if (read && entry.result == 1 && m_delegate) {
            SoundConfigUtil::StopBGM();
            m_delegate->ChangeState("StartRoom", entry.roomId, 0);
        }
        break;
    }
    case sub::kWinner: {
        WinnerNotice notice;
        read = ReadWinnerNotice(body, notice);
        if (read && GetScreen()) {
            if (notice.kind == 1) {
                GetScreen()->AddLamp1(notice.userId, notice.roomId, notice.roomNumber, notice.bestStreak);
            } else if (notice.kind == 2) {
                GetScreen()->AddLamp2();
            }
        }
        break;
    }
    case sub::kRoomPlayerNum: {
        RoomPlayers players;
        read = ReadRoomPlayers(body, players);
        if (read && GetScreen()) {
            GetScreen()->UpdatePlayerNum(players.roomId, players.count);
        }
        break;
    }
    // The reply is only checked for its form; its values have no effect on the lobby.
    case sub::kEnterRandomRoom: {
        RandomRoom reply;
        read = ReadRandomRoom(body, reply);
        break;
    }
    // Shows the notice and leaves with code 0, then returns directly without going through the
    // malformed-message check.
    case sub::kElsewhere:
        MessageBoxUtil::PopupDialog("", Module::kElsewhereText, "好", nullptr, nullptr);
        Exit(0);
        return;
    default:
        return;
    }
    if (!read) {
        Warning("contest: malformed message %X/%u\n", packet.GetOpcode(), packet.GetSubCmd());
    }
}

namespace {

// Shared by the requests whose body is a single int.
void SendLobbyRequest(GameState& state, unsigned subCmd, int value) {
    PacketBase packet(opcode::kLobby, subCmd);
    packet.GetBody().PutInt(value);
    state.SendPacket(packet);
}

}  // namespace

void Lobby::SendEnterRoom(int roomId) {
    PacketBase packet(opcode::kLobby, sub::kEnterRoom);
    WriteEnterRoom(packet, roomId);
    SendPacket(packet);
}

void Lobby::SendReqRoomPlayerNum(int roomId) {
    PacketBase packet(opcode::kLobby, sub::kRoomPlayerNum);
    WriteReqRoomPlayerNum(packet, roomId);
    SendPacket(packet);
}

void Lobby::SendExchangeCurrency(int amount) { SendLobbyRequest(*this, sub::kExchangeCurrency, amount); }

void Lobby::SendEnterRandomRoom(int value) { SendLobbyRequest(*this, sub::kEnterRandomRoom, value); }

void Lobby::SelectGradeAndSubject() {
    if (m_delegate) {
        m_delegate->ChangeState("SelectGradeSubject", m_grade, m_subject);
    }
}

void Lobby::Exit(int code) {
    if (GameState::IDelegate* parent = m_delegate) {
        parent->ChangeState("Exit", code, 0);
    }
}

void Lobby::OnRoomButtonClick(int roomId) {
    // m_playCount doubles as the busy flag. Without this check a second tap would overwrite
    // m_pendingRoom, and the first answer would open the second room.
    if (m_playCount) {
        return;  // one room at a time: the answer for the first decides
    }
    // Under this condition the room is entered without asking for the play count, so m_pendingRoom
    // is not used.
    if (CheckAppleAudit()) {
        SendEnterRoom(roomId);
        return;
    }
    // Set before the request, because both the reply and the error path consume it.
    m_pendingRoom = roomId;
    SendGetGameCount();
}

void Lobby::SendGetGameCount() {
    if (g_BaseAPIUrl.empty()) {
        Warning("contest: the host named no base_api_url; no play count can be asked\n");
        // No request was made, so m_playCount stays null and the next tap can try again.
        DropPendingRoom(true);
        return;
    }
    boost::property_tree::ptree parts;
    parts.put("userId", m_userId);
    parts.put("gameId", 0);
    parts.put("category", 1);
    // Stored before sending, so that Forget can match the request when it is answered.
    m_playCount = new LobbyRequest(this, LobbyRequest::Kind::kPlayCount);
    m_playCount->Get(UrlUtil::MakeUrl("GetUserCanPlayGameCount", parts, UrlUtil::TYPE_BASE_API));
}

void Lobby::SendReqRoomRankList(int roomId) {
    if (!GetScreen()) {
        return;
    }
    Rank* popup = Rank::create(this);
    if (!popup) {
        return;
    }
    GetScreen()->addChild(popup);
    // Kept before the list is requested: onRankList ignores a result that finds no popup.
    m_rankPopup = popup;
    NiPointer<GameConfigUtil::GameLobbyRoomInfo> room = GameConfigUtil::GetGameLobbyRoomInfoById(roomId);
    // For an unknown room the popup stays open but gets no title, rank or list.
    if (room) {
        RankingCmdUtil::Instance()->SendReqRankList(room->m_rankType, 0, kRankListSize);
        popup->SetTitle(room->m_name);
        popup->SetMyRank(GetScreen()->GetMyRank(roomId));
    }
}

void Lobby::onRankList(int type, CUtlVector<int>& list, int, int) {
    if (!m_rankPopup) {
        return;
    }
    std::vector<Rank::item_t> items;
    CUtlVector<int> userIds;
    // The list is flat pairs of user id and score: 101, 50, 102, 40 gives two items. The i + 1
    // test drops an id left without a score.
    for (int i = 0; i + 1 < list.Count(); i += 2) {
        Rank::item_t item;
        item.userId = list[i];
        item.score = list[i + 1];
        items.push_back(item);
        userIds.AddToTail(item.userId);
    }
    // Rows are shown only for a rank type that belongs to a known room, but the site ids are
    // looked up either way.
    if (RoomOfRankType(type)) {
        m_rankPopup->UpdateList(items);
    }
    CommonCmdUtil::Instance()->SendLookupSiteId(userIds, this);
}

void Lobby::onMyRankInfo(int type, int rank, int) {
    if (!GetScreen()) {
        return;
    }
    GameConfigUtil::GameLobbyRoomInfoList rooms;
    // Several rooms may share one rank type, so a single reply can update more than one node.
    GameConfigUtil::GetGameLobbyRoomInfoListByRankType(type, rooms);
    for (int i = 0; i < rooms.Count(); ++i) {
        GetScreen()->UpdateRank(rooms[i]->m_id, rank);
    }
}

void Lobby::onOtherRankInfo(int, int, int, int) {}

void Lobby::OnRankUIClosed() {
    m_rankPopup = nullptr;
    // Only the names: a play count under way still decides its room.
    CancelNameRequests();
}

void Lobby::OnSiteIdMap(CUtlMap<int, std::string, unsigned short>& sites) {
    // The popup takes the site ids first; the names follow by a separate request and may fail
    // without harming the rows.
    if (m_rankPopup) {
        m_rankPopup->UpdateSid(sites);
    }
    const std::string body = NamesBody(sites);
    if (body.empty()) {
        return;
    }
    Log("contest: asking the names of %d players (%zu bytes)\n", sites.Count(), body.size());
    NiPointer<LobbyRequest> request = new LobbyRequest(this, LobbyRequest::Kind::kNames);
    // Listed before it is posted, so that closing the popup or shutting down can cancel it.
    m_nameRequests.push_back(request);
    request->Post(AppSettings::Get(AppSettings::kMainSiteRoot) + kNamesPath, body);
}

void Lobby::OnPlayCountReply(const std::string& reply) {
    // Copied and reset before acting, so no pending room is left over whatever the answer leads
    // to.
    const int room = m_pendingRoom;
    m_pendingRoom = -1;
    switch (ReadPlayCount(reply)) {
    case PlayCount::kEnter:
        SendEnterRoom(room);
        break;
    case PlayCount::kUsedUp:
        Exit(1);  // the host tells the child that today's plays are used up
        break;
    case PlayCount::kDropped:
        break;
    }
}

void Lobby::OnPlayCountError() { DropPendingRoom(true); }

void Lobby::OnNameReply(const std::string& reply) {
    // A refused reply gives an empty map, and a popup closed in the meantime is simply skipped.
    const std::map<std::string, std::string> names = ReadNames(reply);
    if (m_rankPopup) {
        m_rankPopup->UpdateName(names);
    }
}

void Lobby::DropPendingRoom(bool tip) {
    m_pendingRoom = -1;
    if (tip) {
        SimpleTipsUtil::CreateTips(kNetworkErrorTip, 0, nullptr, kTipColour);
    }
}

void Lobby::CancelNameRequests() {
    // The list is emptied by the swap before the loop, and the local vector keeps every request
    // alive until all are cancelled.
    std::vector<NiPointer<LobbyRequest>> requests;
    requests.swap(m_nameRequests);
    for (const auto& request : requests) {
        request->Cancel();
    }
}

// Drops the lobby's references to a finished request, whichever kind it is. The caller must keep
// the request alive itself, as LobbyRequest does with ReleaseAfterPass.
void Lobby::Forget(LobbyRequest* request) {
    if (m_playCount == request) {
        m_playCount = nullptr;
    }
    m_nameRequests.erase(std::remove(m_nameRequests.begin(), m_nameRequests.end(), NiPointer<LobbyRequest>(request)),
                         m_nameRequests.end());
}

// ---- screen

engine::Scene* Lobby::UI::createScene(Lobby* lobby) {
    return SceneHoldingScreen(new (std::nothrow) UI(lobby), "Lobby");
}

Lobby::UI::~UI() { HttpRequestUtil::Instance()->RemoveCallback(this); }

bool Lobby::UI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    // The wrap is made whether or not the layout loads, so later code can ask it for its page view
    // and need only test that for null.
    m_wrap = new PageViewWrap(this);
    // The layout's images are looked up in kFolder only while it loads; each push of the search
    // path needs its pop, or later look-ups would search there too.
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("zjili_canjia.csb");
    ResourceUtil::PopImageSearchPath();
    if (m_root) {
        addChild(m_root);
    } else {
        Warning("Lobby: zjili_canjia.csb is missing\n");
    }
    // A missing layout is no failure: the screen exists without content, and the code that uses
    // m_root tests it first.
    return true;
}

void Lobby::UI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    // The set-up runs once even if the screen is entered again, so listeners, sound button and
    // music are not added twice.
    if (m_entered || !m_root) {
        return;
    }
    m_entered = true;
    if (auto* change = dynamic_cast<engine::ui::Widget*>(m_root->getChildByName("Button_6"))) {
        change->addClickEventListener([this](engine::Ref* button) { onClick(button); });
    }
    if (auto* leave = dynamic_cast<engine::ui::Widget*>(m_root->getChildByName("Button_3"))) {
        leave->addClickEventListener([this](engine::Ref* button) { onExitClick(button); });
    }
    if (auto* pages = dynamic_cast<engine::ui::PageView*>(m_root->getChildByName("PageView_1"))) {
        // Has to come before UpdateNodeList, which returns without filling anything while the wrap
        // has no page view.
        m_wrap->InitPageView(pages);
    }
    SoundConfigUtil::AddSoundButton(this);
    if (engine::Node* speaker = m_root->getChildByName("FileNode_4")) {
        // The speaker's animation is started here but the node stays hidden until PlayLamp shows
        // it.
        AnimUtil::PlayNodeAnim(speaker);
        speaker->setVisible(false);
    }
    UpdateNodeList();
    ResourceUtil::PuseImageSearchPath(kMusicFolder);
    SoundConfigUtil::PlayBGM(kMusic);
    ResourceUtil::PopImageSearchPath();
    // The greeting runs one second after entry; a winner's marquee that comes later replaces it.
    scheduleOnce([this](float) { AddLamp2(); }, 1.0f, "zldbp_lamp");
}

void Lobby::UI::onExit() {
    // Late name replies of the marquee are dropped.
    HttpRequestUtil::Instance()->RemoveCallback(this);
    SwallowTouchLayerColor::onExit();
}

void Lobby::UI::onClick(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    if (m_lobby && node && node->getTag() == 54) {
        m_lobby->SelectGradeAndSubject();
    }
}

void Lobby::UI::onExitClick(engine::Ref* button) {
    if (!m_lobby) {
        return;
    }
    // The button is disabled first, so a second tap while the scene is still up does not ask for
    // another exit.
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(button)) {
        widget->setEnabled(false);
    }
    if (engine::ui::PageView* pages = m_wrap->GetPageView()) {
        pages->setEnabled(false);
    }
    SoundConfigUtil::StopBGM();
    m_lobby->Exit(0);
}

void Lobby::UI::OnRankButtonClick(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    // The room buttons let touches through to the page, so a click counts only when the wrap
    // accepts the room node, the button's parent. The button's tag is the room id.
    if (m_lobby && node && m_wrap->CheckNodeClick(node->getParent())) {
        m_lobby->SendReqRoomRankList(node->getTag());
    }
}

void Lobby::UI::OnRoomButtonClick(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    if (m_lobby && node && m_wrap->CheckNodeClick(node->getParent())) {
        m_lobby->OnRoomButtonClick(node->getTag());
    }
}

void Lobby::UI::OnPageTurning(PageViewWrap*) { UpdatePageIndex(); }

// Builds one room's node, not yet on any page, and asks for its player count and rank. Returns
// null, with no request sent, when the layout does not load.
engine::Node* Lobby::UI::InitRoomNode(int roomId, int rankType, const std::string& name) {
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* node = engine::ui::LayoutLoader::createNode("canjia.csb");
    ResourceUtil::PopImageSearchPath();
    if (!node) {
        return nullptr;
    }
    // The tag is the key by which GetNodeByRoomId finds the node again when replies arrive.
    node->setTag(roomId);
    SetText(node, "Text_5", name);
    SetText(node, "Text_1", kNotRanked);
    for (const char* which : {"Button_1", "Button_2"}) {
        auto* button = dynamic_cast<engine::ui::Widget*>(node->getChildByName(which));
        if (!button) continue;
        button->setTag(roomId);
        // The page can still be dragged over the buttons.
        button->setSwallowTouches(false);
        // Index 7 is the digit that ends the name: "Button_1" opens the ranking, "Button_2" enters
        // the room.
        const bool rank = which[7] == '1';
        button->addClickEventListener([this, rank](engine::Ref* sender) {
            if (rank) {
                OnRankButtonClick(sender);
            } else {
                OnRoomButtonClick(sender);
            }
        });
    }
    RoomInfo* info = new RoomInfo(roomId, 0);
    node->setUserObject(info);
    // Gives up the reference from new; the node's own reference keeps the info alive as long as
    // the node needs it.
    info->release();
    if (m_lobby) {
        // Replies are matched by room id against nodes on a page, so an answer is of use only
        // after UpdateNodeList has added this node.
        m_lobby->SendReqRoomPlayerNum(roomId);
        RankingCmdUtil::Instance()->SendReqMyRankInfo(rankType);
    }
    return node;
}

void Lobby::UI::UpdateNodeList() {
    engine::ui::PageView* pages = m_wrap->GetPageView();
    if (!pages || !m_lobby) {
        return;
    }
    // Old pages go first, so a repeated call rebuilds the list instead of appending to it.
    pages->removeAllPages();
    GameConfigUtil::GameLobbyRoomInfoList rooms;
    GameConfigUtil::GetGameLobbyRoomInfoListByGradeAndSubject(m_lobby->GetGrade(), m_lobby->GetSubject(), rooms);
    engine::ui::Layout* page = nullptr;
    int current = -1;
    for (int i = 0; i < rooms.Count(); ++i) {
        engine::Node* node = InitRoomNode(rooms[i]->m_id, rooms[i]->m_rankType, rooms[i]->m_name);
        // A page begins at every third index, even if this room's node failed to load; that room
        // leaves a gap and the others keep their places. Index 4 lands on the second page at x
        // 436.
        if (i % kRoomsPerPage == 0) {
            // Absolute placement: the rooms sit at the given x whatever the container's layout would do.
            page = engine::ui::Layout::create();
            page->setContentSize(pages->getContentSize());
            page->setSwallowTouches(false);
            pages->addPage(page);
        }
        if (node) {
            node->setPosition(engine::Vec2(kRoomX[i % kRoomsPerPage], 0));
            page->addChild(node);
        }
        // Remembers the page of the room last played: index 5 gives page 1. Without a match
        // current stays -1 and the view is not moved.
        if (rooms[i]->m_id == m_lobby->GetLastRoom()) {
            current = i / kRoomsPerPage;
        }
    }
    if (current > 0) {
        pages->setCurrentPageIndex(current);
    }
    // With no rooms the counter keeps the text it has in the layout.
    if (!pages->getPages().empty()) {
        UpdatePageIndex();
    }
}

void Lobby::UI::UpdatePageIndex() {
    engine::ui::PageView* pages = m_wrap->GetPageView();
    if (!pages || !m_root) {
        return;
    }
    // Page indexes start at 0 and the display at 1: index 2 of four pages reads "3/4". The lower
    // bound shows 1 even when the view reports a negative index.
    const long shown = std::max<long>(static_cast<long>(pages->getCurrentPageIndex()) + 1, 1);
    SetText(m_root, "Text_1", std::to_string(shown) + "/" + std::to_string(pages->getPages().size()));
}

engine::Node* Lobby::UI::GetNodeByRoomId(int roomId) const {
    engine::ui::PageView* pages = m_wrap ? m_wrap->GetPageView() : nullptr;
    if (!pages) {
        return nullptr;
    }
    // Only direct children of a page are searched, which is where UpdateNodeList puts the room
    // nodes.
    for (engine::ui::Widget* page : pages->getPages()) {
        if (engine::Node* node = page->getChildByTag(roomId)) {
            return node;
        }
    }
    return nullptr;
}

int Lobby::UI::GetMyRank(int roomId) const {
    engine::Node* node = GetNodeByRoomId(roomId);
    auto* info = node ? dynamic_cast<RoomInfo*>(node->getUserObject()) : nullptr;
    // The value is -1 when the room has no node or no info, which RankText would show as not
    // ranked.
    return info ? info->m_myRank : -1;
}

// A room that is not on any page gives a null node, and SetText ignores it.
void Lobby::UI::UpdatePlayerNum(int roomId, int count) { SetText(GetNodeByRoomId(roomId), "Text_4", std::to_string(count)); }

void Lobby::UI::UpdateRank(int roomId, int rank) {
    engine::Node* node = GetNodeByRoomId(roomId);
    if (!node) {
        return;
    }
    SetText(node, "Text_1", RankText(rank));
    if (auto* info = dynamic_cast<RoomInfo*>(node->getUserObject())) {
        // The number is kept beside the label because the ranking popup reads it through
        // GetMyRank.
        info->m_myRank = rank;
    }
}

void Lobby::UI::SetSpeakerVisible(bool on) {
    if (engine::Node* speaker = m_root ? m_root->getChildByName("FileNode_4") : nullptr) {
        speaker->setVisible(on);
    }
}

engine::ui::Text* Lobby::UI::LampText() const {
    if (!m_root) {
        return nullptr;
    }
    if (engine::ui::Text* text = FindText(m_root, "Text_5")) {
        return text;
    }
    // The layout may hold the marquee inside its clipping panel.
    for (engine::Node* child : m_root->getChildren()) {
        if (engine::ui::Text* text = FindText(child, "Text_5")) {
            return text;
        }
    }
    return nullptr;
}

// Shows the speaker and scrolls the text from right to left, cutting short a marquee that is still
// running.
void Lobby::UI::PlayLamp(const std::string& text) {
    engine::ui::Text* label = LampText();
    if (!label) {
        return;
    }
    SetSpeakerVisible(true);
    label->setString(text);
    // The width must be read after setString. For a text 400 wide h is 200, so x runs from 1100 to
    // -40. The distance is 1140 for every width, so all texts move at the same speed.
    const int h = static_cast<int>(label->getContentSize().width / 2);
    label->setPositionX(static_cast<float>(h + 900));
    // Also removes the old sequence's final callback, which would otherwise hide the speaker in
    // the middle of the new text.
    label->stopAllActions();
    label->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kLampSeconds, engine::Vec2(static_cast<float>(h - 240), label->getPosition().y)),
         engine::CallFunc::create([this] { OnLampAnimDone(); })}));
}

void Lobby::UI::AddLamp2() { PlayLamp(kGreeting); }

void Lobby::UI::AddLamp1(const std::string& userId, int roomId, int roomNumber, int bestStreak) {
    // Wins by robots, and wins in rooms the configuration does not know, are not announced.
    if (IsRobot(userId)) {
        return;
    }
    NiPointer<GameConfigUtil::GameLobbyRoomInfo> room = GameConfigUtil::GetGameLobbyRoomInfoById(roomId);
    if (!room) {
        return;
    }
    // Stored before the name is requested: the reply carries only the user id and name, and the
    // room, its number and the streak come from this record.
    m_lamps.push_back({userId, room->m_name, roomNumber, bestStreak});
    HttpRequestUtil::Instance()->Req(AppSettings::Get(AppSettings::kInterfaceServiceRoot) + kUserInfoPath +
                                         Vesk::UrlEncodeComponent(userId),
                                     this);
}

void Lobby::UI::OnLampAnimDone() { SetSpeakerVisible(false); }

void Lobby::UI::OnGotData(const std::vector<char>* body) {
    std::string userId;
    std::string name;
    // All look-ups share this object as their callback, so the user id in the reply, not the order
    // of arrival, tells which record it belongs to.
    if (!ReadUserName(Text(body), userId, name)) {
        return;
    }
    // Each play restarts the marquee: the last matching record is the one that runs.
    for (const lamp_t& lamp : m_lamps) {
        if (lamp.userId == userId) {
            PlayLamp("祝贺" + name + "在“" + lamp.roomName + "”" + std::to_string(lamp.roomNumber) +
                     "号房间中技高一筹，最高连对" + std::to_string(lamp.bestStreak) + "。");
        }
    }
}

// Without the winner's name there is no announcement; a marquee already running goes on.
void Lobby::UI::OnHttpRequestError(int) {}

}  // namespace zldbp

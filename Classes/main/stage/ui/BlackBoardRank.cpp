/*
 * Shows one of two rank lists and fills it in two rounds, places and scores first, names and icons
 * later. ShowRank records the list in m_type, registers the board with the rank helper and sends
 * two requests. The list reply builds the rows and asks for the players' details in one look-up,
 * whose answer is matched to rows by the user id stored on each. Replies arrive through raw
 * delegate pointers, so Withdraw must run before the board is gone.
 */
#include "stage/ui/BlackBoardRank.h"

#include <new>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "stage/ui/RankBoardKit.h"
#include "util/ModalAlertDialog.h"

namespace {

constexpr const char* kLayout = "rank.csb";
constexpr const char* kRowLayout = "item.csb";
constexpr const char* kWenkuiButton = "wenkui_btn";
constexpr const char* kHaoxiaButton = "haoxia_btn";
constexpr const char* kWenkuiNote = "Sprite_wenkui";
constexpr const char* kHaoxiaNote = "Sprite_haoxia";
constexpr const char* kBoard = "rank_board";

// Bright and touchable change together, so a dimmed button cannot be pressed. A button missing
// from the layout arrives as null and is skipped.
void SetActive(engine::ui::Button* button, bool active) {
    if (button) {
        button->setBright(active);
        button->setTouchEnabled(active);
    }
}

void SetActive(engine::Ref* sender, bool active) { SetActive(dynamic_cast<engine::ui::Button*>(sender), active); }

}  // namespace

BlackBoardRank* BlackBoardRank::createIt() {
    auto* board = new (std::nothrow) BlackBoardRank();
    if (!board) {
        return nullptr;
    }
    if (!board->init()) {
        // The destructor runs here, so Withdraw must also cope with a board that was never
        // registered.
        delete board;
        return nullptr;
    }
    board->autorelease();
    return board;
}

BlackBoardRank* BlackBoardRank::OpenOnRunningScene() {
    BlackBoardRank* board = createIt();
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // Without a running scene the board has no parent, and the autorelease pool frees it.
    if (!board || !scene) {
        return nullptr;
    }
    scene->addChild(board);
    board->showWenkuiRank();
    return board;
}

// Covers a board that goes without its close button. After a close this is a second withdrawal.
BlackBoardRank::~BlackBoardRank() { Withdraw(); }

bool BlackBoardRank::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_root = rankboard::LoadLayout(kFolder, kLayout);
    if (!m_root) {
        Warning("BlackBoardRank: no layout %s\n", kLayout);
        return false;
    }
    if (auto* close = rankboard::Find<engine::ui::Button>(m_root, "close")) {
        close->setPressedActionEnabled(true);
        close->addClickEventListener([this](engine::Ref* sender) { onClickClose(sender); });
    }
    if (auto* wenkui = rankboard::Find<engine::ui::Button>(m_root, kWenkuiButton)) {
        wenkui->addClickEventListener([this](engine::Ref* sender) { onClickWenkui(sender); });
    }
    if (auto* haoxia = rankboard::Find<engine::ui::Button>(m_root, kHaoxiaButton)) {
        haoxia->addClickEventListener([this](engine::Ref* sender) { onClickHaoxia(sender); });
    }
    if (engine::ui::ListView* board = GetRankBoard()) {
        board->setBackGroundColorOpacity(0);
        board->setBounceEnabled(true);
        board->setClippingEnabled(true);
    }
    // From here the root is a child of the board, so m_root needs no reference of its own.
    addChild(m_root);
    return true;
}

engine::ui::ListView* BlackBoardRank::GetRankBoard() const { return rankboard::Find<engine::ui::ListView>(m_root, kBoard); }

void BlackBoardRank::showWenkuiRank() { ShowRank(kWenkui); }

void BlackBoardRank::showHaoxiaRank() { ShowRank(kHaoxia); }

void BlackBoardRank::ShowRank(int type) {
    // Asking for the list already shown sends nothing. The first call gets through because m_type
    // starts as kNoType, which is neither list.
    if (type == m_type) {
        return;
    }
    ModalAlertDialog::StartNotify(kBusyNote, kNoticeSeconds);
    // Set before the requests go out, because onRankList compares the type of a reply with it.
    m_type = type;
    RankingCmdUtil* ranks = RankingCmdUtil::Instance();
    ranks->SetDelegate(this);
    bool sent = ranks->SendReqRankList(type, 0, kListCount);
    // The call stands left of && so that it is made even when the first request failed. The result
    // is false if either one failed.
    sent = ranks->SendReqMyRankInfo(type) && sent;
    clearCurrentRankList();
    updateButtonState(type == kWenkui ? kWenkuiButton : kHaoxiaButton);
    updateNoteVisible(type == kWenkui ? kWenkuiNote : kHaoxiaNote);
    if (!sent) {
        NothingSent();
    }
}

// Also reached when the name look-up returns 0. The own place then reads kNotRanked with a score
// of 0.
void BlackBoardRank::NothingSent() {
    Warning("BlackBoardRank: no module sends the requests of list %d\n", m_type);
    ModalAlertDialog::EndNotify();
    ShowMyRank(-1, 0);
}

void BlackBoardRank::onClickWenkui(engine::Ref* sender) {
    showWenkuiRank();
    // ShowRank has already dimmed this button and lit the other one. This line counts when
    // ShowRank returned early because the list was already up.
    SetActive(sender, false);
}

void BlackBoardRank::onClickHaoxia(engine::Ref* sender) {
    showHaoxiaRank();
    SetActive(sender, false);
    SetActive(rankboard::Find<engine::ui::Button>(m_root, kWenkuiButton), true);
}

void BlackBoardRank::onClickClose(engine::Ref*) {
    // The parent may hold the last reference.
    retain();
    if (getParent()) {
        removeFromParent();
    }
    // The extra reference taken above keeps the board alive through the removal and this call.
    Withdraw();
    // Gives that reference back later, not at once: the click handler still running belongs to a
    // button inside this board, and a plain release could destroy both under it.
    autorelease();
}

void BlackBoardRank::Withdraw() {
    // The cast picks the same base pointer that SendLookupPlayerInfo received. With several bases,
    // the board's addresses as each of them can differ.
    CommonCmdUtil::Instance()->RemoveCallback(static_cast<CommonCmdUtil::IPlayerInfoCallback*>(this));
    RankingCmdUtil::Instance()->RemoveDelegate(this);
}

void BlackBoardRank::clearCurrentRankList() {
    if (engine::ui::ListView* board = GetRankBoard()) {
        board->jumpToTop();
        board->removeAllItems();
    }
}

void BlackBoardRank::updateButtonState(const char* name) {
    for (const char* button : {kWenkuiButton, kHaoxiaButton}) {
        // Compares the text, not the pointers. The button of the shown list goes dark and the
        // other lights up: "wenkui_btn" leaves only "haoxia_btn" pressable.
        SetActive(rankboard::Find<engine::ui::Button>(m_root, button), std::string(button) != name);
    }
}

void BlackBoardRank::updateNoteVisible(const char* name) {
    for (const char* note : {kWenkuiNote, kHaoxiaNote}) {
        rankboard::Show(m_root, note, std::string(note) == name);
    }
}

void BlackBoardRank::onRankList(int type, CUtlVector<int>& values, int, int) {
    // The start and count of the reply are not used: places count from its first pair.
    if (type == m_type) {
        // A reply for a list the player has since left adds no rows.
        updateRankList(values);
    }
    ModalAlertDialog::EndNotify();
}

// The values come as pairs of user id and score. {501, 90, 502, 80} gives row 0 for player 501
// with 90 and row 1 for player 502 with 80. An empty reply makes the loop bound -1, so no row is
// built.
void BlackBoardRank::updateRankList(CUtlVector<int>& values) {
    engine::ui::ListView* board = GetRankBoard();
    CUtlVector<int> lookup;
    // An odd last value has no partner and is left out.
    for (int i = 0; i < values.Count() - 1; i += 2) {
        const int userId = values[i];
        lookup.AddToTail(userId);
        engine::ui::Layout* row = createRankItem(i / 2, userId, values[i + 1]);
        if (board && row) {
            board->pushBackCustomItem(row);
        }
    }
    if (board) {
        board->refreshView();
        board->jumpToTop();
    }
    // One look-up covers the whole list instead of one per row. A result of 0 is taken as not
    // sent, so no answer is awaited.
    if (CommonCmdUtil::Instance()->SendLookupPlayerInfo(lookup, this) == 0) {
        NothingSent();
    }
}

// Wraps the loaded row in a Layout of fixed size, because the list view takes widgets and needs
// their size to stack them. The tag on the inner node is how OnPlayerInfoMap finds it again.
engine::ui::Layout* BlackBoardRank::createRankItem(int index, int userId, int value) {
    engine::Node* item = rankboard::LoadLayout(kFolder, kRowLayout);
    if (!item) {
        Warning("BlackBoardRank: no layout %s\n", kRowLayout);
        return nullptr;
    }
    engine::ui::Layout* row = engine::ui::Layout::create();
    row->setContentSize(engine::Size(kRowWidth, kRowHeight));
    row->addChild(item);
    item->setTag(kRowTag);
    // All place marks are hidden first and one is then shown. Index 0 shows "rank_1", while index
    // 3 shows the number 4.
    rankboard::Show(item, "rank_num", false);
    for (int medal = 1; medal <= 3; ++medal) {
        rankboard::Show(item, "rank_" + std::to_string(medal), false);
    }
    if (index < 3) {
        rankboard::Show(item, "rank_" + std::to_string(index + 1), true);
    } else {
        rankboard::SetText(item, "rank_num", std::to_string(index + 1));
        rankboard::Show(item, "rank_num", true);
    }
    rankboard::SetText(item, "score", std::to_string(value));
    // Icons stay hidden and the name blank until the look-up answers.
    rankboard::Show(item, "profile_icon_0", false);
    rankboard::Show(item, "profile_icon_1", false);
    rankboard::SetText(item, "nickname", "");
    // The user id is the key by which the later look-up answer finds this row.
    rankboard::SetIntData(item, userId);
    return row;
}

void BlackBoardRank::onMyRankInfo(int, int rank, int value) {
    // Shown whichever list it belongs to.
    ShowMyRank(rank, value);
}

void BlackBoardRank::ShowMyRank(int rank, int value) {
    rankboard::SetText(m_root, "Text_my_rank", rank == -1 ? kNotRanked : std::to_string(rank));
    rankboard::SetText(m_root, "Text_my_score", std::to_string(value));
}

// The board asks for no other player's rank, so such a reply has nothing to fill.
void BlackBoardRank::onOtherRankInfo(int, int, int, int) {}

void BlackBoardRank::OnPlayerInfoMap(CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short>& players) {
    engine::ui::ListView* board = GetRankBoard();
    if (!board) {
        return;
    }
    for (engine::ui::Widget* row : board->getItems()) {
        engine::Node* item = row->getChildByTag(kRowTag);
        if (!item) {
            continue;
        }
        // Matching by id makes the order of the answer irrelevant, and a player missing from it
        // keeps a blank name and no icon.
        const auto at = players.Find(rankboard::IntData(item));
        if (!players.IsValidIndex(at)) {
            continue;
        }
        const CommonCmdUtil::PlayerInfo& info = players.Element(at);
        rankboard::SetText(item, "nickname", info.name);
        rankboard::Show(item, "profile_icon_" + std::to_string(info.gender), true);
    }
}

/*
 * Runs the rank windows from request to rows. A window registers with RankingCmdUtil in init and
 * sends its requests; the replies enter through the on... methods and go on to the virtual set...
 * hooks. RankCubeUI turns a list reply into rows, asks CommonCmdUtil for nicknames and fills the
 * tab's list when they come, or at once when no request goes out. The first list waits in
 * m_waiting until it is shown, while the second stays in m_second. RankCubeRewardUI sends nothing
 * and fills itself from its kind and constants.
 */
#include "stage/ui/RankUI.h"

#include <new>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "stage/ui/RankBoardKit.h"
#include "util/ItemIcon.h"
#include "util/ModalAlertDialog.h"
#include "vesk/id_LessFunc.h"

namespace {

constexpr const char* kFolder = "rank";

// The number is the index used in the code: Numbered("btn", 1) is "btn1", the button of tab 1.
std::string Numbered(const char* name, int number) { return name + std::to_string(number); }

// The window's tail of createUI: autoreleased, made ready and put on the running scene, or deleted when it
// does not build.
template <class Window, class Ready>
bool Place(Window* window, Ready ready) {
    if (!window) {
        return false;
    }
    if (!window->init()) {
        // Not yet autoreleased here, so the one reference from new is given back directly; the
        // destructor then undoes what init had registered.
        window->release();
        return false;
    }
    window->autorelease();
    // Runs after init, when the layout is loaded, and before the window is on the scene, so it is
    // first drawn with its content in place.
    ready(window);
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        scene->addChild(window);
    }
    return true;
}

// Taken off its parent; kept to the end of the pass, as a button of its own may be calling.
void RemoveSelf(engine::Node* window) {
    // The parent's reference and this one make two; removal drops one and the pool the other.
    // Without it the removal could delete the window, and with it the click listener that is still
    // running.
    window->retain();
    window->removeFromParentAndCleanup(true);
    window->autorelease();
}

}  // namespace

// --- RankUI

bool RankUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    // Registered before a derived init sends its requests, so the window is already the delegate
    // when a reply comes.
    RankingCmdUtil::Instance()->SetDelegate(this);
    return true;
}

// Also ends the registration of a window whose derived init failed after this base was set up.
RankUI::~RankUI() { RankingCmdUtil::Instance()->RemoveDelegate(this); }

void RankUI::onRankList(int type, CUtlVector<int>& values, int start, int count) { setRankList(type, values, start, count); }

void RankUI::onMyRankInfo(int type, int rank, int value) { setMyRank(type, rank, value); }

void RankUI::onOtherRankInfo(int type, int a, int b, int c) { setOtherRank(type, a, b, c); }

bool RankUI::sendReqRankList(int type, int start, int count) {
    return RankingCmdUtil::Instance()->SendReqRankList(type, start, count);
}

bool RankUI::sendReqMyRankInfo(int type) { return RankingCmdUtil::Instance()->SendReqMyRankInfo(type); }

bool RankUI::sendReqOtherRankInfo(int type, int userId) {
    return RankingCmdUtil::Instance()->SendReqOtherRankInfo(type, userId);
}

void RankUI::setMyRank(int, int rank, int value) {
    // One pair serves all types: the latest reply wins, so with both tabs loaded these values
    // belong to the type answered last.
    m_myRank = rank;
    m_myValue = value;
}

void RankUI::setOtherRank(int, int, int, int) {}

void RankUI::setRankList(int, CUtlVector<int>&, int, int) {}

// --- RankCubeUI

RankCubeUI* RankCubeUI::createUI() {
    auto* window = new (std::nothrow) RankCubeUI();
    return Place(window, [](RankCubeUI*) {}) ? window : nullptr;
}

// The map orders its ids with this function, so it is given before the first Find or insert.
RankCubeUI::RankCubeUI() : m_names(Vesk::id_LessFunc) {}

// Needed besides the removal in OnClickClose, as the window can also go with its scene without a
// click on the button.
RankCubeUI::~RankCubeUI() { CommonCmdUtil::Instance()->RemoveCallback(static_cast<CommonCmdUtil::IPlayerNameCallback*>(this)); }

bool RankCubeUI::init() {
    if (!RankUI::init()) {
        return false;
    }
    m_root = rankboard::LoadLayout(kFolder, kLayout);
    if (!m_root) {
        Warning("RankCubeUI: no layout %s\n", kLayout);
        return false;
    }
    addChild(m_root);
    if (auto* close = rankboard::Find<engine::ui::Button>(m_root, "btnClose")) {
        close->setPressedActionEnabled(true);
        close->addClickEventListener([this](engine::Ref* sender) { OnClickClose(sender); });
    }
    for (int t = 0; t < 2; ++t) {
        if (auto* tab = rankboard::Find<engine::ui::Button>(m_root, Numbered("btn", t))) {
            // The tab's index travels in the button itself; OnClickTag reads it back with IntData.
            rankboard::SetIntData(tab, t);
            tab->addClickEventListener([this](engine::Ref* sender) { OnClickTag(sender); });
        }
        // May be null; Find and SetText accept that, so the calls below need no test of their own.
        auto* panel = rankboard::Find<engine::ui::Layout>(m_root, Numbered("panel", t));
        if (panel) {
            panel->setBackGroundColorOpacity(0);
        }
        if (auto* list = rankboard::Find<engine::ui::ListView>(panel, "listview")) {
            list->setBackGroundColorOpacity(0);
            list->setBounceEnabled(true);
            list->setClippingEnabled(true);
        }
        // Blanks the layout's own texts until setMyRank has real ones.
        rankboard::SetText(panel, "txtRank", "");
        rankboard::SetText(panel, "txtValue", "");
    }
    SetContent(0);
    // The second list is not asked for until its tab is pressed. This comes last because a request
    // that cannot be sent writes to the panels right away.
    AskForList(kFirstType);
    return true;
}

void RankCubeUI::SetContent(int tab) {
    for (int p = 0; p < 2; ++p) {
        rankboard::Show(m_root, Numbered("panel", p), p == tab);
        if (auto* button = rankboard::Find<engine::ui::Button>(m_root, Numbered("btn", p))) {
            // The open tab's button is dimmed and dead, the other one live: for tab 0, panel0
            // shows and only btn1 can be pressed.
            button->setBright(p != tab);
            button->setTouchEnabled(p != tab);
        }
    }
}

void RankCubeUI::OnClickTag(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    if (!node) {
        return;
    }
    const int tab = rankboard::IntData(node);
    SetContent(tab);
    // An empty m_second means no rows have arrived yet, or the reply had none; either way, coming
    // back to the tab asks again.
    if (tab == 1 && m_second.Count() == 0) {
        AskForList(kSecondType);
    }
}

void RankCubeUI::AskForList(int type) {
    bool sent = sendReqRankList(type, 0, kListCount);
    // The call stands left of the && so that the own place is requested even when the list request
    // was not sent.
    sent = sendReqMyRankInfo(type) && sent;
    if (!sent) {
        // No reply will come: the own place says so at once.
        setMyRank(type, 0, 0);
    }
}

void RankCubeUI::OnClickClose(engine::Ref*) {
    // Done at once, as the destructor runs only after RemoveSelf's delayed release and a name
    // reply should not reach a closed window.
    CommonCmdUtil::Instance()->RemoveCallback(static_cast<CommonCmdUtil::IPlayerNameCallback*>(this));
    RemoveSelf(this);
}

void RankCubeUI::setRankList(int type, CUtlVector<int>& values, int, int) {
    ModalAlertDialog::StartNotify(kBusyNote, kNoticeSeconds);
    if (type != kFirstType && type != kSecondType) {
        return;
    }
    // A reply stands for its whole list: a tab asked twice before its answer still shows each row once.
    CUtlVector<rank_t>& rows = type == kFirstType ? m_waiting : m_second;
    rows.RemoveAll();
    CUtlVector<int> ask;
    // An odd last value has no partner and is left out.
    for (int i = 0; i < values.Count() - 1; i += 2) {
        rank_t row;
        row.place = i / 2 + 1;
        row.userId = values[i];
        row.value = values[i + 1];
        const auto cached = m_names.Find(row.userId);
        // The cache serves the second list alone; for the first, every id is asked for, known or
        // not.
        if (type == kSecondType && m_names.IsValidIndex(cached)) {
            row.nickname = m_names.Element(cached);
        } else {
            ask.AddToTail(row.userId);
        }
        rows.AddToTail(row);
    }
    AskForNames(ask, type == kFirstType ? 0 : 1);
}

void RankCubeUI::AskForNames(const CUtlVector<int>& ids, int tab) {
    // A result of 0 counts as not sent. Otherwise the rows stay where they are until OnPlayerName
    // brings the names.
    if (ids.Count() > 0 && CommonCmdUtil::Instance()->SendGetPlayerName(ids, this) != 0) {
        return;
    }
    // Nothing to ask, or no one to ask it: the rows show as they are.
    if (tab == 0) {
        SetListContent(0, m_waiting);
        // Emptied once shown, because OnPlayerName takes rows in here for a list still to be
        // shown. m_second is kept: OnClickTag reads it to see whether the tab is loaded.
        m_waiting.RemoveAll();
    } else {
        SetListContent(1, m_second);
    }
}

void RankCubeUI::Learn(CUtlVector<rank_t>& rows, CUtlMap<int, std::string, unsigned short>& names) {
    for (rank_t& row : rows) {
        const auto at = names.Find(row.userId);
        if (names.IsValidIndex(at)) {
            row.nickname = names.Element(at);
            // A newer name replaces the cached one. Ids absent from the reply keep the nickname
            // they had, which may be empty.
            m_names.InsertOrReplace(row.userId, row.nickname);
        }
    }
}

void RankCubeUI::OnPlayerName(CUtlMap<int, std::string, unsigned short>& names) {
    if (m_waiting.Count() > 0 && !m_names.IsValidIndex(m_names.Find(m_waiting[0].userId))) {
        Learn(m_waiting, names);
        SetListContent(0, m_waiting);
        m_waiting.RemoveAll();
    }
    // The second list is filled again on each name reply, whichever list had asked, so names
    // learned for the first can complete it.
    if (m_second.Count() > 0) {
        Learn(m_second, names);
        SetListContent(1, m_second);
    }
}

void RankCubeUI::SendPacket(PacketBase&) {}

void RankCubeUI::SetListContent(int tab, const CUtlVector<rank_t>& rows) {
    auto* panel = rankboard::Find<engine::Node>(m_root, Numbered("panel", tab));
    if (auto* list = rankboard::Find<engine::ui::ListView>(panel, "listview")) {
        // Shown again with its names, the list is not doubled.
        list->removeAllItems();
        for (const rank_t& row : rows) {
            if (engine::ui::Layout* item = GetPanel(row)) {
                list->pushBackCustomItem(item);
            }
        }
    }
    // Takes down the notice that setRankList put up. It stands outside the test above, so a layout
    // without the list ends the notice too.
    ModalAlertDialog::EndNotify();
}

engine::ui::Layout* RankCubeUI::GetPanel(const rank_t& row) {
    engine::Node* item = rankboard::LoadLayout(kFolder, kRowLayout);
    if (!item) {
        Warning("RankCubeUI: no layout %s\n", kRowLayout);
        return nullptr;
    }
    // The loaded tree is a plain Node, while the list is given Layouts; this wrapper also gives
    // each row its fixed size.
    engine::ui::Layout* panel = engine::ui::Layout::create();
    panel->setContentSize(engine::Size(kRowWidth, kRowHeight));
    panel->addChild(item);
    rankboard::SetText(item, "txtRank", std::to_string(row.place));
    rankboard::SetText(item, "txtName", row.nickname);
    rankboard::SetText(item, "txtValue", std::to_string(row.value));
    return panel;
}

void RankCubeUI::setMyRank(int type, int rank, int value) {
    RankUI::setMyRank(type, rank, value);
    if (type != kFirstType && type != kSecondType) {
        return;
    }
    // Type 1 writes to panel0 and type 3 to panel1, whichever tab is open, so a late reply still
    // lands on its own tab.
    engine::Node* panel = rankboard::Find<engine::Node>(m_root, type == kFirstType ? "panel0" : "panel1");
    // Places count from 1, so the 0 that AskForList passes for an unsent request reads as
    // kNotRanked.
    rankboard::SetText(panel, "txtRank", rank < 1 ? kNotRanked : std::to_string(rank));
    rankboard::SetText(panel, "txtValue", std::to_string(value));
}

// --- RankCubeRewardUI

RankCubeRewardUI* RankCubeRewardUI::createUI(int kind) {
    auto* window = new (std::nothrow) RankCubeRewardUI();
    const bool placed = Place(window, [kind](RankCubeRewardUI* w) {
        // The kind goes in first, since setContent picks the pictures by it.
        w->m_kind = kind;
        w->setContent();
    });
    return placed ? window : nullptr;
}

bool RankCubeRewardUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_root = rankboard::LoadLayout(kFolder, kLayout);
    if (!m_root) {
        Warning("RankCubeRewardUI: no layout %s\n", kLayout);
        return true;
    }
    addChild(m_root);
    if (auto* close = rankboard::Find<engine::ui::Button>(m_root, "btnClose")) {
        close->setPressedActionEnabled(true);
        close->addClickEventListener([this](engine::Ref* sender) { onClickClose(sender); });
    }
    return true;
}

void RankCubeRewardUI::setContent() {
    // For a kind outside these two the layout stays as it was loaded.
    if (m_kind != REWARD_RANK && m_kind != REWARD_ITEMS) {
        return;
    }
    const bool items = m_kind == REWARD_ITEMS;
    rankboard::Show(m_root, "imgRank0", !items);
    rankboard::Show(m_root, "imgTitle0", !items);
    rankboard::Show(m_root, "imgRank1", items);
    rankboard::Show(m_root, "imgTitle1", items);
    if (items) {
        CUtlVector<int> list;
        for (int i = 0; i < kCells; ++i) {
            list.AddToTail(i % 2 == 0 ? kEvenItem : kOddItem);
            // Counts fall by ten per cell: cell 0 gets 100 of kEvenItem, cell 1 gets 90 of
            // kOddItem, and cell 9 gets 10 of kOddItem.
            list.AddToTail(100 - 10 * i);
        }
        SetReward(list);
    }
}

void RankCubeRewardUI::SetReward(const CUtlVector<int>& list) {
    // Stops at the last cell or the last complete pair: five values fill cells 0 and 1, and the
    // fifth is ignored.
    for (int i = 0; i < kCells && 2 * i + 1 < list.Count(); ++i) {
        engine::Node* cell = rankboard::Find<engine::Node>(m_root, Numbered("item", i));
        if (!cell) {
            // A cell missing from the layout loses its own pair; the later pairs keep their cells.
            continue;
        }
        if (ItemIcon* icon = ItemIcon::create(list[2 * i], list[2 * i + 1])) {
            icon->setPosition(27.5f, 27.5f);
            cell->addChild(icon);
        }
    }
}

void RankCubeRewardUI::onClickClose(engine::Ref*) { RemoveSelf(this); }

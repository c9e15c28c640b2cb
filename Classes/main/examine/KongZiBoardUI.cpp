/*
 * Shows a ranking list with its rewards and starts an exam from it. Init builds the layout and
 * requests the list. The replies arrive later as callbacks: onRankList creates the rows without
 * names, and OnPlayerInfoMap fills the names in by user id. A result from the exam goes to the
 * delegate first and then causes a new request. Close and the destructor both unregister the board
 * from the command singletons, which hold it as a plain callback. ConfirmTheAgreement is a helper
 * that creates the board and then deletes itself.
 */
#include "examine/KongZiBoardUI.h"

#include <cstdint>
#include <new>
#include <vector>

#include "base/Spew.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/ImageView.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineBoardUtil.h"
#include "game/Game.h"
#include "game/ReleaseAfterPass.h"
#include "player/CurrentUser.h"
#include "util/AnimUtil.h"
#include "util/GameConfigUtil.h"
#include "util/ModalAlertDialog.h"
#include "util/ResourceUtil.h"
#include "util/StringUtil.h"
#include "vesk/Vesk.h"

namespace {

const char* const kRewardNodes[] = {"kongzi_reward_1_10", "kongzi_reward_11_100", "kongzi_reward_101_500"};

void SetText(engine::Node* parent, const char* name, const std::string& text) {
    if (auto* widget = ExamineBoardUtil::Find<engine::ui::Text>(parent, name)) {
        widget->setString(text);
    }
}

// A player is there to own a row only while Game has one.
bool HasPlayer() { return Game::Instance()->GetPlayer() != nullptr; }

}  // namespace

// Subjects 2 and 3 have a list type of their own; any other value, including the 0 used when there
// is no delegate, shares the default one.
int KongZiBoardUI::RankTypeOf(int subject) {
    switch (subject) {
    case 2:
        return 297;
    case 3:
        return 298;
    default:
        return 96;
    }
}

int KongZiBoardUI::StoredGrade() {
    const int grade = Vesk::atoi(engine::KeyValueStore::getInstance()->getStringForKey("grade").c_str());
    // The setting is stored as text and may hold anything: "4" gives 4, while "7" is out of range
    // and gives 1.
    return grade >= 1 && grade <= 6 ? grade : 1;
}

KongZiBoardUI* KongZiBoardUI::creatUI(IDelegate* delegate) {
    KongZiBoardUI* board = new (std::nothrow) KongZiBoardUI();
    if (!board || !board->SwallowTouchLayerColor::init()) {
        Warning("KongZiBoardUI: the board could not be created\n");
        delete board;
        return nullptr;
    }
    board->autorelease();
    board->m_delegate = delegate;
    // The result is not checked, so a board whose layout failed to load is still returned. Its
    // m_root stays null, and onRankAskAgree(true) can try Init again.
    board->Init();
    return board;
}

// The exam can outlive the board, so it has to forget this delegate before the reference taken in
// OnClickStartExam is given back.
KongZiBoardUI::~KongZiBoardUI() {
    Detach();
    if (m_exam) {
        m_exam->ForgetDelegate(this);
        m_exam->release();
    }
}

bool KongZiBoardUI::Init() {
    // A second call leaves a built board as it is, without a second layout or another request.
    if (m_root) {
        return true;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("KongZiBoard.csb");
    ResourceUtil::PopImageSearchPath();
    if (!m_root) {
        Warning("KongZiBoardUI: KongZiBoard.csb is missing\n");
        return false;
    }
    addChild(m_root);
    AnimUtil::PlayNodeAnim(m_root);
    if (auto* close = ExamineBoardUtil::Find<engine::ui::Widget>(m_root, "Button_Close")) {
        close->addClickEventListener([this](engine::Ref*) { OnClickClose(); });
    }
    if (auto* start = ExamineBoardUtil::Find<engine::ui::Widget>(m_root, "Button_Start")) {
        start->addClickEventListener([this](engine::Ref*) { OnClickStartExam(); });
    }
    // These defaults must be in place before the request below, since the replies overwrite them.
    // They remain for a player who is not in the list.
    SetText(m_root, "Text_MyRank", kNotRanked);
    SetText(m_root, "Text_MyPoint", "0");
    OnLoadRewardItem();
    OnGetRankList(false);
    return true;
}

void KongZiBoardUI::onRankAskAgree(bool agree) {
    if (agree) {
        Msg("Confirm Get List !!!\n");
        Init();
    } else {
        Close("Quit Get List !!!\n");
    }
}

void KongZiBoardUI::ClearScrollView() {
    // Looked up again for each request. If the widget is missing, m_listView becomes null and the
    // reply handlers do nothing.
    m_listView = ExamineBoardUtil::Find<engine::ui::ListView>(m_root, "ListView_1");
    if (!m_listView) {
        return;
    }
    m_listView->setBackGroundColorOpacity(0);
    m_listView->setScrollBarEnabled(false);
    m_listView->jumpToTop();
    m_listView->removeAllItems();
}

void KongZiBoardUI::OnGetRankList(bool horizontalNote) {
    if (m_closed) {
        return;
    }
    ClearScrollView();
    if (horizontalNote) {
        ModalAlertDialog::StartNotifyH(kBusyNote, 0);
    } else {
        ModalAlertDialog::StartNotify(kBusyNote, 0);
    }
    const int type = RankTypeOf(m_delegate ? m_delegate->GetSubject() : 0);
    RankingCmdUtil* ranks = RankingCmdUtil::Instance();
    // The board registers before it sends, so that the reply has a receiver.
    ranks->SetDelegate(this);
    if (!ranks->SendReqRankList(type, 0, kListSize)) {
        // No module sends the requests: no reply would ever end the note.
        ModalAlertDialog::EndNotify();
        return;
    }
    ranks->SendReqMyRankInfo(type);
}

void KongZiBoardUI::onRankList(int, CUtlVector<int>& list, int, int) {
    if (!m_root || !m_listView) {
        return;
    }
    if (engine::Node* empty = ExamineBoardUtil::FindNode(m_root, "Sprite_2")) {
        empty->setVisible(list.Count() == 0);
    }
    CUtlVector<int> userIds;
    // The list is flat, with a user id followed by its points: 7, 90, 4, 80 gives user 7 at rank 0
    // with 90 points and user 4 at rank 1 with 80. An id without points at the end is dropped.
    for (int i = 0; i + 1 < list.Count(); i += 2) {
        const int userId = list[i];
        const int points = list[i + 1];
        userIds.AddToTail(userId);
        Msg("__________OnRankList i = %d uid = %d score = %d\n", i, userId, points);
        CreatScrollItem(i / 2, userId, points);
    }
    // Asked for after the rows exist, because OnPlayerInfoMap looks for rows to write the names
    // into.
    CommonCmdUtil::Instance()->SendLookupPlayerInfo(userIds, this);
    ModalAlertDialog::EndNotify();
}

// rank counts from 0 and is shown plus one. The player's own summary is written before the row is
// built, so it appears even if the row layout cannot be loaded.
void KongZiBoardUI::CreatScrollItem(int rank, int userId, int points) {
    if (HasPlayer() && userId == player::userId()) {
        SetText(m_root, "Text_MyRank", "第" + std::to_string(rank + 1) + "名");
        SetText(m_root, "Text_MyPoint", std::to_string(points));
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* row = engine::ui::LayoutLoader::createNode("Node.csb");
    ResourceUtil::PopImageSearchPath();
    if (!row) {
        return;
    }
    const char* const medals[] = {"Image_First", "Image_Second", "Image_Third"};
    engine::Node* medal[3];
    for (int i = 0; i < 3; ++i) {
        medal[i] = ExamineBoardUtil::FindNode(row, medals[i]);
    }
    auto* rankText = ExamineBoardUtil::Find<engine::ui::Text>(row, "Text_Rank");
    auto* nick = ExamineBoardUtil::Find<engine::ui::Text>(row, "Text_Nick");
    auto* point = ExamineBoardUtil::Find<engine::ui::Text>(row, "Text_Point");
    // A row is added only with all its widgets present; an incomplete one is left out of the list.
    if (!medal[0] || !medal[1] || !medal[2] || !rankText || !nick || !point) {
        return;
    }
    for (engine::Node* m : medal) {
        m->setVisible(false);
    }
    nick->setString("");
    rankText->setString("");
    point->setString(std::to_string(points));
    // The first three ranks show a medal and no number; rank 3 is the first with text, "4".
    if (rank < 3) {
        medal[rank]->setVisible(true);
    } else {
        rankText->setString(std::to_string(rank + 1));
    }
    Msg("Rank = %d  \n", rank);
    // The pointer field carries the user id itself, not an address, so there is nothing to free.
    // OnPlayerInfoMap casts it back.
    row->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(userId)));
    row->setTag(kRowTag);
    row->setPosition(engine::Vec2(0, 30));
    // The list takes widgets only, so the loaded node is wrapped in a layout of the row's size.
    // The tag is how OnPlayerInfoMap finds the node inside it.
    engine::ui::Layout* item = engine::ui::Layout::create();
    item->setContentSize(engine::Size(595, 60));
    item->addChild(row);
    m_listView->pushBackCustomItem(item);
}

void KongZiBoardUI::onMyRankInfo(int, int rank, int value) {
    // A negative rank leaves the texts as Init or the list set them.
    if (rank < 0 || !m_root || !HasPlayer()) {
        return;
    }
    SetText(m_root, "Text_MyRank", std::to_string(rank));
    SetText(m_root, "Text_MyPoint", std::to_string(value));
}

void KongZiBoardUI::onOtherRankInfo(int, int, int, int) { Msg("onOtherRankInfo\n"); }

void KongZiBoardUI::OnPlayerInfoMap(CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short>& players) {
    if (!m_listView) {
        return;
    }
    // Rows are matched by user id and not by position, so a reply to an earlier request still
    // names the right rows. Rows whose id is not in the reply keep their empty name.
    for (engine::ui::Widget* item : m_listView->getItems()) {
        engine::Node* row = item->getChildByTag(kRowTag);
        if (!row) {
            continue;
        }
        const int userId = static_cast<int>(reinterpret_cast<intptr_t>(row->getUserData()));
        const unsigned short at = players.Find(userId);
        if (!players.IsValidIndex(at)) {
            continue;
        }
        const CommonCmdUtil::PlayerInfo& info = players.Element(at);
        SetText(row, "Text_Nick", info.name);
        Msg("pi = %s  gender = %d\n", info.name.c_str(), info.gender);
    }
}

void KongZiBoardUI::OnLoadRewardItem() {
    ResourceUtil::PuseImageSearchPath("item/icon");
    // Each reward node shares its name with a configuration value. In "item:25:1|item:30:2" the
    // first entry puts 25.png and its item name into img_0 and txt_0, the second fills img_1 and
    // txt_1. The slot follows the entry's position, so a skipped entry leaves its slot untouched,
    // and entries after the third are ignored.
    for (const char* name : kRewardNodes) {
        engine::Node* node = ExamineBoardUtil::FindNode(m_root, name);
        if (!node) {
            continue;
        }
        std::vector<std::string> entries;
        StringUtil::Split(GameConfigUtil::GetMobileConfigValue(name), "|", entries);
        for (int j = 0; j < 3 && j < static_cast<int>(entries.size()); ++j) {
            std::vector<std::string> fields;
            StringUtil::Split(entries[j], ":", fields);
            if (fields.size() < 3 || fields[0] != "item") {
                continue;
            }
            const int itemId = Vesk::atoi(fields[1].c_str());
            if (auto* image = ExamineBoardUtil::Find<engine::ui::ImageView>(node, "img_" + std::to_string(j))) {
                image->loadTexture(std::to_string(itemId) + ".png");
                image->setVisible(true);
            }
            if (auto* text = ExamineBoardUtil::Find<engine::ui::Text>(node, "txt_" + std::to_string(j))) {
                text->setString(GameConfigUtil::GetItemName(itemId));
                text->setVisible(true);
            }
        }
    }
    // The loops above skip with continue and never return, so the pushed search path is taken off
    // again in every case.
    ResourceUtil::PopImageSearchPath();
}

void KongZiBoardUI::OnClickStartExam() {
    // One exam at a time: m_exam stays set until OnQuizClosed.
    if (m_closed || m_exam) {
        return;
    }
    Msg("Start Exam!\n");
    Quiz* exam = Quiz::Create(this, StoredGrade(), Quiz::TYPE_EXAM, m_delegate ? m_delegate->GetSubject() : 0);
    // Only an exam that has a parent is kept. One without a parent is not retained, so the start
    // button works again.
    if (exam->getParent()) {
        exam->retain();
        m_exam = exam;
    }
}

void KongZiBoardUI::SendBeatMonsterNumber(int kind, int score, int value) {
    // The delegate may close the board from inside its call, and the board is still used
    // afterwards. OnGetRankList then returns early because m_closed is set.
    HoldUntilPassEnd(this);
    if (m_delegate) {
        m_delegate->SendBeatMonsterNumber(kind, score, value);
    }
    OnGetRankList(true);
}

void KongZiBoardUI::OnQuizClosed() {
    if (m_exam) {
        // The session is inside its own Destroy: let it go after the pass.
        m_exam->autorelease();
        m_exam = nullptr;
    }
}

void KongZiBoardUI::Detach() {
    CommonCmdUtil::Instance()->RemoveCallback(static_cast<CommonCmdUtil::IPlayerInfoCallback*>(this));
    RankingCmdUtil::Instance()->RemoveDelegate(this);
}

void KongZiBoardUI::OnClickClose() { Close(nullptr); }

void KongZiBoardUI::Close(const char* logLine) {
    if (m_closed) {
        return;
    }
    // Set before anything else, so a close triggered from one of the calls below ends at the check
    // above.
    m_closed = true;
    if (logLine) {
        Msg("%s", logLine);
    }
    // removeFromParent may drop the last reference, and members are still used after it.
    HoldUntilPassEnd(this);
    Detach();
    ModalAlertDialog::EndNotify();
    if (getParent()) {
        removeFromParent();
    }
    IDelegate* delegate = m_delegate;
    // Cleared before the callback, so nothing can reach the delegate through this board once it
    // has been told of the closing.
    m_delegate = nullptr;
    if (delegate) {
        delegate->OnKongZiBoardClosed();
    }
}

// The helper belongs to itself: refusing or attaching deletes it, and the caller must not delete
// it.
ConfirmTheAgreement* ConfirmTheAgreement::creatUI() { return new ConfirmTheAgreement(); }

void ConfirmTheAgreement::SetDelegate(KongZiBoardUI::IDelegate* delegate) {
    // This ends with the helper deleting itself, so the pointer is invalid once SetDelegate
    // returns. The node for the board has to be set before this call.
    m_delegate = delegate;
    Attach();
}

void ConfirmTheAgreement::onRankAskAgree(bool agree) {
    if (agree) {
        Msg("confirm is true !!!\n");
        Attach();
    } else {
        Msg("confirm is false!!!\n");
        delete this;
    }
}

void ConfirmTheAgreement::Attach() {
    KongZiBoardUI* board = KongZiBoardUI::creatUI(m_delegate);
    // The delegate hears of the start only when a board exists, and before that board enters the
    // scene.
    if (board && m_delegate) {
        m_delegate->OnKongZiDaTiStarted();
    }
    if (board && m_addNode) {
        m_addNode->addChild(board);
    }
    delete this;
}

/*
 * Runs the chat window: player lists on the left, messages in the middle, voice and emoticon input
 * below. Tabs and player rows set m_channel and m_partner, then ask ChatUIServiceUtil for players
 * or messages; its answers come back through the Add methods, which drop what no longer fits these
 * two fields. Input leaves through sendContent, which picks the packet by the same fields. So the
 * fields must be set and the old items cleared before a request is made. Nodes are found by tag in
 * the layout and may be null, which the methods check before use.
 */
#include "chat/ChatUI.h"

#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/nodes/Scale9Sprite.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "game/Game.h"
#include "player/Actor.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"

namespace {

constexpr const char* kLayout = "chat.csb";
constexpr const char* kFolder = "chat";
constexpr float kFrameWidth = 650.0f;
constexpr float kFrameHeight = 80.0f;
const engine::Color4B kBlack(0, 0, 0, 255);

// The node at the tag path below root (each tag a child of the one before), or null.
engine::Node* ByTags(engine::Node* root, std::initializer_list<int> tags) {
    // A null root or a missing step gives null, so callers can pass long paths without testing
    // each level.
    engine::Node* node = root;
    for (int tag : tags) {
        if (!node) {
            return nullptr;
        }
        node = node->getChildByTag(tag);
    }
    return node;
}

// A node of another type comes back as null, just like a missing one.
template <typename T>
T* ByTagsAs(engine::Node* root, std::initializer_list<int> tags) {
    return dynamic_cast<T*>(ByTags(root, tags));
}

void SetVisible(engine::Node* node, bool visible) {
    if (node) {
        node->setVisible(visible);
    }
}

// A null node or one that is not a widget is skipped, so a layout without that button still opens.
void OnClick(engine::Node* node, engine::ui::Widget::ClickCallback click) {
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) {
        widget->addClickEventListener(std::move(click));
    }
}

// The parent holds the sprite; the returned pointer is for further setup and is null when the
// picture is missing. The name is what getChildByName later finds it by.
engine::Sprite* AddSprite(engine::Node* parent, const std::string& file, const engine::Vec2& position,
                          const std::string& name = std::string()) {
    engine::Sprite* sprite = engine::Sprite::create(file);
    if (!sprite) {
        Warning("ChatUI: no picture %s\n", file.c_str());
        return nullptr;
    }
    sprite->setPosition(position);
    sprite->setName(name);
    parent->addChild(sprite);
    return sprite;
}

// Marks the message list as being filled by the window for a scope.
class FillingList {
public:
    // The former value is put back instead of false, so an inner scope that ends leaves the outer
    // one still marked.
    explicit FillingList(bool& flag) : m_flag(flag), m_was(flag) { m_flag = true; }
    ~FillingList() { m_flag = m_was; }
    FillingList(const FillingList&) = delete;
    FillingList& operator=(const FillingList&) = delete;

private:
    bool& m_flag;
    bool m_was;
};

}  // namespace

ChatUI* ChatUI::createUI() {
    ChatUI* window = new ChatUI();
    // A window that fails is deleted before autorelease, so it is not released a second time
    // later.
    if (!window->init()) {
        delete window;
        return nullptr;
    }
    window->autorelease();
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        scene->addChild(window);
    }
    return window;
}

ChatUI::ChatUI()
    : m_root(nullptr),
      m_channel(0),
      m_partner(0),
      m_send(false),
      m_mayAsk(false),
      m_leftPanel(nullptr),
      m_playerList(nullptr),
      m_showPanel(nullptr),
      m_messageList(nullptr),
      m_privateArea(nullptr),
      m_privateBar(nullptr),
      m_voiceBar(nullptr),
      m_emotPanel(nullptr),
      m_tipPanel(nullptr),
      m_speakButton(nullptr),
      m_registered(false),
      m_fillingList(false) {}

// A report of the packet service or the store after the window closed reaches nothing.
ChatUI::~ChatUI() {
    // Set only once the layout has loaded, so a window that failed in init does not touch the
    // registrations. The callback is withdrawn only if it is still this window's, so closing an
    // old window does not cut off a newer one.
    if (m_registered) {
        ChatCmdUtil::Instance()->RemoveVoiceResultCallback(this);
        ChatUIServiceUtil::Instance()->RemoveDelegate(this);
    }
}

int ChatUI::OwnId() {
    Actor* actor = Game::Instance()->GetPlayer();
    return actor ? actor->GetUserId() : 0;
}

bool ChatUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    // The folder is pushed for the layout's pictures and must be popped on each way out from here.
    // Pictures made later name their path in full, from "chat/image/" on.
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode(kLayout);
    if (!m_root) {
        ResourceUtil::PopImageSearchPath();
        Warning("ChatUI: no layout %s\n", kLayout);
        return false;
    }
    addChild(m_root);
    // Set together with the two registrations below, since the destructor undoes them only when
    // this is true.
    m_registered = true;
    ChatCmdUtil::Instance()->SetVoiceResultCallback(this);
    ChatUIServiceUtil::Instance()->SetDelegate(this);

    // Tags count within their parent, so one number names different nodes: 101 is the left panel,
    // but {102, 101} is the private area and {103, 100, 101} the speak button. The first tag picks
    // the part of the window: 101 players, 102 messages, 103 input, 104 tips.
    m_leftPanel = ByTagsAs<engine::ui::Layout>(m_root, {101});
    m_playerList = ByTagsAs<engine::ui::ListView>(m_root, {101, 103});
    m_showPanel = ByTagsAs<engine::ui::Layout>(m_root, {102});
    m_messageList = ByTagsAs<engine::ui::ListView>(m_root, {102, 100});
    m_privateArea = ByTags(m_root, {102, 101});
    m_privateBar = ByTags(m_root, {102, 102});
    m_voiceBar = ByTags(m_root, {103, 100});
    m_emotPanel = ByTags(m_root, {103, 103});
    m_tipPanel = ByTags(m_root, {104});
    m_speakButton = ByTagsAs<engine::ui::Button>(m_root, {103, 100, 101});

    initTipPanel();
    initShowPanel();
    initInputPanel();
    OnClick(ByTags(m_root, {100}), [this](engine::Ref*) { removeFromParent(); });
    // Last: the first tab asks the store, whose answers need the other panels.
    initLeftPanel();
    ResourceUtil::PopImageSearchPath();
    return true;
}

// --- left panel: tabs and players ---------------------------------------------------------------------

engine::ui::Button* ChatUI::Tab(int tag) const { return ByTagsAs<engine::ui::Button>(m_root, {101, tag}); }

void ChatUI::initLeftPanel() {
    for (int tab : {CHANNEL_WORLD, CHANNEL_SCENE, CHANNEL_CONTACTS}) {
        OnClick(Tab(tab), [this, tab](engine::Ref*) { updateLeftPanelStatus(tab); });
    }
    if (m_playerList) {
        m_playerList->setBounceEnabled(true);
        m_playerList->setItemsMargin(5);
    }
    updateLeftPanelStatus(CHANNEL_WORLD);
}

// Switches the left side to a tab. Choosing another of world and scene empties the player list and
// asks for a new one; pressing the same tab again keeps the players, leaves a private conversation
// and loads the channel's messages afresh.
void ChatUI::updateLeftPanelStatus(int tab) {
    for (int t : {CHANNEL_WORLD, CHANNEL_SCENE, CHANNEL_CONTACTS}) {
        if (engine::ui::Button* button = Tab(t)) {
            button->setBrightStyle(engine::ui::Widget::BrightStyle::NORMAL);
        }
    }
    engine::ui::Button* contacts = Tab(CHANNEL_CONTACTS);
    if (contacts) {
        // The contacts tab is locked while it is chosen, so each switch first unlocks it.
        contacts->setTouchEnabled(true);
    }
    ChatUIServiceUtil* store = ChatUIServiceUtil::Instance();
    if (tab == CHANNEL_WORLD || tab == CHANNEL_SCENE) {
        const bool world = tab == CHANNEL_WORLD;
        if (m_channel != tab) {
            // Set before the list is cleared and asked for: playLeftPanelAction places the tabs by
            // it, and AddWorldMan and AddSceneMan drop players of another channel.
            m_channel = tab;
            clearLinkList();
            if (world) {
                store->reqInitWorldMan();
            } else {
                store->reqInitSceneMan();
            }
        }
        if (engine::ui::Button* button = Tab(tab)) {
            button->setBrightStyle(engine::ui::Widget::BrightStyle::HIGHLIGHT);
        }
        m_mayAsk = true;
        // Must be 0 before the request below, because AddChatContentWorld and AddChatContentScene
        // refuse messages while a partner is set.
        m_partner = 0;
        updateShowStatus(false, 0);
        // Emptied before the request, so that an answer given within the call is not wiped again.
        clearMessages();
        highlightLinkItem(0);
        if (world) {
            store->reqInitContentWorld();
        } else {
            store->reqInitContentScene();
        }
    } else if (tab == CHANNEL_CONTACTS) {
        // The message side stays as it is: an open private conversation goes on until a row is
        // clicked. With no partner, new world and scene messages are no longer added, since
        // m_channel matches neither.
        m_channel = CHANNEL_CONTACTS;
        if (contacts) {
            contacts->setBrightStyle(engine::ui::Widget::BrightStyle::HIGHLIGHT);
            contacts->setTouchEnabled(false);
        }
        clearLinkList();
        highlightLinkItem(0);
        if (m_players.Count() == 0) {
            store->reqInitLinkMan();
        }
    }
}

// Drops the players and their rows together. m_channel must already name the new tab, since the
// closing animation depends on it.
void ChatUI::clearLinkList() {
    m_players.RemoveAll();
    if (m_playerList) {
        m_playerList->removeAllItems();
    }
    // The tabs close up over the emptied list.
    playLeftPanelAction();
}

// The answer may come after the user has changed tabs; a list for a channel no longer shown is
// dropped, here and in the two methods below.
void ChatUI::AddWorldMan(CUtlVector<PlayerInfo> players) {
    if (m_channel == CHANNEL_WORLD) {
        addLinkListItems(players);
    }
}

void ChatUI::AddSceneMan(CUtlVector<PlayerInfo> players) {
    if (m_channel == CHANNEL_SCENE) {
        addLinkListItems(players);
    }
}

void ChatUI::AddLinkMan(CUtlVector<PlayerInfo> players) {
    if (m_channel == CHANNEL_CONTACTS) {
        addLinkListItems(players);
    }
}

// Each row goes in at the top, so players A, B, C appear as C, B, A, while m_players keeps the
// order of arrival. Players are recorded even without a list widget, because updateShowStatus
// looks up names there.
void ChatUI::addLinkListItems(const CUtlVector<PlayerInfo>& players) {
    const int before = m_players.Count();
    for (const PlayerInfo& player : players) {
        m_players.AddToTail(player);
        if (m_playerList) {
            if (engine::ui::Widget* item = createLinkListItem(player)) {
                m_playerList->insertCustomItem(item, 0);
            }
        }
    }
    // With three or more players already there the tabs are not moved again. That fits only while
    // three rows reach kPlayerListMaxHeight, so check it when changing the row height or the
    // limit.
    if (before <= 2) {
        playLeftPanelAction();
    }
}

engine::ui::Widget* ChatUI::createLinkListItem(const PlayerInfo& player) {
    engine::ui::Button* item = engine::ui::Button::create("chat/image/renwu1.png", "chat/image/renwu2.png");
    if (!item) {
        return nullptr;
    }
    // The tag carries the player's id: highlightLinkItem compares it and onClickLinkItem takes it
    // as the partner.
    item->setTag(player.playerId);
    item->addClickEventListener([this](engine::Ref* sender) { onClickLinkItem(sender); });
    if (engine::Sprite* head = AddSprite(
            item, player.gender != 0 ? "chat/image/head_boy.png" : "chat/image/head_girl.png", engine::Vec2(40, 30))) {
        head->setScale(0.9f);
        head->setFlippedX(true);
    }
    engine::Label* name = engine::Label::createWithSystemFont(player.name, "", 20);
    name->setTextColor(kBlack);
    name->setPosition(engine::Vec2(135, 30));
    item->addChild(name);
    return item;
}

// Lays the tabs out like an accordion, with the player list below the chosen tab and the tabs
// after it pushed down by the list's height. The world tab never moves, and the other positions
// are counted from its y.
void ChatUI::playLeftPanelAction() {
    engine::ui::Button* worldTab = Tab(CHANNEL_WORLD);
    engine::ui::Button* sceneTab = Tab(CHANNEL_SCENE);
    engine::ui::Button* contactsTab = Tab(CHANNEL_CONTACTS);
    if (!worldTab || !sceneTab || !contactsTab || !m_playerList) {
        return;
    }
    static int s_runs = 0;
    const float y = worldTab->getPositionY();
    // The list grows by one row height per player up to the limit and scrolls beyond it. The extra
    // 5 of space above it is left out when it is practically empty.
    const float h = std::min(kPlayerRowHeight * static_cast<float>(m_players.Count()), kPlayerListMaxHeight);
    const float p = h < 10 ? 0.0f : 5.0f;
    float listY = 0;
    float sceneY = 0;
    float contactsY = 0;
    // With the world chosen and no players, h and p are 0: the list sits at y - kTabGap, the scene
    // tab another kTabGap lower and the contacts tab one kTabStep below that. With contacts chosen
    // nothing follows the list, so both tabs keep their closed places.
    switch (m_channel) {
        case CHANNEL_SCENE:
            listY = y - kTabStep - kTabGap - p;
            sceneY = y - kTabStep;
            contactsY = listY - h - kTabGap;
            break;
        case CHANNEL_CONTACTS:
            listY = y - kTabStep - kTabStep - kTabGap - p;
            sceneY = y - kTabStep;
            contactsY = y - kTabStep - kTabStep;
            break;
        default:
            listY = y - kTabGap - p;
            sceneY = listY - h - kTabGap;
            contactsY = sceneY - kTabStep;
            break;
    }
    Msg("------------------%d-----------\n", ++s_runs);
    Msg("s_y : %d\n", static_cast<int>(sceneY));
    Msg("l_y : %d\n", static_cast<int>(contactsY));
    Msg("v_y : %d\n", static_cast<int>(listY));

    // Hidden while the tabs slide, so that it does not lie over them; the end of the scene tab's
    // move shows it again.
    m_playerList->setVisible(false);
    m_playerList->setContentSize(engine::Size(m_playerList->getContentSize().width, h));
    m_playerList->setPositionY(listY);
    engine::ui::ListView* list = m_playerList;
    // Stops a slide still under way together with its callback, which would otherwise show the
    // list in the middle of the new one.
    sceneTab->stopAllActions();
    contactsTab->stopAllActions();
    // The scene tab carries the callback in every channel; even when it is already in place the
    // move runs its time and the list appears.
    sceneTab->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kTabSeconds, engine::Vec2(sceneTab->getPositionX(), sceneY)),
         engine::CallFunc::create([list] { list->setVisible(true); })}));
    contactsTab->runAction(engine::MoveTo::create(kTabSeconds, engine::Vec2(contactsTab->getPositionX(), contactsY)));
}

void ChatUI::highlightLinkItem(int playerId) {
    if (!m_playerList) {
        return;
    }
    for (engine::ui::Widget* item : m_playerList->getItems()) {
        // Id 0 matches no row, so highlightLinkItem(0) clears the highlight from all of them.
        item->setHighlighted(playerId != 0 && item->getTag() == playerId);
    }
}

void ChatUI::onClickLinkItem(engine::Ref* sender) {
    auto* item = dynamic_cast<engine::Node*>(sender);
    if (!item) {
        return;
    }
    m_mayAsk = true;
    // Set before the request, because AddChatContentPrivate takes messages only for the current
    // partner. m_channel is left alone, so the row's tab stays chosen behind the conversation.
    m_partner = item->getTag();
    highlightLinkItem(m_partner);
    updateShowStatus(true, m_partner);
    clearMessages();
    ChatUIServiceUtil::Instance()->reqInitContentPrivate(m_partner);
}

// --- show panel: the private bar and the messages ------------------------------------------------------

void ChatUI::initShowPanel() {
    if (!m_messageList) {
        return;
    }
    m_messageList->setBounceEnabled(true);
    m_messageList->addEventListener(
        [this](engine::Ref*, engine::ui::ScrollView::EventType type) { onMessageListEvent(static_cast<int>(type)); });
}

// Asks for an older page when the user scrolls to the top. m_mayAsk lets one request out at a
// time: AddContents sets it again when an older page arrives, InformNoOldContent leaves it off
// when there are no more.
void ChatUI::onMessageListEvent(int eventType) {
    // Only the user's scrolling counts, not the moves of the window's own filling and resizing.
    if (m_fillingList) {
        return;
    }
    if (eventType != static_cast<int>(engine::ui::ScrollView::EventType::SCROLL_TO_TOP) || !m_mayAsk) {
        return;
    }
    // Lowered before the request, so that an answer within the call can raise it again. A list
    // shorter than kOlderPageMinItems asks for nothing.
    m_mayAsk = false;
    if (!m_messageList || static_cast<int>(m_messageList->getItems().size()) < kOlderPageMinItems) {
        return;
    }
    ChatUIServiceUtil* store = ChatUIServiceUtil::Instance();
    // The partner is tested first, since a private conversation can be open over any tab.
    if (m_partner != 0) {
        store->reqContentPrivate(m_partner);
    } else if (m_channel == CHANNEL_WORLD) {
        store->reqContentWorld();
    } else if (m_channel == CHANNEL_SCENE) {
        store->reqContentScene();
    }
}

void ChatUI::updateShowStatus(bool shown, int partner) {
    SetVisible(m_privateArea, shown);
    SetVisible(m_privateBar, shown);
    if (shown && m_privateBar) {
        // The name and gender come from the players now listed; a partner not among them leaves
        // the bar's former text and pictures.
        for (const PlayerInfo& player : m_players) {
            if (player.playerId != partner) {
                continue;
            }
            if (auto* name = dynamic_cast<engine::ui::Text*>(m_privateBar->getChildByTag(103))) {
                name->setString(player.name);
            }
            SetVisible(m_privateBar->getChildByTag(104), player.gender == 0);
            SetVisible(m_privateBar->getChildByTag(105), player.gender != 0);
            break;
        }
    }
    if (!m_messageList) {
        return;
    }
    // Resizing and jumping can raise scroll events, which must not count as the user asking for
    // older messages.
    FillingList filling(m_fillingList);
    if (shown && m_privateArea) {
        const engine::Size area = m_privateArea->getContentSize();
        m_messageList->setContentSize(area);
        m_messageList->setPositionY(area.height + 5);
    } else if (!shown && m_showPanel) {
        const engine::Size panel = m_showPanel->getContentSize();
        m_messageList->setContentSize(panel);
        m_messageList->setPositionY(panel.height);
    }
    m_messageList->jumpToBottom();
}

// The contents and their items go together: the horn of an item finds its audio in m_contents by
// seq.
void ChatUI::clearMessages() {
    m_contents.RemoveAll();
    FillingList filling(m_fillingList);
    if (m_messageList) {
        m_messageList->removeAllItems();
    }
}

void ChatUI::AddChatContentWorld(ContentList& list, bool isNew) {
    // Messages for a view that is not open return here before the read report, so the store hears
    // of reading only for new messages that were added to the open view.
    if (m_channel != CHANNEL_WORLD || m_partner != 0) {
        return;
    }
    AddContents(list, isNew);
    if (isNew) {
        ChatUIServiceUtil::Instance()->onReadContentWorld();
    }
}

void ChatUI::AddChatContentScene(ContentList& list, bool isNew) {
    if (m_channel != CHANNEL_SCENE || m_partner != 0) {
        return;
    }
    AddContents(list, isNew);
    if (isNew) {
        ChatUIServiceUtil::Instance()->onReadContentScene();
    }
}

void ChatUI::AddChatContentPrivate(int partner, ContentList& list, bool isNew) {
    // 0 stands for no partner; without the first test, a message for partner 0 would match a
    // window with no private conversation.
    if (partner == 0 || partner != m_partner) {
        return;
    }
    AddContents(list, isNew);
    if (isNew) {
        ChatUIServiceUtil::Instance()->onReadContentPrivate(partner);
    }
}

// New messages go to the end in order, and the view jumps to them. An older page goes in front of
// what is there.
void ChatUI::AddContents(ContentList& list, bool isNew) {
    if (!m_messageList) {
        return;
    }
    FillingList filling(m_fillingList);
    if (isNew) {
        for (const NiPointer<ChatContent>& content : list) {
            if (engine::ui::Widget* item = createChatItem(content)) {
                m_messageList->pushBackCustomItem(item);
            }
        }
        m_messageList->jumpToBottom();
        return;
    }
    m_mayAsk = true;
    // Runs backwards because each item is inserted at the top: for the page A, B first B goes in,
    // then A above it, which leaves A, B before the older items.
    for (int i = list.Count() - 1; i >= 0; --i) {
        if (engine::ui::Widget* item = createChatItem(list[i])) {
            m_messageList->insertCustomItem(item, 0);
        }
    }
}

void ChatUI::InformNoOldContent() { m_mayAsk = false; }

// --- message items ------------------------------------------------------------------------------------

engine::ui::Widget* ChatUI::createChatItem(const NiPointer<ChatContent>& content) {
    if (!content) {
        return nullptr;
    }
    // Keeps the message alive for playVoice. Older pages are added at the tail too, so this list
    // is not in display order and must be searched by seq.
    m_contents.AddToTail(content);
    const bool mine = content->sender == OwnId();
    // A private conversation names its partner in the bar above, and one's own messages need no
    // name.
    const bool showName = m_partner == 0 && !mine;
    // The "~" is the mark sendEmot writes. A text starting with it becomes a picture item, whose
    // horn stays hidden.
    if (!content->text.empty() && content->text[0] == '~') {
        return createEmotItem(*content, mine, showName);
    }
    return createRecordItem(*content, mine, showName);
}

// Builds the frame that both kinds of item share. Bubble and arrow are visible at once; heads,
// name and horn start hidden and are found by name and shown by the item that needs them.
engine::ui::Layout* ChatUI::setShowItemHead(bool mine) {
    engine::ui::Layout* frame = engine::ui::Layout::create();
    frame->setContentSize(engine::Size(kFrameWidth, kFrameHeight));

    engine::Scale9Sprite* bubble = engine::Scale9Sprite::create(mine ? "chat/image/ltk-1.png" : "chat/image/ltk.png",
                                                                engine::Rect(0, 0, 523, 70), engine::Rect(20, 20, 483, 30));
    if (bubble) {
        bubble->setName("bg");
        // One's own bubble hangs by its top right corner and grows to the left, the others by the
        // top left and grow to the right. Both grow downwards, which createRecordItem evens out
        // for tall texts.
        bubble->setAnchorPoint(mine ? engine::Vec2(1, 1) : engine::Vec2(0, 1));
        bubble->setPosition(mine ? engine::Vec2(531.5f, 75) : engine::Vec2(121, 75));
        frame->addChild(bubble);
    }
    AddSprite(frame, mine ? "chat/image/jt-1.png" : "chat/image/jiant.png",
              mine ? engine::Vec2(543, 45) : engine::Vec2(110, 45), "arrow");
    // Both heads are made at their places for either side; showNameAndHead later shows the one
    // that fits the gender.
    const struct {
        const char* name;
        const char* file;
        engine::Vec2 mine;
        engine::Vec2 other;
    } heads[] = {{"boy", "chat/image/head_boy.png", {597, 43}, {49, 43}},
                 {"girl", "chat/image/head_girl.png", {605, 42}, {41, 42}}};
    for (const auto& head : heads) {
        if (engine::Sprite* sprite = AddSprite(frame, head.file, mine ? head.mine : head.other, head.name)) {
            sprite->setVisible(false);
            sprite->setFlippedX(!mine);
        }
    }
    const engine::Vec2 namePlace = mine ? engine::Vec2(596, 11) : engine::Vec2(55, 11);
    if (engine::Sprite* nameBg = AddSprite(frame, "chat/image/mingzi.png", namePlace, "nameBg")) {
        nameBg->setVisible(false);
    }
    engine::Label* nameLbl = engine::Label::createWithSystemFont("", "", 15);
    nameLbl->setName("nameLbl");
    nameLbl->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    nameLbl->setTextColor(kBlack);
    nameLbl->setPosition(namePlace);
    nameLbl->setVisible(false);
    frame->addChild(nameLbl);

    if (engine::ui::Button* horn = engine::ui::Button::create("chat/image/yuyin.png")) {
        horn->setName("horn");
        horn->setPosition(mine ? engine::Vec2(46, 36) : engine::Vec2(610, 36));
        horn->setVisible(false);
        horn->addClickEventListener([this](engine::Ref* sender) { onClickRecord(sender); });
        frame->addChild(horn);
    }
    return frame;
}

void ChatUI::showNameAndHead(engine::ui::Layout* frame, const ChatContent& content, bool showName) {
    if (showName) {
        SetVisible(frame->getChildByName("nameBg"), true);
        if (auto* name = dynamic_cast<engine::Label*>(frame->getChildByName("nameLbl"))) {
            name->setString(content.name);
            name->setVisible(true);
        }
    }
    SetVisible(frame->getChildByName(content.gender != 0 ? "boy" : "girl"), true);
}

engine::ui::Widget* ChatUI::createEmotItem(const ChatContent& content, bool mine, bool showName) {
    engine::ui::Layout* frame = setShowItemHead(mine);
    // One digit after "~"; anything else shows no picture.
    const char digit = content.text.size() > 1 ? content.text[1] : '\0';
    auto* bubble = dynamic_cast<engine::Scale9Sprite*>(frame->getChildByName("bg"));
    // "~3" loads e3.png, and "~a" or a lone "~" leaves the bubble empty. Only the first digit is
    // read, so "~12" shows e1.png.
    if (bubble && digit >= '0' && digit <= '9') {
        char file[64];
        std::snprintf(file, sizeof(file), "chat/image/biaoqing/e%d.png", digit - '0');
        if (engine::Sprite* picture = engine::Sprite::create(file)) {
            const engine::Size size = picture->getContentSize();
            // Sized before the picture is placed, because the picture is centred on the bubble's
            // new size: a picture 60 wide gets a bubble 80 wide.
            bubble->setPreferredSize(engine::Size(size.width + 20, 70));
            picture->setPosition(engine::Vec2(bubble->getContentSize().width / 2, bubble->getContentSize().height / 2));
            picture->setName("emot");
            bubble->addChild(picture);
        } else {
            Warning("ChatUI: no picture %s\n", file);
        }
    }
    showNameAndHead(frame, content, showName);
    return frame;
}

// Builds a voice item: the text in a bubble that fits it, with the horn at the bubble's inner end.
// The label is measured first, and all the other sizes follow from it.
engine::ui::Widget* ChatUI::createRecordItem(const ChatContent& content, bool mine, bool showName) {
    engine::ui::Layout* frame = setShowItemHead(mine);
    engine::Label* label = engine::Label::createWithSystemFont(content.text, "", 20);
    label->setName("text");
    label->setTextColor(kBlack);
    // Only a text that is too wide gets a line width, so short ones keep a narrow bubble. Breaking
    // without spaces also wraps text that has none.
    if (label->getContentSize().width > kWrapWidth) {
        label->setMaxLineWidth(kWrapWidth);
        label->setLineBreakWithoutSpace(true);
    }
    const engine::Size text = label->getContentSize();
    // The least height of 64 gives a bubble of 70 and a frame of 80, the same as kFrameHeight, so
    // a single line needs no shift below.
    const float h = std::max(text.height, 64.0f);
    const engine::Size bubbleSize(text.width + 80, h + 6);
    frame->setContentSize(engine::Size(kFrameWidth, h + 16));
    auto* bubble = dynamic_cast<engine::Scale9Sprite*>(frame->getChildByName("bg"));
    if (bubble) {
        bubble->setPreferredSize(bubbleSize);
        // Of the 80 extra width, 70 is a strip for the horn, right of the text for others and left
        // of it for one's own. A text 200 wide makes a bubble of 280 and is centred at 105, or at
        // 175 when it is one's own.
        label->setPosition(
            engine::Vec2((bubbleSize.width - 70) / 2 + (mine ? 70 : 0), bubbleSize.height / 2));
        bubble->addChild(label);
    }
    if (auto* horn = dynamic_cast<engine::ui::Button*>(frame->getChildByName("horn"))) {
        const float bubbleX = bubble ? bubble->getPositionX() : 0;
        // The middle of that strip, in the frame's coordinates: with the 280 wide bubble 121 + 280
        // - 35 = 366 for others and 531.5 - 280 + 35 = 286.5 for one's own.
        horn->setPositionX(mine ? bubbleX - bubbleSize.width + 35 : bubbleX + bubbleSize.width - 35);
        horn->setScaleX(mine ? -1.0f : 1.0f);
        // The seq travels in the tag; onClickRecord hands it to playVoice.
        horn->setTag(content.seq);
        horn->setVisible(true);
    }
    showNameAndHead(frame, content, showName);

    // The list positions the wrapper, so the shift of the frame inside it survives.
    engine::ui::Layout* wrapper = engine::ui::Layout::create();
    wrapper->setContentSize(frame->getContentSize());
    // Lifts the frame by what it exceeds 80. A text 100 high makes a frame of 116 and a bubble of
    // 106, reaching from 75 down to -31; shifted by 36 it lies from 111 to 5, with 5 free at both
    // ends.
    frame->setPositionY(frame->getContentSize().height - kFrameHeight);
    wrapper->addChild(frame);
    return wrapper;
}

void ChatUI::onClickRecord(engine::Ref* sender) {
    if (auto* horn = dynamic_cast<engine::Node*>(sender)) {
        playVoice(horn->getTag());
    }
}

// Finds the message by seq, writes its audio to the one voice file and plays that. An unknown seq
// does nothing.
void ChatUI::playVoice(int seq) {
    const ChatContent* message = nullptr;
    for (const NiPointer<ChatContent>& content : m_contents) {
        if (content && content->seq == seq) {
            message = content;
            break;
        }
    }
    if (!message) {
        return;
    }
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + kVoiceFile;
    // All voices share this path, so the one still playing is stopped before its file is replaced.
    SoundConfigUtil::StopEffect(path);
    const bool written =
        engine::FileUtils::writeFileAtomically(path, message->audio.data(), message->audio.size());
    SoundConfigUtil::StopEffect(path);
    // Playing on after a failed write could sound the voice left in the file from before.
    if (!written) {
        Warning("ChatUI: the voice could not be written\n");
        return;
    }
    // Without audio the file is empty: the sound does not start and reports its end on the next pass.
    SoundConfigUtil::PlayEffect(path, nullptr);
}

// --- tips and input -----------------------------------------------------------------------------------

void ChatUI::initTipPanel() {
    SetVisible(m_tipPanel, false);
    engine::Node* animated = ByTags(m_root, {104, 101, 102});
    if (!animated) {
        return;
    }
    // The animation is the action whose tag equals the node's own. It is started once here and
    // loops while the panel is still hidden; updateTipStatus only shows and hides.
    if (auto* timeline = dynamic_cast<engine::ui::Timeline*>(animated->getActionByTag(animated->getTag()))) {
        timeline->gotoFrameAndPlay(0, true);
    }
}

// 0 hides the panel, 1 shows child 101 for a finger on the speak button, 2 shows child 100 for a
// finger that has slid off it.
void ChatUI::updateTipStatus(int tip) {
    if (!m_tipPanel) {
        return;
    }
    m_tipPanel->setVisible(tip != 0);
    if (tip == 0) {
        return;
    }
    SetVisible(m_tipPanel->getChildByTag(101), tip == 1);
    SetVisible(m_tipPanel->getChildByTag(100), tip == 2);
}

void ChatUI::initInputPanel() {
    SetVisible(m_emotPanel, false);
    if (m_speakButton) {
        m_speakButton->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { onTouchSpeak(sender, type); });
    }
    OnClick(ByTags(m_root, {103, 100, 102}), [this](engine::Ref*) { updateInputStatus(true); });
    OnClick(ByTags(m_root, {103, 103, 104}), [this](engine::Ref*) { updateInputStatus(false); });
    // The emoticon buttons carry the tags 0 to kEmoticonCount - 1, and sendEmot sends the tag as
    // the picture's number. Tags above 9 do not fit the one digit that createEmotItem reads.
    for (int tag = 0; tag < kEmoticonCount; ++tag) {
        OnClick(ByTags(m_root, {103, 103, tag}), [this](engine::Ref* sender) { sendEmot(sender); });
    }
}

// The emoticon panel and the voice bar take turns; exactly one of them is visible after this.
void ChatUI::updateInputStatus(bool emoticons) {
    SetVisible(m_emotPanel, emoticons);
    SetVisible(m_voiceBar, !emoticons);
}

// Hold to speak: the touch starts the recording, ending it stops and sends, cancelling stops and
// discards.
void ChatUI::onTouchSpeak(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    switch (type) {
        case engine::ui::Widget::TouchEventType::BEGAN:
            VoiceUtil::StartListening();
            updateTipStatus(1);
            break;
        case engine::ui::Widget::TouchEventType::MOVED:
            updateTipStatus(m_speakButton && m_speakButton->hitTest(m_speakButton->getTouchMovePosition()) ? 1 : 2);
            break;
        case engine::ui::Widget::TouchEventType::ENDED:
            // Set before StopListening, since the result may come within that call and
            // OnVoiceResult reads the flag.
            m_send = true;
            VoiceUtil::StopListening();
            updateTipStatus(0);
            break;
        case engine::ui::Widget::TouchEventType::CANCELED:
            m_send = false;
            VoiceUtil::StopListening();
            updateTipStatus(0);
            break;
    }
}

// Reached from VoiceUtil through ChatCmdUtil, which has already set the length to 0 for unusable
// audio. A cancelled recording still arrives here and is dropped by m_send.
void ChatUI::OnVoiceResult(const std::string& text, const char* data, int length) {
    if (m_send) {
        sendContent(text, data, length);
    }
}

void ChatUI::sendEmot(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) {
        return;
    }
    // Holds "~", any int with its sign and the end mark, 13 characters at most.
    char text[16];
    std::snprintf(text, sizeof(text), "~%d", button->getTag());
    sendContent(text, nullptr, 0);
}

// An open private conversation wins over the tab, so a partner picked from the world list is
// written to privately. On the contacts tab with no partner chosen nothing is sent. The private
// branch adds its own copy to the store because ChatCmdUtil drops the server's echo of it.
void ChatUI::sendContent(const std::string& text, const char* data, int length) {
    ChatCmdUtil* chat = ChatCmdUtil::Instance();
    if (m_partner != 0) {
        chat->SendVoicePrivate(m_partner, text, data, length);
        // One's own private message shows at once; the world's and the scene's come back from the server.
        ChatUIServiceUtil::Instance()->OnVoicePrivate(m_partner, text, data, length, true);
    } else if (m_channel == CHANNEL_WORLD) {
        chat->SendVoiceWorld(text, data, length);
    } else if (m_channel == CHANNEL_SCENE) {
        chat->SendVoiceScene(text, data, length);
    }
}

/*
 * Builds the card from its layout, fills in what the local player already knows and asks the
 * server for the rest. Two look-ups leave init: one brings the nickname, the other the site id,
 * which OnSiteIdMap turns into an HTTP request whose answer gives school and class. Replies can
 * come at any later time, so Withdraw has to cancel them before the window goes. In the tab part,
 * m_tab and the number stored in each node's user data together decide what a click means.
 */
#include "stage/ui/PlayerInfoUI.h"

#include <cstdint>
#include <new>

#include "base/Spew.h"
#include "engine/base/Director.h"
#include "engine/event/Event.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "game/Game.h"
#include "player/Actor.h"
#include "stage/AvatarBigShow.h"
#include "stage/Player.h"
#include "stage/ui/SchoolRecord.h"
#include "util/AppSettings.h"
#include "util/ItemIcon.h"
#include "util/ResourceUtil.h"
#include "vesk/Vesk.h"

namespace {

constexpr const char* kFolder = "player_info";
constexpr const char* kLayout = "PlayerInfoUI.csb";
constexpr const char* kUserInfoPath = "/GameGroupInterface/FindUserInfoByID.ashx?userid=";
constexpr const char* kTitlePictures = "player_info/title/";

// The number itself is kept in the pointer field, so it must never be dereferenced or freed. Going
// through intptr_t keeps the conversion valid where pointers are wider than int.
void* NumberData(int number) { return reinterpret_cast<void*>(static_cast<intptr_t>(number)); }
int DataNumber(const engine::Node* node) { return static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData())); }

Player* LocalPlayer() {
    Actor* actor = Game::Instance()->GetPlayer();
    return actor ? actor->GetPlayer() : nullptr;
}

void SetText(engine::Node* node, const std::string& text) {
    // The cast gives null for a missing node as well as for one of another type, so a layout
    // without that text is simply skipped.
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) {
        label->setString(text);
    }
}

}  // namespace

void PlayerInfoReqSiteId::OnSiteIdMap(CUtlMap<int, std::string, unsigned short>& sites) {
    if (m_window) {
        m_window->OnSiteIdMap(sites);
    }
}

void PlayerInfoReqSiteId::RemoveCallBack() { CommonCmdUtil::Instance()->RemoveCallback(this); }

PlayerInfoUI* PlayerInfoUI::createUI() {
    auto* window = new (std::nothrow) PlayerInfoUI();
    return PlaceOnRunningScene(window) ? window : nullptr;
}

// m_root stays null until init has succeeded; until then Find answers null and the handlers that
// write texts do nothing.
PlayerInfoUI::PlayerInfoUI() : m_reqSiteId(nullptr), m_root(nullptr), m_bigShow(nullptr), m_tab(0) {}

// A window that goes with its scene hears no late reply either.
PlayerInfoUI::~PlayerInfoUI() {
    Withdraw();
    // Only after Withdraw, which still uses the receiver to take it off the look-up service.
    delete m_reqSiteId;
}

// Runs twice for a window closed by its button, once in onClickClose and once in the destructor,
// so each step here must bear being repeated.
void PlayerInfoUI::Withdraw() {
    if (m_reqSiteId) {
        m_reqSiteId->RemoveCallBack();
    }
    CommonCmdUtil::Instance()->RemoveCallback(this);
    HttpRequestUtil::Instance()->RemoveCallback(this);
}

engine::Node* PlayerInfoUI::Find(const std::string& name) const {
    return m_root ? m_root->findChildByName(name) : nullptr;
}

bool PlayerInfoUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    // Has to be popped on both ways out below, or the folder would stay on the search path after
    // the window is built.
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* root = engine::ui::LayoutLoader::createNode(kLayout);
    if (!root) {
        ResourceUtil::PopImageSearchPath();
        Warning("PlayerInfoUI: no layout %s/%s\n", kFolder, kLayout);
        return false;
    }
    addChild(root);

    if (auto* close = dynamic_cast<engine::ui::Button*>(root->findChildByName("Button_Close"))) {
        close->setPressedActionEnabled(true);
        close->addClickEventListener([this](engine::Ref* sender) { onClickClose(sender); });
    }

    Player* player = LocalPlayer();
    // Without a player or avatar the body is 0, which equals neither constant, so both pictures
    // are hidden. Any other body does the same.
    const int body = player && player->GetAvatar() ? player->GetAvatar()->GetBodyItemId() : 0;
    if (engine::Node* male = root->findChildByName("Image_Male")) {
        male->setVisible(body == kMaleBody);
    }
    if (engine::Node* female = root->findChildByName("Image_Female")) {
        female->setVisible(body == kFemaleBody);
    }
    // Blank until OnPlayerInfoMap brings the name, so the layout's own text does not show
    // meanwhile.
    SetText(root->findChildByName("Text_Nick"), "");

    if (player) {
        CUtlVector<int> ids;
        ids.AddToTail(player->GetId());
        CommonCmdUtil::Instance()->SendLookupPlayerInfo(ids, this);
        // Owned by the window and deleted in its destructor. Without a player it stays null, which
        // Withdraw allows for.
        m_reqSiteId = new PlayerInfoReqSiteId(this);
        CommonCmdUtil::Instance()->SendLookupSiteId(ids, m_reqSiteId);
    }

    // Read once: the card does not follow later changes.
    if (Actor* actor = Game::Instance()->GetPlayer()) {
        SetText(root->findChildByName("Text_Gold"), std::to_string(actor->GetGold()));
        SetText(root->findChildByName("Text_Love"), std::to_string(actor->GetLove()));
        SetText(root->findChildByName("Text_TYB"), std::to_string(actor->GetTyb()));
    }

    // Set last, which is why the lines above search from the local root: Find would still answer
    // null there.
    m_root = root;
    ResourceUtil::PopImageSearchPath();
    Msg("complete\n");
    return true;
}

void PlayerInfoUI::onClickClose(engine::Ref*) {
    // Must precede the removal, which may destroy the window; no member may be touched after
    // removeFromParent.
    Withdraw();
    removeFromParent();
}

void PlayerInfoUI::OnPlayerInfoMap(CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short>& players) {
    // Fetched anew, since the player may be gone by the time the reply arrives. The id then picks
    // the player's own entry from the map.
    Player* player = LocalPlayer();
    if (!player || !m_root) {
        return;
    }
    const auto i = players.Find(player->GetId());
    if (players.IsValidIndex(i)) {
        SetText(Find("Text_Nick"), players.Element(i).name);
    }
}

void PlayerInfoUI::OnSiteIdMap(CUtlMap<int, std::string, unsigned short>& sites) {
    Player* player = LocalPlayer();
    if (!player) {
        return;
    }
    const auto i = sites.Find(player->GetId());
    // Without an entry the chain ends here: no request goes out, and school and class keep the
    // text they had.
    if (!sites.IsValidIndex(i)) {
        return;
    }
    // The site id comes from the server: a value of the query, never a part of the URL's structure.
    HttpRequestUtil::Instance()->Req(AppSettings::Get(AppSettings::kInterfaceServiceRoot) + kUserInfoPath +
                                         Vesk::UrlEncodeComponent(sites.Element(i)),
                                     this);
}

void PlayerInfoUI::OnGotData(const std::vector<char>* body) {
    // A null body becomes an empty string, so the record reader judges it like any other answer.
    const std::string text = body ? std::string(body->begin(), body->end()) : std::string();
    // The record names the child's school: its size only.
    Msg("PlayerInfoUI: school record of %zu bytes\n", text.size());
    SchoolRecord record;
    if (!m_root || !ReadSchoolRecord(text, record)) {
        return;
    }
    SetText(Find("Text_School"), record.school);
    SetText(Find("Text_Class"), record.gradeClass);
}

// A failed request changes nothing: the card stays open with its school and class texts as they
// were.
void PlayerInfoUI::OnHttpRequestError(int) {}

// ---- the tab bar ----

void PlayerInfoUI::SelectTagButton(int tab) {
    for (int i = 0; i < kTabCount; ++i) {
        if (auto* button = dynamic_cast<engine::ui::Button*>(Find("btn" + std::to_string(i)))) {
            // The chosen button goes dark and takes no touches, so the open tab cannot be clicked
            // again; the others are restored in the same pass.
            button->setBright(i != tab);
            button->setTouchEnabled(i != tab);
        }
    }
}

void PlayerInfoUI::OnClickTag(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) {
        return;
    }
    // Stored before the content changes, because OnClickItem reads m_tab to tell a title index
    // from an item id.
    m_tab = DataNumber(node);
    SelectTagButton(m_tab);
    SetContent(m_tab);
}

// Tab 1 shows the title panel, the others the grid. Tab 1 does not touch the cells, so they keep
// their last items while hidden.
void PlayerInfoUI::SetContent(int tab) {
    if (engine::Node* grid = Find("panelGrid")) {
        grid->setVisible(tab != 1);
    }
    if (engine::Node* titles = Find("panelTitle")) {
        titles->setVisible(tab == 1);
    }
    switch (tab) {
        case 0:
            SetAvatarContent();
            break;
        case 2:
            SetMedalContent();
            break;
        case 3:
            SetPrizeContent();
            break;
        default:
            break;
    }
}

void PlayerInfoUI::SetAvatarContent() {
    CUtlVector<item_t> items;
    items.AddToTail(item_t{kMaleBody, 0});
    items.AddToTail(item_t{kFemaleBody, 0});
    SetGridContent(items);
}

// The counts are read when the tab is opened; items gained later show after the next switch.
void PlayerInfoUI::SetMedalContent() {
    CUtlVector<item_t> items;
    items.AddToTail(item_t{kMedalItem, GetNumByIid(kMedalItem)});
    items.AddToTail(item_t{kPrizeItem, GetNumByIid(kPrizeItem)});
    SetGridContent(items);
}

void PlayerInfoUI::SetPrizeContent() {
    CUtlVector<item_t> items;
    items.AddToTail(item_t{kPrizeItem, GetNumByIid(kPrizeItem)});
    items.AddToTail(item_t{kMedalItem, GetNumByIid(kMedalItem)});
    SetGridContent(items);
}

void PlayerInfoUI::SetGridContent(const CUtlVector<item_t>& items) {
    // Clears old icons and gives each cell its index back. With two items, item0 and item1 then
    // carry item ids while item2 to item15 keep 2 to 15. Items beyond the sixteenth are not shown.
    RemoveAllGrid();
    for (int i = 0; i < items.Count() && i < kGridCells; ++i) {
        engine::Node* cell = Find("item" + std::to_string(i));
        if (!cell) {
            continue;
        }
        // Set before the icon is made, so the cell answers clicks with its item id even if no icon
        // could be created.
        cell->setUserData(NumberData(items[i].itemId));
        if (ItemIcon* icon = ItemIcon::create(items[i].itemId, items[i].count)) {
            const engine::Size size = cell->getContentSize();
            icon->setPosition(size.width / 2, size.height / 2);
            cell->addChild(icon);
        }
    }
}

void PlayerInfoUI::RemoveAllGrid() {
    for (int i = 0; i < kGridCells; ++i) {
        if (engine::Node* cell = Find("item" + std::to_string(i))) {
            cell->removeAllChildrenWithCleanup(true);
            // An index is always below kGridCells and the item ids used here lie far above it;
            // OnClickItem tells empty cells from filled ones by that.
            cell->setUserData(NumberData(i));
        }
    }
}

// Has to run before the grid is filled, since it writes the plain index into each cell and would
// overwrite item ids. Running it twice would register a second set of listeners, and a click would
// then be handled twice.
void PlayerInfoUI::AddItemListner() {
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Only a shown node: the grid's cells and the title nodes lie over each other, one panel hidden.
    auto inside = [](engine::Touch* touch, engine::Event* event) {
        engine::Node* target = event ? event->getCurrentTarget() : nullptr;
        if (!target || !touch) {
            return false;
        }
        for (engine::Node* node = target; node; node = node->getParent()) {
            if (!node->isVisible()) {
                return false;
            }
        }
        // In the node's own space its area starts at 0,0, so the test holds wherever the node lies
        // on the screen.
        const engine::Vec2 local = target->convertToNodeSpace(touch->getLocation());
        const engine::Size size = target->getContentSize();
        return engine::Rect(0, 0, size.width, size.height).containsPoint(local);
    };
    listener->onTouchBegan = inside;
    listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    listener->onTouchEnded = [this, inside](engine::Touch* touch, engine::Event* event) {
        // Tested again at the end of the touch: a finger that slid off the node, or a panel hidden
        // meanwhile, makes no click. The value is read only now, so it is the one the cell
        // currently holds.
        if (inside(touch, event)) {
            OnClickItem(DataNumber(event->getCurrentTarget()));
        }
    };

    std::vector<engine::Node*> targets;
    for (int i = 0; i < kGridCells; ++i) {
        if (engine::Node* cell = Find("item" + std::to_string(i))) {
            cell->setUserData(NumberData(i));
            targets.push_back(cell);
        }
    }
    engine::Node* titles = Find("panelTitle");
    for (int i = 0; i < kTitleNodes && titles; ++i) {
        if (engine::Node* title = titles->findChildByName("title" + std::to_string(i))) {
            title->setUserData(NumberData(i));
            targets.push_back(title);
        }
    }
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    for (engine::Node* target : targets) {
        // One clone for each target; the handlers can be shared because they take the node from
        // the event.
        dispatcher->addEventListenerWithSceneGraphPriority(listener->clone(), target);
    }
}

void PlayerInfoUI::OnClickItem(int value) {
    if (m_tab == 1) {
        // Title nodes carry 0 to 6, which become ids 72 to 78: the node title3 gives 75.
        ChangeTitle(value + kTitleBase);
        return;
    }
    // Cells without an item carry their own index.
    if (m_tab == 0 && value >= kGridCells) {
        if (Actor* actor = Game::Instance()->GetPlayer()) {
            actor->GetPackageManager().SendChangePhoneBodyIid(value);
        }
        if (m_bigShow) {
            m_bigShow->Refresh(value);
        }
    }
}

void PlayerInfoUI::ChangeTitle(int titleId) {
    engine::Node* title = Find("title");
    if (!title) {
        return;
    }
    // Emptied before the file is looked for, so an id without a picture leaves the title blank
    // instead of keeping the old one. Id 75 looks for "player_info/title/75.png".
    title->removeAllChildrenWithCleanup(true);
    const std::string path = kTitlePictures + std::to_string(titleId) + ".png";
    if (!engine::FileUtils::getInstance()->isFileExist(path)) {
        return;
    }
    if (engine::Sprite* sprite = engine::Sprite::create(path)) {
        const engine::Size size = title->getContentSize();
        sprite->setPosition(size.width / 2, size.height / 2);
        title->addChild(sprite);
    }
}

int PlayerInfoUI::GetNumByIid(int itemId) {
    Actor* actor = Game::Instance()->GetPlayer();
    // Without an actor the answer is 0, which callers cannot tell from an item the player does not
    // have.
    return actor ? static_cast<int>(actor->GetPackageManager().GetItemNum(itemId)) : 0;
}

void PlayerInfoUI::OnClickToHome(engine::Ref*) { Msg("Enter Home !\n"); }

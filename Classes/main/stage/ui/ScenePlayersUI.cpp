/*
 * Lists the players of the current stage in a modal window. init loads the layout, copies the
 * stage's players into m_players and sends one look-up for all their ids. The list stays empty
 * until the reply reaches OnPlayerInfoMap, which completes the records by id and has setContent
 * build a row for each. The window is a callback of CommonCmdUtil meanwhile, and takes itself off
 * on closing and on destruction.
 */
#include "stage/ui/ScenePlayersUI.h"

#include <new>

#include "base/Spew.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "game/Game.h"
#include "player/Actor.h"
#include "stage/BasicStage.h"

namespace {

constexpr const char* kLayout = "scene_players/ScenePlayersUI.csb";
constexpr const char* kRowLayout = "scene_players/ScenePlayersItem.csb";

// The root must not be null; a name that is not found is skipped.
void Show(engine::Node* root, const char* name, bool visible) {
    if (engine::Node* node = root->findChildByName(name)) {
        node->setVisible(visible);
    }
}

}  // namespace

ScenePlayersUI* ScenePlayersUI::createUI() {
    auto* window = new (std::nothrow) ScenePlayersUI();
    return PlaceOnRunningScene(window) ? window : nullptr;
}

ScenePlayersUI::ScenePlayersUI() : m_listView(nullptr) {}

// Covers a window that goes with its scene, without onClickClose.
ScenePlayersUI::~ScenePlayersUI() { CommonCmdUtil::Instance()->RemoveCallback(this); }

bool ScenePlayersUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    engine::Node* root = engine::ui::LayoutLoader::createNode(kLayout);
    if (!root) {
        Warning("ScenePlayersUI: no layout %s\n", kLayout);
        return false;
    }
    addChild(root);
    if (auto* close = dynamic_cast<engine::ui::Button*>(root->findChildByName("btnClose"))) {
        close->addClickEventListener([this](engine::Ref* sender) { onClickClose(sender); });
    }
    m_listView = dynamic_cast<engine::ui::ListView*>(root->findChildByName("listView"));
    // Without a list the window still opens, and setContent then does nothing.
    if (m_listView) {
        m_listView->setClippingEnabled(true);
        m_listView->setBackGroundColorOpacity(0);
        m_listView->setBounceEnabled(true);
    }

    // A snapshot: who comes or goes later is not shown.
    Actor* actor = Game::Instance()->GetPlayer();
    // With no player or no stage, no ids are gathered, no look-up is sent and the window stays
    // empty.
    BasicStage* stage = actor ? actor->GetStage() : nullptr;
    CUtlVector<int> ids;
    if (stage) {
        for (const NiPointer<Player>& player : stage->GetPlayerManager().GetPlayers()) {
            ids.AddToTail(player->GetId());
            player_t record;
            // The NiPointer keeps the Player alive for the rows, even after that player has left
            // the stage.
            record.player = player;
            m_players.AddToTail(record);
        }
    }
    if (ids.Count() > 0) {
        CommonCmdUtil::Instance()->SendLookupPlayerInfo(ids, this);
    }
    return true;
}

void ScenePlayersUI::onClickClose(engine::Ref*) {
    CommonCmdUtil::Instance()->RemoveCallback(this);
    removeFromParentAndCleanup(true);
}

void ScenePlayersUI::OnPlayerInfoMap(CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short>& players) {
    for (player_t& record : m_players) {
        const auto i = players.Find(record.player->GetId());
        if (!players.IsValidIndex(i)) {
            // A player the reply does not name keeps the defaults, and so gets a row with an empty
            // name and no badges.
            continue;
        }
        const CommonCmdUtil::PlayerInfo& info = players.Element(i);
        record.name = info.name;
        record.vipKind = info.vipKind;
        record.second = info.second;
        record.gender = info.gender;
    }
    setContent();
}

void ScenePlayersUI::setContent() {
    if (!m_listView) {
        return;
    }
    // Rows are appended to what the list already holds, so this counts on running once per window.
    for (const player_t& record : m_players) {
        if (engine::ui::Layout* row = createPanel(record)) {
            m_listView->pushBackCustomItem(row);
        }
    }
}

engine::ui::Layout* ScenePlayersUI::createPanel(const player_t& record) {
    engine::ui::Layout* row = engine::ui::Layout::create();
    row->setContentSize(engine::Size(kRowWidth, kRowHeight));
    engine::Node* item = engine::ui::LayoutLoader::createNode(kRowLayout);
    if (!item) {
        Warning("ScenePlayersUI: no layout %s\n", kRowLayout);
        // The sized but empty row keeps this player's place in the list.
        return row;
    }
    row->addChild(item);
    const int gender = record.player->GetGender();
    // 1 shows the boy and 0 the girl; any other number hides both.
    Show(item, "imgBoy", gender == 1);
    Show(item, "imgGirl", gender == 0);
    if (auto* name = dynamic_cast<engine::ui::Text*>(item->findChildByName("txtName"))) {
        name->setString(record.name);
    }
    // Kind 2 shows the first pair of badges and kind 3 the second; for other kinds all four are
    // hidden.
    Show(item, "imgLeftVip1", record.vipKind == 2);
    Show(item, "imgRightVip1", record.vipKind == 2);
    Show(item, "imgLeftVip2", record.vipKind == 3);
    Show(item, "imgRightVip2", record.vipKind == 3);
    return row;
}

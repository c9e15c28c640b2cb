/*
 * Shows a rank list popup built from layout files and fills in its names as they become known.
 * UpdateList stores the items and builds their rows in the same order, UpdateSid gives items their
 * site ids, and UpdateName uses those ids to replace names. They have to run in that order, as
 * each builds on what the one before left in m_items. Closing removes the popup and tells the
 * delegate once.
 */
#include "zldbp/Rank.h"

#include <new>

#include "base/Spew.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "game/ReleaseAfterPass.h"
#include "util/AnimUtil.h"
#include "util/ResourceUtil.h"

namespace zldbp {

namespace {

// Does nothing for a null parent, or when the child is missing or is no Text, so callers pass
// m_root and rows unchecked.
void SetText(engine::Node* parent, const char* name, const std::string& text) {
    if (auto* widget = parent ? dynamic_cast<engine::ui::Text*>(parent->getChildByName(name)) : nullptr) {
        widget->setString(text);
    }
}

}  // namespace

// The result is autoreleased: the caller must add it to a parent or retain it to keep it.
Rank* Rank::create(IDelegate* delegate) {
    Rank* rank = new (std::nothrow) Rank(delegate);
    if (!rank || !rank->init()) {
        delete rank;
        Warning("Rank: the popup could not be made\n");
        return nullptr;
    }
    rank->autorelease();
    return rank;
}

bool Rank::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("zjili_paihang.csb");
    ResourceUtil::PopImageSearchPath();
    if (m_root) {
        addChild(m_root);
    } else {
        Warning("Rank: zjili_paihang.csb is missing\n");
    }
    // Still a success without the layout: m_root stays null, and the methods that use it allow for
    // that.
    return true;
}

void Rank::onEnter() {
    SwallowTouchLayerColor::onEnter();
    // A node can enter a scene more than once; the flag keeps the listener and the animation to
    // the first time.
    if (m_entered || !m_root) {
        return;
    }
    m_entered = true;
    if (auto* close = dynamic_cast<engine::ui::Widget*>(m_root->getChildByName("Button_1"))) {
        close->addClickEventListener([this](engine::Ref* button) { onClick(button); });
    }
    AnimUtil::PlayNodeAnim(m_root->getChildByName("FileNode_2"));
}

void Rank::onClick(engine::Ref*) {
    if (m_closed) {
        return;
    }
    m_closed = true;
    // The popup goes with its parent's reference: it stays alive to the end of the pass.
    HoldUntilPassEnd(this);
    removeFromParent();
    if (IDelegate* delegate = m_delegate) {
        m_delegate = nullptr;
        delegate->OnRankUIClosed();
    }
}

void Rank::SetTitle(const std::string& title) { SetText(m_root, "Text_6", title); }

void Rank::SetMyRank(int rank) { SetText(m_root, "Text_1", rank <= 0 ? kNotRanked : std::to_string(rank)); }

void Rank::UpdateList(const std::vector<item_t>& items) {
    m_items = items;
    auto* list = m_root ? dynamic_cast<engine::ui::ListView*>(m_root->getChildByName("ListView_1")) : nullptr;
    if (!list) {
        return;
    }
    list->setClippingEnabled(true);
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        const int place = static_cast<int>(i) + 1;
        ResourceUtil::PuseImageSearchPath(kFolder);
        engine::Node* row = engine::ui::LayoutLoader::createNode("paihang.csb");
        ResourceUtil::PopImageSearchPath();
        if (!row) {
            continue;
        }
        // UpdateName finds the row inside its wrapping item by this tag.
        row->setTag(kRowTag);
        SetText(row, "Text_1", m_items[i].name);
        SetText(row, "Text_2", std::to_string(m_items[i].score));
        // Index 2 is place 3 and shows the node "medal_3"; index 3 is place 4 and gets the text
        // "4".
        if (place > 3) {
            SetText(row, "Text_3", std::to_string(place));
        } else if (engine::Node* medal = row->getChildByName("medal_" + std::to_string(place))) {
            medal->setVisible(true);
        }
        engine::ui::Layout* item = engine::ui::Layout::create();
        item->setContentSize(engine::Size(539, 65));
        row->setPosition(engine::Vec2(269.5f, 1));
        item->addChild(row);
        list->pushBackCustomItem(item);
    }
}

void Rank::UpdateSid(const CUtlMap<int, std::string, unsigned short>& sites) {
    for (item_t& item : m_items) {
        const unsigned short at = sites.Find(item.userId);
        if (sites.IsValidIndex(at)) {
            item.siteId = sites[at];
        }
    }
}

// Joins by site id: user 12, mapped to "s9" by UpdateSid, takes the name stored under "s9". Items
// without a site id or a match keep their name, so names may arrive in parts.
void Rank::UpdateName(const std::map<std::string, std::string>& names) {
    for (item_t& item : m_items) {
        if (item.siteId.empty()) {
            continue;
        }
        const auto at = names.find(item.siteId);
        if (at != names.end()) {
            item.name = at->second;
        }
    }
    UpdateName();
}

// Rewrites only the name texts; the rows stay, so scores and places are untouched.
void Rank::UpdateName() {
    auto* list = m_root ? dynamic_cast<engine::ui::ListView*>(m_root->getChildByName("ListView_1")) : nullptr;
    if (!list) {
        return;
    }
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        engine::ui::Widget* entry = list->getItem(static_cast<ssize_t>(i));
        engine::Node* row = entry ? entry->getChildByTag(kRowTag) : nullptr;
        SetText(row, "Text_1", m_items[i].name);
    }
}

}  // namespace zldbp

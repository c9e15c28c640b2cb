/*
 * Shows the story pages and a strip of thumbnails built from the entry's "list", and keeps the two
 * in step by index. onEnter fills both once; after that a swipe or a tapped thumbnail turns the
 * page view, and its event leads to UpdateTurn, which plays the take and marks the thumbnail. The
 * owner can also call UpdateTurn itself, as when the takes arrive after the pages. Once the owner
 * has gone, Entry gives null and no page is played or marked.
 */
#include "tolvane/reading/WorksWindow.h"

#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/PageView.h"
#include "engine/ui/widgets/Widget.h"
#include "tolvane/reading/ActivityFiles.h"
#include "tolvane/reading/LayoutParts.h"
#include "util/IconNode.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"

namespace tolvane {
namespace reading {

namespace {

const char* const kFolder = "tolvane/reading/works";

using parts::Find;

}  // namespace

bool WorksWindow::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    // A layout that does not load does not fail init: m_root stays null and onEnter leaves early.
    m_root = parts::Load(kFolder, "huiben_zuopin.csb");
    if (m_root) {
        addChild(m_root);
    }
    // Made here and not in onEnter, which may return early, because onExit uses it without a
    // check.
    m_wrapper = new ListViewWrapper();
    return true;
}

void WorksWindow::onEnter() {
    SwallowTouchLayerColor::onEnter();
    const boost::property_tree::ptree* entry = Entry();
    // onEnter runs again whenever the window re-enters a running scene; a second fill would append
    // every thumbnail to the strip again.
    if (m_entered || !m_root || !entry) {
        return;
    }
    m_entered = true;
    if (auto* back = Find<engine::ui::Widget>(m_root, "btnBack")) {
        back->addClickEventListener([this](engine::Ref*) { OnClickBack(); });
    }
    if (auto* share = Find<engine::ui::Widget>(m_root, "btnShare")) {
        share->addClickEventListener([this](engine::Ref*) { OnClickShare(); });
    }
    auto* pages = Find<engine::ui::PageView>(m_root, "container");
    auto* strip = Find<engine::ui::ListView>(m_root, "listview");
    if (!pages || !strip) {
        return;
    }
    // The layout's own pages are cleared so that page 0 is the first list entry.
    pages->removeAllPages();
    pages->setCustomScrollThreshold(50);
    pages->setUsingCustomScrollThreshold(true);
    // The event's own type is dropped and 0 passed, the one value PageViewEvent acts on.
    pages->addEventListener([this](engine::Ref*, engine::ui::PageView::EventType) { PageViewEvent(0); });
    strip->setScrollBarEnabled(false);
    const ActivityFiles files(entry, PakPath());
    auto list = entry->find("list");
    int i = 0;
    if (list != entry->not_found()) {
        for (const auto& item : list->second) {
            pages->addPage(parts::PicturePage(pages->getContentSize(),
                                              files.File(ActivityFiles::Text(item.second, "img", "works"))));
            // CreateItem returns its holder even when the item's layout is missing, so the strip
            // gets a slot per page and the indexes stay aligned. The cast below holds because that
            // holder is a Layout.
            if (engine::Node* thumbnail =
                    CreateItem(files.File(ActivityFiles::Text(item.second, "thumbnail", "works")), i)) {
                strip->pushBackCustomItem(static_cast<engine::ui::Widget*>(thumbnail));
            }
            ++i;
        }
    }
    m_wrapper->SetListView(strip);
}

engine::Node* WorksWindow::CreateItem(const std::string& thumbnail, int index) {
    engine::ui::Layout* holder = engine::ui::Layout::create();
    // The slot keeps this size while UpdateTurn scales the item centred in it, so a larger current
    // thumbnail does not shift its neighbours.
    holder->setContentSize(engine::Size(200, 140));
    engine::Node* item = parts::Load(kFolder, "zuopin.csb");
    if (item) {
        item->setName("item");
        item->setPosition(engine::Vec2(100, 70));
        holder->addChild(item);
        if (auto* bg = dynamic_cast<engine::ui::Widget*>(item->getChildByName("bg"))) {
            // Touches also pass to what lies beneath the thumbnail, and OnClickItem asks the
            // wrapper whether a click was a tap or the end of a drag.
            bg->setSwallowTouches(false);
            // The tag is the page number that OnClickItem scrolls to.
            bg->setTag(index);
            bg->addClickEventListener([this](engine::Ref* sender) { OnClickItem(sender); });
        }
        if (engine::Node* icon = item->getChildByName("icon")) {
            IconNode* picture = IconNode::create();
            if (!thumbnail.empty()) {
                picture->LoadFromLocal(thumbnail);
            }
            icon->addChild(picture);
        }
    }
    return holder;
}

void WorksWindow::OnClickItem(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    auto* pages = Find<engine::ui::PageView>(m_root, "container");
    // A drag of the strip is no choice.
    if (!button || !pages || !m_wrapper->IsTap()) {
        return;
    }
    // Nothing is marked or played here; that follows from the page view's turn event.
    pages->scrollToPage(button->getTag());
}

void WorksWindow::PageViewEvent(int type) {
    if (type == 0) {
        UpdateTurn();
    }
}

float WorksWindow::JumpPercent(int current, int pages) {
    // With 5 pages, page 2 gives 2 / 4 * 100 = 50 and the last page 100. A single page would
    // divide by zero, so it gets -1, which UpdateTurn takes as no jump.
    return pages < 2 ? -1.0f : static_cast<float>(current) / static_cast<float>(pages - 1) * 100.0f;
}

void WorksWindow::UpdateTurn() {
    // Stopping comes before anything else, so the last page's take never runs into the next one
    // and a page without a take is silent.
    SoundConfigUtil::StopAllEffects();
    auto* pages = Find<engine::ui::PageView>(m_root, "container");
    auto* strip = Find<engine::ui::ListView>(m_root, "listview");
    if (!pages || !strip || !Entry()) {
        return;
    }
    const int current = static_cast<int>(pages->getCurrentPageIndex());
    const std::string take = TakeOf(current);
    if (!take.empty()) {
        // No callback is given, so the end of a take does not turn the page.
        SoundConfigUtil::PlayEffect(take, nullptr);
    }
    for (const char* arrow : {"left", "right"}) {
        if (engine::Node* node = m_root->getChildByName(arrow)) {
            node->setVisible(false);
        }
    }
    // One page: the strip stays where it is.
    const int count = static_cast<int>(pages->getItems().size());
    const float percent = JumpPercent(current, count);
    if (percent >= 0) {
        strip->jumpToPercentHorizontal(percent);
    }
    const auto& items = strip->getItems();
    // Every thumbnail is set anew, which clears the previous mark without having to remember which
    // one it was. The current one is enlarged and its button disabled, so it cannot be chosen
    // again.
    for (size_t i = 0; i < items.size(); ++i) {
        engine::Node* item = items[i]->getChildByName("item");
        if (!item) {
            continue;
        }
        const bool on = static_cast<int>(i) == current;
        item->setScale(on ? 1.4f : 1.0f);
        if (auto* bg = dynamic_cast<engine::ui::Widget*>(item->getChildByName("bg"))) {
            bg->setEnabled(!on);
        }
        if (engine::Node* fg = item->getChildByName("fg")) {
            fg->setVisible(!on);
        }
        if (engine::Node* bbg = item->getChildByName("bbg")) {
            bbg->setVisible(on);
        }
    }
}

void WorksWindow::onExit() {
    m_wrapper->SetListView(nullptr);
    // Effects are not tied to this node, so a take would play on after the window has left.
    SoundConfigUtil::StopAllEffects();
    SwallowTouchLayerColor::onExit();
}

}  // namespace reading
}  // namespace tolvane

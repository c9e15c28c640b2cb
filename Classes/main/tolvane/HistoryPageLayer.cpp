/*
 * Offers a grade's weeks in a popup grid and tells the delegate which one was chosen. The first
 * onEnter requests the list for the delegate's grade, and OnInfoListDone lays it out in rows and
 * slides the popup in. A tap only stores the week's id in m_chosenId and starts hiding. The
 * delegate hears of it in Exit, after the popup has left its tree.
 */
#include "tolvane/HistoryPageLayer.h"

#include <new>

#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "tolvane/WeekCalendar.h"
#include "util/IconNode.h"
#include "util/ResourceUtil.h"
#include "vesk/Vesk.h"

namespace tolvane {

namespace {

constexpr float kRowWidth = 860.0f;
constexpr float kRowHeight = 225.0f;
constexpr int kPerRow = 3;
const char* const kFolder = "tolvane/history";

}  // namespace

HistoryPageLayer* HistoryPageLayer::CreateLayer(IDelegate* delegate, int weekId) {
    HistoryPageLayer* layer = new (std::nothrow) HistoryPageLayer(delegate, weekId);
    if (!layer) {
        return nullptr;
    }
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool HistoryPageLayer::init() {
    if (!SlidingPopup::init()) {
        return false;
    }
    setName(kName);
    ResourceUtil::PuseImageSearchPath(kFolder);
    PlaceRoot(engine::ui::LayoutLoader::createNode("vrp_tanceng2.csb"));
    ResourceUtil::PopImageSearchPath();
    if (m_root) {
        if (auto* close = dynamic_cast<engine::ui::Widget*>(m_root->getChildByPath("Image_9/Button_8"))) {
            close->setEnabled(false);
        }
    }
    return true;
}

void HistoryPageLayer::onEnter() {
    SlidingPopup::onEnter();
    // The grade comes from the delegate, so without one nothing is requested. The flag keeps a
    // repeated onEnter from filling the list twice.
    if (!m_asked && m_delegate) {
        m_asked = true;
        m_downloader->ReqData(m_delegate->GetGrade());
    }
}

void HistoryPageLayer::OnInfoListDone(const std::vector<HistoryInfoDownloader::info_t>& weeks) {
    auto* list = m_root ? dynamic_cast<engine::ui::ListView*>(m_root->getChildByName("ListView_1")) : nullptr;
    if (!list || IsLeaving()) {
        ShowAction();
        return;
    }
    StyleList(list);
    const Today today = Today::Now();
    const float cell = kRowWidth / kPerRow;
    // From the last week backwards, three to a row.
    for (int next = static_cast<int>(weeks.size()) - 1; next >= 0;) {
        engine::ui::Layout* row = engine::ui::Layout::create();
        row->setContentSize(engine::Size(kRowWidth, kRowHeight));
        row->setSwallowTouches(false);
        for (int i = 0; i < kPerRow && next >= 0; ++i, --next) {
            if (engine::Node* item = CreateItem(weeks[next], today.isoYear, today.isoWeek)) {
                // Centres the item in its third of the row: a cell is 860 / 3, about 286.7 wide,
                // so the centres lie near 143, 430 and 717.
                item->setPosition(engine::Vec2(cell * 0.5f + cell * i, 125));
                row->addChild(item);
            }
        }
        list->pushBackCustomItem(row);
    }
    m_wrapper->SetListView(list);
    ShowAction();
}

engine::Node* HistoryPageLayer::CreateItem(const HistoryInfoDownloader::info_t& week, int isoYear, int isoWeek) {
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* item = engine::ui::LayoutLoader::createNode("tanceng2.csb");
    ResourceUtil::PopImageSearchPath();
    if (!item) {
        return nullptr;
    }
    // The week the page is showing, which need not be the calendar's running week; that one is
    // marked separately through IsCurrent.
    const bool shownWeek = week.Id == m_weekId;
    engine::Node* current = item->getChildByName("Image_6");
    engine::Node* other = item->getChildByName("Image_5");
    if (current) {
        current->setVisible(shownWeek);
    }
    if (other) {
        other->setVisible(!shownWeek);
    }
    // Only the visible one of the two frames gets the tag and the click handler.
    if (auto* frame = dynamic_cast<engine::ui::Widget*>(shownWeek ? current : other)) {
        frame->setTag(week.Id);
        frame->setTouchEnabled(true);
        frame->setSwallowTouches(false);
        frame->addClickEventListener([this](engine::Ref* sender) { OnClickItem(sender); });
    }
    if (engine::Node* mark = item->getChildByName("Image_2")) {
        mark->setVisible(HistoryInfoDownloader::IsCurrent(week, isoYear, isoWeek));
    }
    if (engine::Node* picture = item->getChildByName("Node_1")) {
        IconNode* icon = IconNode::create();
        icon->SetIconSize(229, 131);
        icon->LoadFromUrl(week.Pics);
        picture->addChild(icon);
    }
    if (auto* title = dynamic_cast<engine::ui::Text*>(item->getChildByName("Text_2"))) {
        title->setString("第" + Vesk::MakeNumberString(week.Weeks) + "周");
        title->setTextColor(shownWeek ? engine::Color4B(255, 255, 255, 255) : engine::Color4B(133, 92, 79, 255));
    }
    if (auto* date = dynamic_cast<engine::ui::Text*>(item->getChildByPath("Image_3/Text_3"))) {
        date->setString(HistoryInfoDownloader::DateText(week.STime, week.ETime));
    }
    return item;
}

void HistoryPageLayer::OnClickItem(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // -1 means nothing chosen yet. The first tap wins, and later ones during the hiding are
    // dropped.
    if (!node || !m_wrapper->IsTap() || m_chosenId != -1 || IsLeaving()) {
        return;
    }
    m_chosenId = node->getTag();
    HideAction();
}

// m_chosenId is not set here, so a failure by itself leads to no UpdatePage.
void HistoryPageLayer::OnError() { HideAction(); }

void HistoryPageLayer::Exit() {
    m_wrapper->SetListView(nullptr);
    // The page may replace itself in UpdatePage; the popup leaves its tree first.
    retain();
    removeFromParent();
    // Choosing the week already shown yields null and merely closes the popup. The pointer leads
    // into the downloader's list, which lives as long as this layer does, hence the retain above.
    const HistoryInfoDownloader::info_t* chosen =
        m_chosenId != -1 && m_chosenId != m_weekId ? m_downloader->GetInfo(m_chosenId) : nullptr;
    if (chosen && m_delegate) {
        m_delegate->UpdatePage(chosen->Id, chosen->Weeks);
    }
    // Balances the retain, but puts the final release off until the pool is drained, so the layer
    // outlasts this method even if the delegate has replaced the page.
    autorelease();
}

}  // namespace tolvane

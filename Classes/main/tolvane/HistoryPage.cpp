/*
 * Shows a grade's weeks as a scrolling row and turns taps into state changes of the parent. OnInit
 * builds the scene and its UI and sends the request; the reply passes through OnInfoListDone to
 * UI::UpdateList, which makes one cell per week. A tap on a cell travels by its tag through
 * onClickItem to OpenPage, and the back button leads to Exit. Scrolling drives the header's fade
 * and the rocket button, whose flights are guarded by m_rocketState. The UI can outlive the page,
 * so OnShutdown cuts the link between them.
 */
#include "tolvane/HistoryPage.h"

#include <algorithm>
#include <new>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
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

const char* const kFolder = "tolvane/history";
// The two limits differ on purpose of the state change: between -510 and -500 nothing starts, so
// small movements around one point do not make the rocket flicker in and out.
constexpr float kFlyInBelow = -510.0f;
constexpr float kFlyOutAbove = -500.0f;
constexpr float kFadeSpan = 250.0f;

}  // namespace

HistoryPage::HistoryPage(GameState::IDelegate* parent, int gradeId)
    : GameState(parent), m_gradeId(gradeId), m_downloader(new HistoryInfoDownloader(this)) {}

HistoryPage::~HistoryPage() {
    if (m_scene) {
        m_scene->release();
    }
}

void HistoryPage::OnInit() {
    GameState::OnInit();
    m_scene = engine::Scene::create();
    // create returns an autoreleased scene; the page keeps its own reference until the destructor
    // releases it.
    m_scene->retain();
    m_ui = UI::create(this);
    if (m_ui) {
        m_scene->addChild(m_ui);
    }
    if (m_delegate) {
        m_delegate->ChangeScene(m_scene, 0);
    }
    m_downloader->ReqData(m_gradeId);
}

void HistoryPage::OnShutdown() {
    // A reply or a tap that comes later reaches nobody.
    m_downloader.reset(new HistoryInfoDownloader(nullptr));
    if (m_ui) {
        // The scene may still hold the UI after this, so the UI must forget the page, whose
        // pointer it would otherwise use on the next tap.
        m_ui->Forget();
        m_ui = nullptr;
    }
    GameState::OnShutdown();
}

void HistoryPage::OnInfoListDone(const std::vector<HistoryInfoDownloader::info_t>& weeks) {
    if (m_ui) {
        m_ui->UpdateList(weeks);
    }
}

// A failed request leaves the list as it is, and the back button goes on working.
void HistoryPage::OnError() {}

void HistoryPage::OpenPage(int id) {
    if (!m_delegate) {
        return;
    }
    // An id that is not in the last good list is still opened, with 0 as its week number.
    const HistoryInfoDownloader::info_t* week = m_downloader->GetInfo(id);
    m_delegate->ChangeState("StartHomePage", id, week ? week->Weeks : 0);
}

void HistoryPage::Exit() {
    if (GameState::IDelegate* parent = m_delegate) {
        // Cleared before the call, so that a second Exit or a late OpenPage does nothing; the
        // local copy carries the one call that is made.
        m_delegate = nullptr;
        parent->ChangeState("Exit", 0, 0);
    }
}

HistoryPage::UI* HistoryPage::UI::create(HistoryPage* page) {
    UI* ui = new (std::nothrow) UI(page);
    if (!ui) {
        return nullptr;
    }
    if (!ui->init()) {
        delete ui;
        return nullptr;
    }
    ui->autorelease();
    return ui;
}

bool HistoryPage::UI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("vrp_zhouqi.csb");
    ResourceUtil::PopImageSearchPath();
    if (m_root) {
        addChild(m_root);
    }
    // A layout that fails to load does not fail init: the screen then stays empty, and the other
    // methods check m_root.
    return true;
}

void HistoryPage::UI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    if (!m_root) {
        return;
    }
    if (auto* back = dynamic_cast<engine::ui::Widget*>(m_root->getChildByName("Button_1"))) {
        back->addClickEventListener([this](engine::Ref* sender) {
            if (auto* button = dynamic_cast<engine::ui::Widget*>(sender)) {
                // Disabled at the first tap, so that leaving is asked for once.
                button->setEnabled(false);
            }
            if (m_page) {
                m_page->Exit();
            }
        });
    }
    if (auto* rocket = dynamic_cast<engine::ui::Widget*>(m_root->getChildByName("Button_2"))) {
        rocket->setVisible(false);
        // The resting place is noted before any flight moves the button; FlyIn and FlyOut compute
        // all their positions from it.
        m_homeX = rocket->getPositionX();
        m_homeY = rocket->getPositionY();
        rocket->addClickEventListener([this](engine::Ref* sender) { onClickRocket(sender); });
    }
    if (auto* list = dynamic_cast<engine::ui::ListView*>(m_root->getChildByName("ListView_1"))) {
        list->setScrollBarOpacity(0);
        list->setUserData(this);
        m_wrapper->SetListView(list);
        list->addEventListener([this](engine::Ref* sender, engine::ui::ScrollView::EventType type) {
            if (type == engine::ui::ScrollView::EventType::CONTAINER_MOVED) {
                if (auto* view = dynamic_cast<engine::ui::ScrollView*>(sender)) {
                    UpdateOnScrolling(view->getInnerContainerPosition().x);
                }
            }
        });
    }
}

void HistoryPage::UI::onExit() {
    if (engine::ui::ListView* list = m_wrapper->GetListView()) {
        // The listener captures this, so it is taken off the list before the UI leaves; onEnter
        // sets it again.
        list->addEventListener(engine::ui::ScrollView::EventCallback());
    }
    m_wrapper->SetListView(nullptr);
    SwallowTouchLayerColor::onExit();
}

void HistoryPage::UI::UpdateList(const std::vector<HistoryInfoDownloader::info_t>& weeks) {
    auto* list = m_root ? dynamic_cast<engine::ui::ListView*>(m_root->getChildByName("ListView_1")) : nullptr;
    if (!list) {
        return;
    }
    list->removeAllItems();
    engine::ui::Layout* blank = engine::ui::Layout::create();
    // An empty lead cell pushes the first week 250 to the right. The header fades over the same
    // distance, kFadeSpan.
    blank->setContentSize(engine::Size(250, 365));
    list->pushBackCustomItem(blank);
    const Today today = Today::Now();
    for (const HistoryInfoDownloader::info_t& week : weeks) {
        engine::ui::Layout* cell = engine::ui::Layout::create();
        cell->setContentSize(engine::Size(500, 365));
        cell->setSwallowTouches(false);
        if (engine::Node* item = CreateListItem(week, today.isoYear, today.isoWeek)) {
            // The middle of the 500 by 365 cell, with the height rounded down.
            item->setPosition(engine::Vec2(250, 182));
            cell->addChild(item);
        }
        list->pushBackCustomItem(cell);
    }
}

engine::Node* HistoryPage::UI::CreateListItem(const HistoryInfoDownloader::info_t& week, int isoYear, int isoWeek) {
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* item = engine::ui::LayoutLoader::createNode("zhouqi.csb");
    ResourceUtil::PopImageSearchPath();
    if (!item) {
        return nullptr;
    }
    if (auto* title = dynamic_cast<engine::ui::Text*>(item->getChildByName("Text_2"))) {
        title->setString(week.Title);
    }
    if (engine::Node* picture = item->getChildByName("Node_1")) {
        IconNode* icon = IconNode::create();
        icon->SetIconSize(416, 240);
        icon->LoadFromUrl(week.Pics);
        picture->addChild(icon);
    }
    // The two marks exclude each other: the running week shows "benqi", any other shows "wangqi"
    // with its week number.
    const bool current = HistoryInfoDownloader::IsCurrent(week, isoYear, isoWeek);
    if (engine::Node* mark = item->getChildByName("benqi")) {
        mark->setVisible(current);
    }
    if (engine::Node* earlier = item->getChildByName("wangqi")) {
        earlier->setVisible(!current);
        if (auto* number = dynamic_cast<engine::ui::Text*>(earlier->getChildByName("Text_4"))) {
            number->setString(Vesk::MakeNumberString(week.Weeks) + "周");
        }
    }
    if (auto* target = dynamic_cast<engine::ui::Widget*>(item->getChildByName("Image_1"))) {
        // The tag is how onClickItem learns which week was tapped.
        target->setTag(week.Id);
        target->setTouchEnabled(true);
        // Touches pass on to the list beneath, so a drag may begin on a picture.
        target->setSwallowTouches(false);
        target->addClickEventListener([this](engine::Ref* sender) { onClickItem(sender); });
    }
    if (auto* date = dynamic_cast<engine::ui::Text*>(item->getChildByPath("Image_3/Text_1"))) {
        date->setString(HistoryInfoDownloader::DateText(week.STime, week.ETime));
    }
    return item;
}

void HistoryPage::UI::onClickItem(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node && m_wrapper->IsTap() && m_page) {
        m_page->OpenPage(node->getTag());
    }
}

void HistoryPage::UI::UpdateOnScrolling(float x) {
    // The container's x is 0 at the start and falls as the list scrolls. At -100 the ratio is
    // (-100 + 250) / 250 = 0.6 and the opacity 153; from -175 on it stays at 0.3, opacity 76, so
    // the header never vanishes.
    const float ratio = std::min(1.0f, std::max(0.3f, (std::max(x, -kFadeSpan) + kFadeSpan) / kFadeSpan));
    if (engine::Node* header = m_root ? m_root->getChildByName("Image_4") : nullptr) {
        header->setOpacity(static_cast<std::uint8_t>(ratio * 255));
    }
    if (x < kFlyInBelow && m_rocketState == kHidden) {
        // The state is set before the flight starts because FlyIn overwrites it with kShown at
        // once when the button is missing. A rocket still flying out is not called back: only
        // kHidden lets it in.
        m_rocketState = kFlyingIn;
        FlyIn();
    } else if (x > kFlyOutAbove && (m_rocketState == kFlyingIn || m_rocketState == kShown)) {
        m_rocketState = kFlyingOut;
        FlyOut();
    }
    Log("getInnerContainerPosition %f, %f\n", static_cast<double>(x), static_cast<double>(ratio));
}

void HistoryPage::UI::FlyIn() {
    engine::Node* rocket = m_root ? m_root->getChildByName("Button_2") : nullptr;
    if (!rocket) {
        m_rocketState = kShown;
        return;
    }
    // Also drops the closing callback of an earlier flight, which would otherwise write its own
    // state in the middle of this one.
    rocket->stopAllActions();
    rocket->setPosition(engine::Vec2(m_homeX + rocket->getContentSize().width, m_homeY));
    rocket->setOpacity(0);
    rocket->setVisible(true);
    // The moves take 0.2 + 0.1 + 0.1 + 0.05 = 0.45 seconds, swinging past the resting place before
    // settling, and only then does the rocket count as shown. The fade runs beside them and is
    // done after 0.3.
    rocket->runAction(engine::Spawn::create(
        {engine::Sequence::create({engine::MoveTo::create(0.2f, engine::Vec2(m_homeX - 30, m_homeY)),
                                   engine::MoveTo::create(0.1f, engine::Vec2(m_homeX + 15, m_homeY)),
                                   engine::MoveTo::create(0.1f, engine::Vec2(m_homeX - 15, m_homeY)),
                                   engine::MoveTo::create(0.05f, engine::Vec2(m_homeX, m_homeY)),
                                   engine::CallFunc::create([this] { m_rocketState = kShown; })}),
         engine::FadeTo::create(0.3f, 255)}));
}

void HistoryPage::UI::FlyOut() {
    engine::Node* rocket = m_root ? m_root->getChildByName("Button_2") : nullptr;
    if (!rocket) {
        m_rocketState = kHidden;
        return;
    }
    rocket->stopAllActions();
    // A short step back to the right, then away to the left; moves and fade both last 0.4 seconds.
    // kHidden at the end allows the next FlyIn.
    rocket->runAction(engine::Spawn::create(
        {engine::Sequence::create({engine::MoveTo::create(0.1f, engine::Vec2(m_homeX + 50, m_homeY)),
                                   engine::MoveTo::create(0.3f, engine::Vec2(m_homeX - 700, m_homeY)),
                                   engine::CallFunc::create([this] { m_rocketState = kHidden; })}),
         engine::FadeTo::create(0.4f, 0)}));
}

void HistoryPage::UI::onClickRocket(engine::Ref* /*sender*/) {
    // Taps during a flight are ignored.
    if (m_rocketState != kShown) {
        return;
    }
    if (engine::ui::ListView* list = m_wrapper->GetListView()) {
        list->scrollToLeft(0.4f, false);
    }
    // While kFlyingOut holds, the scroll events of the way back start no second flight, since
    // UpdateOnScrolling flies in only from kHidden and out only from kFlyingIn or kShown.
    m_rocketState = kFlyingOut;
    FlyOut();
}

}  // namespace tolvane

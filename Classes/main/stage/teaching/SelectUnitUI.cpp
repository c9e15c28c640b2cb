/*
 * Leads from a grade code to a running exercise in three stages: the units of a term, the points
 * of a unit, and the games of a point, which unfold inside the point's cell. Init asks for the
 * units of the first code; the reply fills m_units and selects unit 0. Tapping a point sets
 * m_point and asks for its games, and the reply fills m_games and rebuilds the point list around
 * an opened panel. Tapping a game starts a quiz whose reports pass through to the delegate.
 * m_term, m_unit and m_point tie late replies to what is on screen.
 */
#include "stage/teaching/SelectUnitUI.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <new>

#include "base/Spew.h"
#include "classroom/ClassroomReply.h"
#include "engine/event/Event.h"
#include "engine/event/Touch.h"
#include "engine/ui/media/MessageBox.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "game/ReleaseAfterPass.h"
#include "player/CurrentUser.h"
#include "stage/teaching/TeachingLayouts.h"
#include "util/AppSettings.h"
#include "util/CoverLayer.h"
#include "util/ModalAlertDialog.h"
#include "util/StringUtil.h"
#include "vesk/Vesk.h"

using teaching::Find;

namespace {

// Measures of the game panel: each row of cards takes kRowHeight, and the two columns stand at
// kCardLeft and kCardRight.
const float kRowHeight = 300;
const float kPanelWidth = 780;
const float kCardLeft = 190;
const float kCardRight = 570;
// How far a finger may travel before the touch counts as a drag instead of a tap.
const float kDragLimit = 10;

// A point id as text: a string as it stands, a number as its decimal text, anything else "".
std::string IdText(const rapidjson::Value& object, const char* name) {
    // FindMember may only be called on a JSON object, and array elements reach this function
    // unchecked.
    if (!object.IsObject()) {
        return std::string();
    }
    auto member = object.FindMember(name);
    if (member == object.MemberEnd()) {
        return std::string();
    }
    const rapidjson::Value& value = member->value;
    if (value.IsString()) {
        return std::string(value.GetString(), value.GetStringLength());
    }
    // Starts empty so that null, booleans, arrays and objects fall through all branches and yield
    // an empty text.
    char text[32] = "";
    if (value.IsInt64()) {
        std::snprintf(text, sizeof text, "%" PRId64, value.GetInt64());
    } else if (value.IsUint64()) {
        std::snprintf(text, sizeof text, "%" PRIu64, value.GetUint64());
    } else if (value.IsNumber()) {
        // Reached by numbers that fit neither integer type: 12.5 becomes "12.5", and 1e3, which is
        // parsed as a double, becomes "1000".
        std::snprintf(text, sizeof text, "%.15g", value.GetDouble());
    }
    return text;
}

// Accepts the JSON literal true and nothing else; the number 1 and the string "true" both give
// false.
bool TrueMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return false;
    }
    auto member = object.FindMember(name);
    return member != object.MemberEnd() && member->value.IsTrue();
}

}  // namespace

// --- the requests ---------------------------------------------------------------------------------------------

void SelectUnitUIRequest::Deliver(const std::string& text) {
    // The pointer is cleared before the call, so one request reaches its picker at most once even
    // if the handler closes the picker. With a null pointer the reply is dropped.
    if (SelectUnitUI* picker = m_picker) {
        m_picker = nullptr;
        DeliverTo(picker, text);
    }
}

void GotUnitListConfigData::DeliverTo(SelectUnitUI* picker, const std::string& text) { picker->OnGotUnitListData(text); }

void GotGameConfigData::DeliverTo(SelectUnitUI* picker, const std::string& text) { picker->OnGotGameData(text); }

// --- the free handlers ----------------------------------------------------------------------------------------

void ListViewTouchEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // AddNode stored a SelectUnitUI pointer as the user data, so the cast back must name exactly
    // that type; casting to one of its bases could give a wrong address.
    if (auto* picker = node ? static_cast<SelectUnitUI*>(node->getUserData()) : nullptr) {
        picker->ListViewTouchEvent(sender, type);
    }
}

void ScrollViewEvent1(engine::Ref* sender, engine::ui::ScrollView::EventType type) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (auto* picker = node ? static_cast<SelectUnitUI*>(node->getUserData()) : nullptr) {
        picker->ScrollViewEvent(sender, type);
    }
}

// --- the picker -----------------------------------------------------------------------------------------------

SelectUnitUI* SelectUnitUI::CreateUI(IDelegate* delegate) {
    SelectUnitUI* ui = new (std::nothrow) SelectUnitUI();
    if (!ui || !ui->init()) {
        delete ui;
        return nullptr;
    }
    ui->autorelease();
    ui->m_delegate = delegate;
    return ui;
}

// Requests and the quiz can outlive the picker, so both are cut loose before its memory goes.
SelectUnitUI::~SelectUnitUI() {
    LetGoOfRequests();
    LetGoOfQuiz();
}

bool SelectUnitUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    AddNode();
    return true;
}

engine::ui::ListView* SelectUnitUI::GetUnitList() const {
    return Find<engine::ui::ListView>(m_root, "unitlist_listview");
}

engine::ui::ListView* SelectUnitUI::GetPointList() const { return Find<engine::ui::ListView>(m_root, "unit_listview"); }

void SelectUnitUI::AddNode() {
    engine::Node* root = teaching::LoadLayout("SelectUnitUI.csb");
    if (!root) {
        return;
    }
    for (int i = 0; i < 2; ++i) {
        if (auto* term = Find<engine::ui::Widget>(root, "TermButton_" + std::to_string(i + 1))) {
            // The button names count from 1 but the stored number counts from 0, because
            // OnClickTerm uses it as an index into m_codes.
            teaching::SetIntData(term, i);
            term->addClickEventListener([this](engine::Ref* sender) { OnClickTerm(sender); });
        }
    }
    if (auto* close = Find<engine::ui::Widget>(root, "CloseButton")) {
        close->addClickEventListener([this](engine::Ref* sender) { OnClickClose(sender); });
    }
    auto* units = Find<engine::ui::ListView>(root, "unitlist_listview");
    auto* points = Find<engine::ui::ListView>(root, "unit_listview");
    for (engine::ui::ListView* list : {units, points}) {
        if (list) {
            list->setClippingEnabled(true);
            list->setBounceEnabled(true);
            list->setBackGroundColorOpacity(0);
            // The free touch handlers get no picker as an argument and find it through this
            // pointer.
            list->setUserData(this);
            list->addTouchEventListener(&::ListViewTouchEvent);
        }
    }
    if (points) {
        points->addEventListener(engine::ui::ScrollView::EventCallback(&::ScrollViewEvent1));
    }
    // The layout is shown and kept only when both lists exist, since units and points are
    // displayed nowhere else. init still reports success without them.
    if (units && points) {
        m_root = root;
        addChild(m_root);
    }
}

// Starts the picker over for a subject, with one grade code per term. The old lists are emptied at
// once and filled again when the reply for the first code arrives; without any code nothing is
// requested.
void SelectUnitUI::Init(const CUtlVector<std::string>& codes, int subject) {
    m_codes.RemoveAll();
    m_codes.AddVectorToTail(codes);
    ClearTermUI();
    m_term = 0;
    m_subject = subject;
    if (m_codes.Count() > 0) {
        ReqUnitListConfigData(m_codes[0]);
    }
    // With fewer than two codes there is no other term to switch to, so both term buttons go.
    if (m_codes.Count() < 2) {
        for (int i = 1; i <= 2; ++i) {
            if (auto* term = Find<engine::Node>(m_root, "TermButton_" + std::to_string(i))) {
                term->setVisible(false);
            }
        }
    }
}

void SelectUnitUI::ReqUnitListConfigData(const std::string& code) {
    // A reply still on its way belongs to the term asked for before; detaching its request keeps
    // it from filling the lists of the new one.
    if (m_unitRequest) {
        m_unitRequest->Detach();
    }
    m_unitRequest = new GotUnitListConfigData(this);
    m_unitRequest->Send(AppSettings::Get(AppSettings::kInterfaceServiceRoot) +
                        "/gamegroupinterface/GetCoursesList.ashx?gradeCode=" + Vesk::UrlEncodeComponent(code));
}

// Returns -1 for text that is no JSON object or a success reply without a "ClassItems" array, 0
// for a reply without success, else the number of units. units is emptied first and stays empty
// for -1 and 0. The caller redraws from 0 upwards, so a refused request shows empty lists.
int SelectUnitUI::ReadUnits(const std::string& text, CUtlVector<unit_info_t>& units) {
    units.RemoveAll();
    rapidjson::Document document;
    if (!classroom::ParseReply(text, document) || !document.IsObject()) {
        return -1;
    }
    if (!classroom::Succeeded(document)) {
        return 0;
    }
    auto value = document.FindMember("Value");
    if (value == document.MemberEnd() || !value->value.IsObject()) {
        return -1;
    }
    auto items = value->value.FindMember("ClassItems");
    if (items == value->value.MemberEnd() || !items->value.IsArray()) {
        return -1;
    }
    for (const rapidjson::Value& item : items->value.GetArray()) {
        if (!item.IsObject()) {
            continue;
        }
        auto children = item.FindMember("Children");
        // An item without "Children" is left out entirely, while one whose "Children" is not an
        // array becomes a unit without points.
        if (children == item.MemberEnd()) {
            continue;
        }
        unit_info_t unit;
        unit.name = classroom::StringMember(item, "Name");
        if (children->value.IsArray()) {
            for (const rapidjson::Value& point : children->value.GetArray()) {
                unit.points.AddToTail({IdText(point, "Id"), classroom::StringMember(point, "Name")});
            }
        }
        units.AddToTail(unit);
    }
    return units.Count();
}

void SelectUnitUI::OnGotUnitListData(const std::string& text) {
    // The request has done its work once it delivers, so the pointer is dropped before anything
    // below, such as Close, could use it again.
    m_unitRequest = nullptr;
    // Without units there is nothing to pick, so an empty reply closes the whole picker; an empty
    // game reply leaves it open.
    if (text.empty()) {
        Close();
        return;
    }
    if (ReadUnits(text, m_units) >= 0) {
        UpdateTermUI();
    }
}

void SelectUnitUI::ReqGameConfigData(const std::string& pointId) {
    // Only the latest tapped point may unfold, so the reply for an earlier one is cut off.
    if (m_gameRequest) {
        m_gameRequest->Detach();
    }
    m_gameRequest = new GotGameConfigData(this);
    m_gameRequest->Send(AppSettings::Get(AppSettings::kInterfaceServiceRoot) +
                        "/gamegroupinterface/GetGameList.ashx?textId=" + Vesk::UrlEncodeComponent(pointId) +
                        "&userid=" + Vesk::UrlEncodeComponent(player::userIdText()));
}

// Returns -1 for text that is no JSON object, 0 when there is no success, no "Value" array or an
// empty one, else the number of games. OnGotGameData tells the user there are no games for 0 but
// stays silent for -1.
int SelectUnitUI::ReadGames(const std::string& text, CUtlVector<game_info_t>& games) {
    games.RemoveAll();
    rapidjson::Document document;
    if (!classroom::ParseReply(text, document) || !document.IsObject()) {
        return -1;
    }
    auto value = document.FindMember("Value");
    if (!classroom::Succeeded(document) || value == document.MemberEnd() || !value->value.IsArray()) {
        return 0;
    }
    for (const rapidjson::Value& element : value->value.GetArray()) {
        game_info_t game;
        game.pointName = classroom::StringMember(element, "PointName");
        game.gameId = classroom::IntMember(element, "GameID");
        game.count100 = classroom::IntMember(element, "Count100");
        game.studied = TrueMember(element, "IsStudy");
        games.AddToTail(game);
    }
    return games.Count();
}

void SelectUnitUI::OnGotGameData(const std::string& text) {
    m_gameRequest = nullptr;
    if (text.empty()) {
        return;
    }
    // Its size only: the list names what the child has studied.
    Msg("game list: %zu bytes\n", text.size());
    const int games = ReadGames(text, m_games);
    if (games > 0) {
        // The point cells are built anew before the panel goes in, which removes a panel opened
        // earlier and brings its stretched cell back to normal height.
        ClearGameUI();
        UpdateGameUI();
    } else if (games == 0) {
        ModalAlertDialog::Tell(kNoGame, nullptr, nullptr, "确定");
    }
}

// Shortens names for the unit buttons only; m_units keeps the full name, which UpdateUnitUI puts
// in the title.
std::string SelectUnitUI::FilterUnitName(int subject, const std::string& name) {
    return subject == kEnglish ? StringUtil::FilterEnglishUnitName(name, 2) : StringUtil::FilterUnitName(name, 4);
}

void SelectUnitUI::UpdateTermUI() {
    UpdateUnitListUI();
    // A new term begins at its first unit. With no units this still empties the point list,
    // because OnSelectUnit clears before it fills.
    OnSelectUnit(0);
    for (int i = 0; i < 2; ++i) {
        if (auto* term = Find<engine::ui::Widget>(m_root, "TermButton_" + std::to_string(i + 1))) {
            term->setBright(i != m_term);
            term->setSwallowTouches(true);
        }
    }
}

void SelectUnitUI::UpdateUnitListUI() {
    engine::ui::ListView* list = GetUnitList();
    if (!list) {
        return;
    }
    list->removeAllItems();
    for (int i = 0; i < m_units.Count(); ++i) {
        engine::Node* node = teaching::LoadLayout("UnitNode.csb");
        auto* button = Find<engine::ui::Button>(node, "Button_1");
        if (!button) {
            continue;
        }
        // OnSelectUnit finds the node inside its cell by this tag.
        node->setTag(kUnitNodeTag);
        button->setTitleText(FilterUnitName(m_subject, m_units[i].name));
        button->setSwallowTouches(false);
        teaching::SetIntData(button, i);
        button->addClickEventListener([this](engine::Ref* sender) { OnClickUnit(sender); });
        // List items must be widgets, while the loaded layout is a plain node, so each one is
        // wrapped in a cell of the button's size.
        engine::ui::Layout* cell = engine::ui::Layout::create();
        cell->setContentSize(button->getContentSize());
        cell->addChild(node);
        list->pushBackCustomItem(cell);
    }
    list->refreshView();
}

void SelectUnitUI::OnSelectUnit(int index) {
    // Kept for later steps: a tapped point and a rebuild of the point list are both resolved
    // against m_unit.
    m_unit = index;
    ClearUnitUI();
    UpdateUnitUI(index);
    engine::ui::ListView* list = GetUnitList();
    if (!list) {
        return;
    }
    const std::vector<engine::ui::Widget*>& cells = list->getItems();
    for (size_t k = 0; k < cells.size(); ++k) {
        engine::Node* node = cells[k]->getChildByTag(kUnitNodeTag);
        if (auto* button = Find<engine::ui::Widget>(node, "Button_1")) {
            // The position in the list stands for the unit's index here, so cells must stay in the
            // order of m_units.
            button->setBright(static_cast<int>(k) != index);
        }
    }
}

// Appends to the point list without clearing it, so callers run ClearUnitUI first. An index out of
// range changes nothing, the title included.
void SelectUnitUI::UpdateUnitUI(int index) {
    engine::ui::ListView* list = GetPointList();
    if (!m_units.IsValidIndex(index) || !list) {
        return;
    }
    const unit_info_t& unit = m_units[index];
    if (auto* title = Find<engine::ui::Text>(m_root, "Text_Unit")) {
        title->setString(unit.name);
    }
    for (int j = 0; j < unit.points.Count(); ++j) {
        auto* button = teaching::TakeOut<engine::ui::Button>(teaching::LoadLayout("ContentNode.csb"), "Button_1");
        if (!button) {
            continue;
        }
        button->setTitleText(unit.points[j].second);
        button->addClickEventListener([this](engine::Ref* sender) { OnClickUnitItem(sender); });
        button->setSwallowTouches(false);
        const engine::Size size = button->getContentSize();
        const engine::Size cellSize(size.width, size.height + 20);
        const engine::Vec2 anchor = button->getAnchorPoint();
        // The cell is 20 higher than the button, and scaling the cell height by the anchor shares
        // out the gap: for an 80 high button anchored at 0.5 the cell is 100 high and the button
        // sits at 50, with 10 free above and below.
        button->setPosition(engine::Vec2(size.width * anchor.x, cellSize.height * anchor.y));
        // The inner layout indents the button by 20 and has the cell's height, so UpdateGameUI can
        // move the point as one block when the cell grows.
        engine::ui::Layout* inner = engine::ui::Layout::create();
        inner->setContentSize(cellSize);
        inner->setPositionX(20);
        inner->addChild(button);
        engine::ui::Layout* cell = engine::ui::Layout::create();
        cell->setContentSize(cellSize);
        cell->addChild(inner);
        // Leads OnClickUnitItem from the tapped button to its cell. The pointer holds no
        // reference, but the button lives inside the cell.
        button->setUserData(cell);
        teaching::SetIntData(cell, j);
        list->pushBackCustomItem(cell);
    }
    list->refreshView();
}

void SelectUnitUI::UpdateGameUI() {
    engine::ui::ListView* list = GetPointList();
    if (!list || m_games.Count() == 0) {
        return;
    }
    engine::ui::Widget* cell = nullptr;
    // The cell is looked up by its stored point index, as the cells were just rebuilt and no
    // earlier pointer to one would be valid.
    for (engine::ui::Widget* item : list->getItems()) {
        if (teaching::IntData(item) == m_point) {
            cell = item;
            break;
        }
    }
    if (!cell) {
        return;
    }
    engine::ui::Layout* panel = CreateGameListPanel();
    const float height = cell->getContentSize().height + panel->getContentSize().height;
    cell->setContentSize(engine::Size(cell->getContentSize().width, height));
    for (engine::Node* child : cell->getChildren()) {
        // Moves the point to the top of the grown cell. With a cell of 100 and a panel of 580 the
        // height is 680, and the inner layout at 0 goes to 680 - 0 - 100 = 580, just above the
        // panel.
        child->setPositionY(height - child->getPositionY() - child->getContentSize().height);
    }
    panel->setPosition(engine::Vec2(0, 0));
    // Added after the loop above, so that the panel itself stays at the bottom.
    cell->addChild(panel);
    list->refreshView();
}

engine::ui::Layout* SelectUnitUI::CreateGameListPanel() {
    // Rounds up to two games a row: 3 games need (3 + 1) / 2 = 2 rows, and the panel is then 2 *
    // 300 - 20 = 580 high.
    const int rows = (m_games.Count() + 1) / 2;
    engine::ui::Layout* panel = engine::ui::Layout::create();
    panel->setTag(kPanelTag);
    panel->setContentSize(engine::Size(kPanelWidth, rows * kRowHeight - 20));
    panel->setSwallowTouches(false);
    for (int i = 0; i < m_games.Count(); ++i) {
        const game_info_t& game = m_games[i];
        engine::Node* card = teaching::LoadLayout("GameNode.csb");
        if (!card) {
            continue;
        }
        // Fills from the top, as y grows upwards. With 3 games in 2 rows, games 0 and 1 stand at
        // height 450 in the left and right column, and game 2 at 150 on the left.
        card->setPosition(engine::Vec2(i % 2 == 0 ? kCardLeft : kCardRight, rows * kRowHeight - 150 - kRowHeight * (i / 2)));
        if (auto* name = Find<engine::ui::Text>(card, "Text_1")) {
            name->setString(game.pointName);
        }
        // A count of 5 lights three stars, 2 lights two, and zero or less lights none.
        const int stars = std::min(game.count100, 3);
        for (int k = 1; k <= 3; ++k) {
            if (engine::Node* star = Find<engine::Node>(card, "star_" + std::to_string(k))) {
                star->setVisible(k <= stars);
            }
        }
        if (engine::Node* full = Find<engine::Node>(card, "Image_100")) {
            full->setVisible(game.count100 > 0);
        }
        if (engine::Node* played = Find<engine::Node>(card, "Image_played")) {
            played->setVisible(game.studied);
        }
        if (auto* button = Find<engine::ui::Widget>(card, "bgButton")) {
            button->addClickEventListener([this](engine::Ref* sender) { OnClickGameItem(sender); });
            button->setSwallowTouches(false);
            // Unlike the other buttons, this one carries the game's id and not a position, so a
            // tap needs no lookup in m_games.
            teaching::SetIntData(button, game.gameId);
        }
        panel->addChild(card);
    }
    return panel;
}

void SelectUnitUI::ClearTermUI() {
    ClearUnitListUI();
    ClearUnitUI();
}

void SelectUnitUI::ClearUnitUI() {
    if (engine::ui::ListView* list = GetPointList()) {
        list->removeAllItems();
    }
}

void SelectUnitUI::ClearUnitListUI() {
    if (engine::ui::ListView* list = GetUnitList()) {
        list->removeAllItems();
    }
}

// Folds an open panel by rebuilding the points of the current unit; m_games is left as it is.
void SelectUnitUI::ClearGameUI() {
    ClearUnitUI();
    UpdateUnitUI(m_unit);
}

// Folds the panel and asks for the games of the current point again, so new stars and marks appear
// once the reply comes. Without a valid unit and point it only rebuilds the list.
void SelectUnitUI::UpdateData() {
    ClearGameUI();
    if (m_units.IsValidIndex(m_unit) && m_units[m_unit].points.IsValidIndex(m_point)) {
        ReqGameConfigData(m_units[m_unit].points[m_point].first);
    }
}

void SelectUnitUI::ListViewTouchEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    using Type = engine::ui::Widget::TouchEventType;
    switch (type) {
    case Type::BEGAN:
        m_touching = true;
        break;
    case Type::MOVED:
        if (auto* widget = dynamic_cast<engine::ui::Widget*>(sender)) {
            // Measures from where the touch began and in any direction: a move of 6 across and 8
            // up is exactly 10 and still no drag. Once set, the flag stays even if the finger
            // returns.
            if (widget->getTouchBeganPosition().distance(widget->getTouchMovePosition()) > kDragLimit) {
                m_moved = true;
            }
        }
        break;
    case Type::ENDED:
    // A cancelled touch must reset both flags as well, or its drag mark would carry over to the
    // next touch.
    case Type::CANCELED:
        m_touching = false;
        m_moved = false;
        break;
    }
}

void SelectUnitUI::ScrollViewEvent(engine::Ref*, engine::ui::ScrollView::EventType type) {
    // Scrolling marks movement even when the touch events of the list itself report none; other
    // scroll events leave the flag alone.
    if (type == engine::ui::ScrollView::EventType::SCROLLING) {
        m_moved = true;
    }
}

bool SelectUnitUI::onListViewTouchBegan(engine::Touch* touch, engine::Event* event) {
    Log("===================== in touch\n");
    engine::Node* target = event ? event->getCurrentTarget() : nullptr;
    if (!target || !touch) {
        return false;
    }
    // The touch is converted to the target's own space first, because the rectangle below starts
    // at the target's origin. A touch outside returns false and is not claimed.
    const engine::Vec2 at = target->convertToNodeSpace(touch->getLocation());
    const engine::Size size = target->getContentSize();
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(at)) {
        return false;
    }
    m_touching = true;
    return true;
}

void SelectUnitUI::onListViewTouchMoved(engine::Touch* touch, engine::Event*) {
    Log("===================== in move\n");
    // Counts only a rise in y, unlike ListViewTouchEvent: from 100 to 111 is a move, from 100 to
    // 80 is not.
    if (touch && touch->getLocation().y - touch->getStartLocation().y > kDragLimit) {
        m_moved = true;
    }
}

void SelectUnitUI::onListViewTouchEnded(engine::Touch*, engine::Event*) {
    Log("===================== in end\n");
    m_touching = false;
    m_moved = false;
}

void SelectUnitUI::OnClickTerm(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // A sender that is no node gives -1, which the range check turns away together with a term
    // that has no code.
    const int term = button ? teaching::IntData(button) : -1;
    if (!m_codes.IsValidIndex(term)) {
        return;
    }
    // Emptied before the request goes out, so units of the old term cannot be tapped while the
    // reply is pending.
    ClearTermUI();
    m_term = term;
    ReqUnitListConfigData(m_codes[term]);
    StepGuide();
}

void SelectUnitUI::OnClickUnit(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // Lists and buttons share their touches, so a click can arrive at the end of a drag; TapCounts
    // decides whether it is taken.
    if (!button || !TapCounts()) {
        return;
    }
    OnSelectUnit(teaching::IntData(button));
    StepGuide();
}

void SelectUnitUI::OnClickUnitItem(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    auto* cell = button ? static_cast<engine::Node*>(button->getUserData()) : nullptr;
    // A cell that already holds a game panel ignores further taps, which saves asking for the same
    // games again.
    if (!cell || !TapCounts() || cell->getChildByTag(kPanelTag)) {
        return;
    }
    const int j = teaching::IntData(cell);
    if (m_units.IsValidIndex(m_unit) && m_units[m_unit].points.IsValidIndex(j)) {
        // Set before the request, because UpdateGameUI uses it to find the cell to unfold when the
        // reply arrives.
        m_point = j;
        ReqGameConfigData(m_units[m_unit].points[j].first);
    }
    StepGuide();
}

void SelectUnitUI::OnClickGameItem(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    // One quiz at a time: while m_quiz is set, further taps on games do nothing.
    if (!button || !TapCounts() || m_quiz) {
        return;
    }
    Quiz* quiz = Quiz::Create(this, teaching::IntData(button), Quiz::TYPE_GAME, m_subject);
    // A quiz that did not get onto a parent is not kept, so m_quiz stays null and the next tap can
    // try again. The reference taken here is given back in OnQuizClosed or LetGoOfQuiz.
    if (quiz && quiz->getParent()) {
        m_quiz = quiz;
        m_quiz->retain();
    }
}

void SelectUnitUI::OnClickClose(engine::Ref*) { Close(); }

// Holds the picker first, since leaving the parent may drop its last reference, then cuts requests
// and quiz loose so that neither calls back into a closed picker.
void SelectUnitUI::Close() {
    HoldUntilPassEnd(this);
    LetGoOfRequests();
    LetGoOfQuiz();
    if (getParent()) {
        removeFromParent();
    }
    if (IDelegate* delegate = m_delegate) {
        // Cleared before the call, so a second Close, or one made from inside the callback,
        // reports nothing more.
        m_delegate = nullptr;
        delegate->OnSelectUnitUIClosed();
    }
}

void SelectUnitUI::LetGoOfRequests() {
    // Goes through the addresses of the members so that the loop can null them as well as detach
    // what they point to.
    for (SelectUnitUIRequest** request : {&m_unitRequest, &m_gameRequest}) {
        if (*request) {
            (*request)->Detach();
            *request = nullptr;
        }
    }
}

void SelectUnitUI::LetGoOfQuiz() {
    if (m_quiz) {
        // The quiz may live on for a while after the release, so it must lose its way back to the
        // picker first.
        m_quiz->ForgetDelegate(this);
        // It may be inside its own report.
        m_quiz->autorelease();
        m_quiz = nullptr;
    }
}

void SelectUnitUI::StepGuide() {
    if (m_guide) {
        m_guide->DoNextStep();
    }
}

void SelectUnitUI::SendFinishStudy(int value) {
    // Quiz reports go on unchanged; after Close the delegate is null and they end here.
    if (m_delegate) {
        m_delegate->SendFinishStudy(value);
    }
}

void SelectUnitUI::SendGotFullMarks(int value) {
    if (m_delegate) {
        m_delegate->SendGotFullMarks(value);
    }
}

void SelectUnitUI::SendBeatMonsterNumber(int kind, int score, int value) {
    if (m_delegate) {
        m_delegate->SendBeatMonsterNumber(kind, score, value);
    }
}

void SelectUnitUI::UpdateFullMarks(int) {}

void SelectUnitUI::OnQuizClosed() {
    if (m_quiz) {
        // The quiz may be the caller, so its reference is given up with a delay instead of at
        // once. A null m_quiz then lets the next game start.
        m_quiz->autorelease();
        m_quiz = nullptr;
    }
}

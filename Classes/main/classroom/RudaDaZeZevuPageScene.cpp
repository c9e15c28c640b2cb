/*
 * Shows a subject's units three to a page and opens the game map of a tapped unit. On first entry
 * the layout is loaded, then a stored grade code starts a request, or the picker opens when there
 * is none. A reply is parsed into m_units, from which the pages are rebuilt; a tap plays a flip
 * before the map appears. Stored choices and state changes go through the listener, which can be
 * forgotten while the scene still lives, so its users check it for null.
 */
#include "classroom/RudaDaZeZevuPageScene.h"

#include <new>

#include "base/Spew.h"
#include "classroom/ClassroomReply.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Clock.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/nodes/ParticleSystem.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/PageView.h"
#include "engine/ui/widgets/Text.h"
#include "game/ReleaseAfterPass.h"
#include "player/CurrentUser.h"
#include "util/AppSettings.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"
#include "vesk/Vesk.h"

namespace {

const char* const kFolder = "classroom/select_unit";
// At most one touch particle in this much engine time: a long drag would otherwise make hundreds.
const double kParticleInterval = 0.1;

// A null root gives null, so lookups can be nested and still work when the layout did not load.
engine::Node* FindIn(engine::Node* root, const std::string& name) {
    return root ? root->findChildByName(name) : nullptr;
}

}  // namespace

// Returns the scene and passes its layer out through the reference; on failure both are null. The
// listener is set after init, so init can't use it, and work that needs it waits for onEnter.
engine::Scene* RudaDaZeZevuPageScene::createScene(IListener* listener, RudaDaZeZevuPageScene*& layer) {
    engine::Scene* scene = engine::Scene::create();
    RudaDaZeZevuPageScene* made = new (std::nothrow) RudaDaZeZevuPageScene();
    if (!scene || !made || !made->init()) {
        // Plain delete is right only here, before autorelease has handed the reference to the
        // pool; a null pointer is harmless.
        delete made;
        layer = nullptr;
        return nullptr;
    }
    made->autorelease();
    made->m_listener = listener;
    scene->addChild(made);
    layer = made;
    return scene;
}

RudaDaZeZevuPageScene::RudaDaZeZevuPageScene() : m_pageViewWrap(new PageViewWrap(nullptr)) {}

RudaDaZeZevuPageScene::~RudaDaZeZevuPageScene() = default;

bool RudaDaZeZevuPageScene::init() { return engine::Layer::init(); }

void RudaDaZeZevuPageScene::onEnter() {
    engine::Layer::onEnter();
    // m_root marks the start as done, so entering again neither reloads the layout nor repeats the
    // request. If the layout failed to load, m_root is still null and the next entry tries again.
    if (m_root) {
        return;  // started once
    }
    LoadLayout();
    std::string code1;
    std::string code2;
    // Without a listener the strings stay empty, which leads to the picker.
    ReadGradeCode(GetSubject(), code1, code2);
    if (!code1.empty()) {
        RequestUnits(code1);
    } else if (SelectGradeVersionUI* picker = SelectGradeVersionUI::createUI(this)) {
        addChild(picker);
    }
}

void RudaDaZeZevuPageScene::LoadLayout() {
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("unit.csb");
    ResourceUtil::PopImageSearchPath();
    if (!m_root) {
        Warning("RudaDaZeZevuPageScene: no layout\n");
        return;
    }
    addChild(m_root);
    if (auto* back = dynamic_cast<engine::ui::Widget*>(FindIn(m_root, "Button_4"))) {
        back->addClickEventListener([this](engine::Ref* sender) { OnClickBack(sender); });
    }
    if (auto* choose = dynamic_cast<engine::ui::Widget*>(FindIn(m_root, "Button_3"))) {
        choose->addClickEventListener([this](engine::Ref* sender) { OnClickChoose(sender); });
    }
    if (auto* ground = dynamic_cast<engine::ui::Widget*>(FindIn(m_root, "Image_5"))) {
        // The background image takes touches just to scatter particles where a finger lands or
        // drags.
        ground->setTouchEnabled(true);
        ground->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
            if (!widget) {
                return;
            }
            if (type == engine::ui::Widget::TouchEventType::BEGAN) {
                AddTouchParticle(widget, widget->getTouchBeganPosition());
            } else if (type == engine::ui::Widget::TouchEventType::MOVED) {
                AddTouchParticle(widget, widget->getTouchMovePosition());
            }
        });
    }
    if (engine::Node* check = FindIn(m_root, "CheckBox_1")) {
        check->setVisible(false);
    }
    SoundConfigUtil::AddSoundButton(m_root);
    if (auto* pages = dynamic_cast<engine::ui::PageView*>(FindIn(m_root, "PageView_1"))) {
        // From here on GetPageView can supply the page view; if the layout lacks it, the code that
        // builds and clears pages has to cope with null.
        m_pageViewWrap->InitPageView(pages);
    }
    SoundConfigUtil::PlayBGM("sound/BGM.mp3");
}

void RudaDaZeZevuPageScene::AddTouchParticle(engine::Node* widget, const engine::Vec2& at) {
    const double now = engine::Clock::get().now();
    // A negative m_lastParticle skips the interval check. Otherwise, after a particle at 5.00, a
    // move at 5.06 is dropped and one at 5.11 makes the next.
    if (m_lastParticle >= 0 && now - m_lastParticle < kParticleInterval) {
        return;
    }
    // Stamped before loading, so a missing particle file is also retried at most once per
    // interval.
    m_lastParticle = now;
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::ParticleSystem* particle = engine::ParticleSystem::create("pugongying.plist");
    ResourceUtil::PopImageSearchPath();
    if (!particle) {
        return;
    }
    // The particle becomes a child of the widget, so the touch point has to be in the widget's own
    // coordinates.
    particle->setPosition(widget->convertToNodeSpace(at));
    particle->setAutoRemoveOnFinish(true);
    particle->setDuration(3.0f);
    widget->addChild(particle);
}

// Starts the request and returns; the result arrives later in OnHttpLoadingReqDone or
// OnHttpLoadingReqError. The old units stay on screen until a non-empty reply comes.
void RudaDaZeZevuPageScene::RequestUnits(const std::string& code) {
    HttpLoadingUI* loading = HttpLoadingUI::CreateUI(this);
    if (!loading) {
        return;
    }
    loading->UpdateTitle("正在请求单元列表......");
    loading->ShowProgressBar(false);
    addChild(loading);
    loading->Req(AppSettings::Get(AppSettings::kInterfaceServiceRoot) +
                     "/gamegroupinterface/GetCoursesList.ashx?gradeCode=" + Vesk::UrlEncodeComponent(code) +
                     "&isep=ayes&include2to3=yes&userid=" + Vesk::UrlEncodeComponent(player::userIdText()),
                 0);
}

// False means the reply is malformed; true with no units means the service answered without
// success or listed nothing. Each false return comes before the first unit is added, so units is
// then empty.
bool RudaDaZeZevuPageScene::ReadUnits(const std::string& body, CUtlVector<NiPointer<UnitItem>>& units) {
    units.RemoveAll();
    rapidjson::Document document;
    if (!classroom::ParseReply(body, document) || !document.IsObject()) {
        return false;
    }
    if (!classroom::Succeeded(document)) {
        return true;  // an empty list
    }
    auto value = document.FindMember("Value");
    if (value == document.MemberEnd() || !value->value.IsObject()) {
        return false;
    }
    auto items = value->value.FindMember("ClassItems");
    if (items == value->value.MemberEnd() || !items->value.IsArray()) {
        return false;
    }
    int number = 0;
    for (const rapidjson::Value& element : items->value.GetArray()) {
        ++number;  // an element without lessons still uses up its number
        // Indexing a missing member is an error in rapidjson, so this check must stay ahead of
        // element["Children"]. With three elements of which the second has no Children, the units
        // are numbered 1 and 3.
        if (!element.IsObject() || !element.HasMember("Children")) {
            continue;
        }
        NiPointer<UnitItem> unit(new UnitItem());
        unit->m_number = number;
        unit->m_name = classroom::StringMember(element, "Name");
        const rapidjson::Value& children = element["Children"];
        // Children of another type still yield a unit, with no lessons.
        if (children.IsArray()) {
            for (const rapidjson::Value& child : children.GetArray()) {
                unit->m_lessons.AddToTail(
                    UnitItem::title_t(classroom::StringMember(child, "Id"), classroom::StringMember(child, "Name")));
                // A unit's stars are the sum over its lessons: 3, 0 and 2 show as 5.
                unit->m_stars += classroom::IntMember(child, "UserTotalStartCount");
            }
        }
        units.AddToTail(unit);
    }
    return true;
}

void RudaDaZeZevuPageScene::ReleaseUnits() {
    // Their nodes go too: a node left on a page would reach a released unit when tapped.
    if (engine::ui::PageView* pages = m_pageViewWrap->GetPageView()) {
        pages->removeAllPages();
    }
    m_units.RemoveAll();
}

// An empty body keeps the present list. A malformed one clears the pages but leaves the edition
// text as it was, while a reply without success clears the pages and refreshes the text.
void RudaDaZeZevuPageScene::OnHttpLoadingReqDone(const std::string& body, int) {
    if (body.empty()) {
        return;
    }
    ReleaseUnits();
    CUtlVector<NiPointer<UnitItem>> units;
    if (!ReadUnits(body, units)) {
        return;
    }
    for (const NiPointer<UnitItem>& unit : units) {
        // Set only for units that were accepted, before they become the shown list.
        unit->m_scene = this;
    }
    m_units = units;
    UpdateEditionText();
    UpdateUnitListUI();
}

// A failed request leaves through the "Exit" state, not back to the subject as the back button
// does.
void RudaDaZeZevuPageScene::OnHttpLoadingReqError(int) { Exit(); }

// Joins the stored grade name and edition with two spaces. It runs when a reply arrives, so a new
// choice must be stored by then to be shown.
void RudaDaZeZevuPageScene::UpdateEditionText() {
    if (auto* text = dynamic_cast<engine::ui::Text*>(FindIn(FindIn(m_root, "Button_3"), "Text_7"))) {
        const int subject = GetSubject();
        text->setString(ReadGradeName(subject) + "  " + ReadEdition(subject));
    }
}

// Rebuilds the pages from m_units. Seven units make pages of 3, 3 and 1; the unit at index 4 is
// the middle one of the second page, at kUnitX[1].
void RudaDaZeZevuPageScene::UpdateUnitListUI() {
    engine::ui::PageView* pages = m_pageViewWrap->GetPageView();
    if (!m_root || !pages) {
        return;
    }
    pages->removeAllPages();
    engine::ui::Layout* page = nullptr;
    for (int i = 0; i < m_units.Count(); ++i) {
        UnitItem* unit = m_units[i];
        ResourceUtil::PuseImageSearchPath(kFolder);
        unit->m_node = engine::ui::LayoutLoader::createNode("danyuan.csb");
        ResourceUtil::PopImageSearchPath();
        if (!unit->m_node) {
            continue;
        }
        unit->m_node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        unit->m_node->setTag(unit->m_number);
        if (auto* button = dynamic_cast<engine::ui::Widget*>(unit->m_node->getChildByName("Button_1"))) {
            // Neither the button nor its page swallows touches, so a drag that starts on a unit
            // can still reach the page view and turn the page.
            button->setSwallowTouches(false);
            // The listener holds a plain pointer to the unit, so the button must not outlive
            // m_units; ReleaseUnits sees to that.
            button->addClickEventListener([this, unit](engine::Ref*) { OnClickUnit(unit); });
            if (auto* name = dynamic_cast<engine::ui::Text*>(button->getChildByName("Text_2"))) {
                name->setString(unit->m_name);
            }
            if (auto* stars = dynamic_cast<engine::ui::Text*>(button->getChildByName("Text_1"))) {
                stars->setString(std::to_string(unit->m_stars));
            }
        }
        if (i % 3 == 0) {
            // Absolute: a horizontal layout would place the units itself, not at their three places.
            page = engine::ui::Layout::create();
            page->setSwallowTouches(false);
            page->setContentSize(pages->getContentSize());
            pages->addPage(page);
        }
        unit->m_node->setPosition(engine::Vec2(kUnitX[i % 3], 0));
        page->addChild(unit->m_node);
    }
    if (engine::Node* dot = FindIn(m_root, "dot")) {
        m_pageViewWrap->InitDotNode(dot, 0, 0);
    }
}

// Squeezes the unit's width to nothing and back twice, 0.35 seconds in all, then calls
// OnUnitFlipped.
void RudaDaZeZevuPageScene::OnClickUnit(UnitItem* unit) {
    engine::Node* node = unit ? unit->m_node : nullptr;
    if (!node) {
        return;
    }
    SoundConfigUtil::PlayEffect("sound/button_click.mp3", nullptr);
    if (engine::ui::PageView* pages = m_pageViewWrap->GetPageView()) {
        // Pages can't be turned during the flip; OnUnitFlipped enables them again.
        pages->setEnabled(false);
    }
    // A repeated tap drops the running flip together with its callback, so one map opens, not two.
    // The new flip still ends at full width.
    node->stopAllActions();
    node->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.05f, 0.0f, 1.0f), engine::DelayTime::create(0.1f),
         engine::ScaleTo::create(0.05f, 1.0f, 1.0f), engine::ScaleTo::create(0.05f, 0.0f, 1.0f),
         engine::DelayTime::create(0.05f), engine::ScaleTo::create(0.05f, 1.0f, 1.0f),
         engine::CallFunc::create([this, unit] { OnUnitFlipped(unit); })}));
}

void RudaDaZeZevuPageScene::OnUnitFlipped(UnitItem* unit) {
    // Enabled before the checks below, so the early returns don't leave the pages locked.
    if (engine::ui::PageView* pages = m_pageViewWrap->GetPageView()) {
        pages->setEnabled(true);
    }
    if (!m_pageViewWrap->CheckNodeClick(unit->m_node)) {
        return;
    }
    SelectGameUI* map = SelectGameUI::CreateUI(this);
    if (!map) {
        return;
    }
    // The map gets its own list of id and name pairs, built from the unit's lessons.
    CUtlVector<SelectGameUI::title_info_t> titles;
    for (const UnitItem::title_t& lesson : unit->m_lessons) {
        titles.AddToTail(SelectGameUI::title_info_t(lesson.first, lesson.second));
    }
    map->Init(titles, unit->m_name, GetSubject());
    // OnBackKeyDown finds the open map by this tag.
    map->setTag(kGameMapTag);
    addChild(map);
}

void RudaDaZeZevuPageScene::GoBackBySubject() {
    if (!m_listener) {
        return;
    }
    // The state change can shut the page down and release this scene while its method is still
    // running, so the hold comes before the listener call.
    HoldUntilPassEnd(this);
    // The codes match those of RudaDaZeZevuPage: 1 yuwen, 2 english, 3 math. Any other code stays
    // on this screen.
    switch (GetSubject()) {
    case 1:
        m_listener->OnYuWen();
        break;
    case 2:
        m_listener->OnEnglish();
        break;
    case 3:
        m_listener->OnMath();
        break;
    default:
        break;
    }
}

void RudaDaZeZevuPageScene::OnClickBack(engine::Ref* sender) {
    SoundConfigUtil::PlayEffect("sound/button_click.mp3", nullptr);
    if (auto* back = dynamic_cast<engine::ui::Widget*>(sender)) {
        // Disabled so that a second tap can't ask for the state change again.
        back->setEnabled(false);
    }
    for (const NiPointer<UnitItem>& unit : m_units) {
        if (unit->m_node) {
            // Stopping a flip also drops its callback, which would otherwise open a map while the
            // screen is being left.
            unit->m_node->stopAllActions();
        }
    }
    GoBackBySubject();
}

void RudaDaZeZevuPageScene::OnBackKeyDown() {
    // An open map gets the key first; the screen itself is left only when there is none.
    if (auto* map = dynamic_cast<SelectGameUI*>(getChildByTag(kGameMapTag))) {
        map->OnBackKeyDown();
        return;
    }
    GoBackBySubject();
}

void RudaDaZeZevuPageScene::OnClickChoose(engine::Ref*) {
    SoundConfigUtil::PlayEffect("sound/button_click.mp3", nullptr);
    if (SelectGradeVersionUI* picker = SelectGradeVersionUI::createUI(this)) {
        addChild(picker);
    }
}

void RudaDaZeZevuPageScene::OnSelectGameUIClosed() { SoundConfigUtil::AddSoundButton(m_root); }

// Requests with the code it is given, not the stored one.
void RudaDaZeZevuPageScene::UpdateGradeCode(const std::string& code) { RequestUnits(code); }

// Without a listener the subject is 1, the same default the page uses.
int RudaDaZeZevuPageScene::GetSubject() { return m_listener ? m_listener->GetSubject() : 1; }

// This and the forwarding methods below do nothing once the listener is gone: writes are dropped
// and the reads that return a string give an empty one.
void RudaDaZeZevuPageScene::WriteEdition(std::string& edition) {
    if (m_listener) {
        m_listener->WriteEdition(edition);
    }
}

std::string RudaDaZeZevuPageScene::ReadEdition(int subject) {
    return m_listener ? m_listener->ReadEdition(subject) : std::string();
}

void RudaDaZeZevuPageScene::WriteGrade(std::string& grade) {
    if (m_listener) {
        m_listener->WriteGrade(grade);
    }
}

void RudaDaZeZevuPageScene::WriteGradeCode(std::string& code1, std::string& code2) {
    if (m_listener) {
        m_listener->WriteGradeCode(code1, code2);
    }
}

std::string RudaDaZeZevuPageScene::ReadGrade(int subject) {
    return m_listener ? m_listener->ReadGrade(subject) : std::string();
}

// Without a listener both arguments keep their values, so callers should pass in empty strings, as
// onEnter does.
void RudaDaZeZevuPageScene::ReadGradeCode(int subject, std::string& code1, std::string& code2) {
    if (m_listener) {
        m_listener->ReadGradeCode(subject, code1, code2);
    }
}

void RudaDaZeZevuPageScene::WriteGradeName(std::string& name) {
    if (m_listener) {
        m_listener->WriteGradeName(name);
    }
}

std::string RudaDaZeZevuPageScene::ReadGradeName(int subject) {
    return m_listener ? m_listener->ReadGradeName(subject) : std::string();
}

void RudaDaZeZevuPageScene::Exit() {
    if (m_listener) {
        // Held for the same reason as in GoBackBySubject.
        HoldUntilPassEnd(this);
        m_listener->Exit();
    }
}

/*
 * Draws the classroom home: a mascot, three subject buttons and, once a subject is chosen, its row
 * of buttons. A tap goes to the listener; setStatus then drives the picture, from HideUI through
 * ShowSubjectUI to MoveRowIntoList on the way in, and from HideSubjectUI through RemoveRow to
 * ShowUI on the way back. With animation, each stage is started by a callback at the end of the
 * one before, and m_busy blocks taps meanwhile. The scene is shared between pages: Acquire finds
 * the running one or builds it.
 */
#include "classroom/HomePageScene.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/Spew.h"
#include "classroom/HongbaoUI.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Widget.h"
#include "examine/ExamineBoardUtil.h"
#include "game/ReleaseAfterPass.h"
#include "util/ListViewWrapper.h"
#include "util/ResourceUtil.h"
#include "util/ServerConfig.h"

namespace {

using engine::Vec2;

// Each name is at once a button in the menu, the base name of the row's layout file and the
// subject id, so the spelling counts: HomePage asks for a page called "english", while the button
// here is "English". m_homePositions follows this order.
const char* const kSubjects[3] = {"yuwen", "math", "English"};

// Outlive every scene: the row scrolls back to the last tapped button, and the popup opens by itself once.
float g_rememberedPercent = 0;
bool g_popupShown = false;

float VisibleWidth() { return engine::Director::getInstance()->getVisibleSize().width; }

bool IsSubject(const std::string& name) { return name == "yuwen" || name == "math" || name == "English"; }

CUtlVector<int> Ints(std::initializer_list<int> values) {
    CUtlVector<int> out;
    for (int v : values) out.AddToTail(v);
    return out;
}

void AddVideoButtons(const ServerConfig::SubjectVideo& videos, CUtlVector<std::string>& names) {
    CUtlVector<int> types;
    videos.GetTypeList(types);
    for (int i = 0; i < types.Count(); ++i) {
        names.AddToTail("btn_" + std::to_string(types[i]));
    }
}

// One step of a flip-walk: a tenth of the way (or none) with the x-scale going to 0 or 1 (or kept).
enum Step { kMove, kMove0, kMove1, kScale0, kScale1, kPause };

// Both forms have 16 steps, ten of them moves, and run side by side like the two faces of a
// turning card. The button closes in step 1, the background opens in step 2 and closes in step 3,
// and the button opens again in step 4. Changing one form alone would break this alternation.
const std::vector<Step>& WalkForm(bool buttonForm) {
    static const std::vector<Step> button = {kMove0, kMove, kMove,   kMove1, kMove0, kMove,  kMove,  kMove1,
                                             kMove0, kMove, kPause, kScale1, kScale0, kPause, kPause, kScale1};
    static const std::vector<Step> background = {kMove,  kMove1, kMove0, kMove,  kMove,   kMove1, kMove0, kMove,
                                                 kMove,  kMove1, kScale0, kPause, kPause, kScale1, kScale0, kPause};
    return buttonForm ? button : background;
}

}  // namespace

engine::Scene* HomePageScene::createScene() {
    engine::Scene* scene = engine::Scene::create();
    scene->setTag(kTag);
    if (HomePageScene* layer = create()) {
        layer->setTag(kTag);
        scene->addChild(layer);
    }
    return scene;
}

HomePageScene* HomePageScene::Running() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    if (!scene || scene->getTag() != kTag) {
        return nullptr;
    }
    return dynamic_cast<HomePageScene*>(scene->getChildByTag(kTag));
}

// Gives the caller a reference of its own, which it must release. `made` tells it that the home
// scene was not running, so a new one was built and, given a parent, handed to it.
HomePageScene* HomePageScene::Acquire(GameState::IDelegate* parent, bool& made) {
    HomePageScene* layer = Running();
    made = !layer;
    engine::Scene* scene = nullptr;
    if (made) {
        scene = createScene();
        layer = dynamic_cast<HomePageScene*>(scene->getChildByTag(kTag));
    }
    if (layer) {
        layer->retain();
    }
    if (scene && parent) {
        parent->ChangeScene(scene, 0);
    }
    return layer;
}

HomePageScene::~HomePageScene() { ReleaseMascot(); }

bool HomePageScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_layout = engine::ui::LayoutLoader::createNode("homepage.csb");
    ResourceUtil::PopImageSearchPath();
    if (!m_layout) {
        Warning("HomePageScene: homepage.csb is missing\n");
        return true;  // an empty screen; the pages still work
    }
    addChild(m_layout);
    for (const char* name : kSubjects) {
        auto* button = dynamic_cast<engine::ui::Widget*>(Ui(name));
        // A missing button still gets an entry, because ShowUI looks positions up by the index in
        // kSubjects.
        m_homePositions.AddToTail(button ? button->getPosition() : Vec2());
        if (button) {
            const std::string subject = name;
            button->addClickEventListener([this, subject](engine::Ref* sender) { OnClickMenu(sender, subject); });
        }
    }
    if (engine::Node* anim = ExamineBoardUtil::FindNode(m_layout, "anim")) {
        m_mascot = new AnimPimoManager(anim);
    }
    return true;
}

void HomePageScene::onExit() {
    // The mascot goes when the scene leaves the screen and is not built again, so whatever uses
    // m_mascot checks it first, delayed callbacks included.
    ReleaseMascot();
    engine::Layer::onExit();
}

void HomePageScene::ReleaseMascot() {
    if (m_mascot) {
        m_mascot->Shutdown();
        delete m_mascot;
        m_mascot = nullptr;
    }
}

engine::Node* HomePageScene::Ui(const std::string& name) const {
    engine::Node* ui = m_layout ? m_layout->getChildByName("ui") : nullptr;
    return ui ? ExamineBoardUtil::FindNode(ui, name) : nullptr;
}

void HomePageScene::OnClickMenu(engine::Ref* sender, const std::string& name) {
    if (m_busy) {
        return;
    }
    if (auto* button = dynamic_cast<engine::ui::Widget*>(sender)) {
        // Stays off until ShowUI enables the buttons again, so a second tap cannot ask for the
        // page twice.
        button->setEnabled(false);
    }
    if (name == "yuwen") {
        Msg("onYuWen\n");
        if (m_listener) m_listener->OnYuWen();
    } else if (name == "math") {
        Msg("onMath\n");
        if (m_listener) m_listener->OnMath();
    } else {
        Msg("onEnglish\n");
        if (m_listener) m_listener->OnEnglish();
    }
}

// Starts the intro, which OnAnimComplete carries on: 9 once, then 10 in a loop while the
// background slides for 1.5 seconds, then 11 and 12. The menu springs in when 11 ends, and after
// 12 the mascot idles on 1 with 3 as its extra.
void HomePageScene::StartAnim() {
    if (!m_mascot) {
        return;
    }
    m_mascot->SetListener(this);
    m_mascot->Play(9, false);
}

void HomePageScene::OnAnimComplete(int number) {
    if (!m_mascot || !m_layout) {
        return;
    }
    switch (number) {
    case 9: {
        m_mascot->Play(10, true);
        auto playSequence = engine::CallFunc::create([this] {
            if (m_mascot) m_mascot->Play(Ints({11, 12}));
        });
        if (engine::Node* bg = m_layout->getChildByName("bg")) {
            bg->runAction(engine::Sequence::create({engine::MoveTo::create(1.5f, Vec2(0, 0)), playSequence}));
        } else {
            runAction(engine::Sequence::create({engine::DelayTime::create(1.5f), playSequence}));
        }
        break;
    }
    case 11:
        if (engine::Node* ui = m_layout->getChildByName("ui")) {
            ui->runAction(engine::Sequence::create(
                {engine::EaseElasticOut::create(engine::MoveTo::create(1.0f, Vec2(0, 0))),
                 engine::CallFunc::create([this] { InitHongbao(); })}));
        } else {
            InitHongbao();
        }
        break;
    case 12:
        m_mascot->Play(1, Ints({3}), 15);
        break;
    default:
        break;
    }
}

void HomePageScene::playPimoAnim(const std::string& name) {
    if (!m_mascot) {
        return;
    }
    if (name == "yuwen") {
        m_mascot->Play(1, Ints({2, 4, 5}), 15);
    } else if (name == "English") {
        m_mascot->Play(1, Ints({2, 5, 6, 8}), 15);
    } else if (name == "math") {
        m_mascot->Play(1, Ints({2, 5, 7}), 15);
    } else {
        m_mascot->Play(1, Ints({3}), 15);
    }
}

// A subject name opens that subject; another name returns to the menu. For a subject, `animate`
// false sets the end state at once. For the menu, `animate` true does nothing, since the intro of
// a new scene shows it, and false folds an open row away with its animation.
void HomePageScene::setStatus(const std::string& name, bool animate) {
    if (IsSubject(name)) {
        m_subject = name;
        playPimoAnim(name);
        if (animate) {
            HideUI(name);
            return;
        }
        if (m_layout) {
            if (engine::Node* bg = m_layout->getChildByName("bg")) bg->setPosition(Vec2(0, 0));
            if (engine::Node* ui = m_layout->getChildByName("ui")) {
                ui->setPosition(Vec2(0, 0));
                ui->setVisible(false);
            }
        }
        ShowSubjectUI(name, false);
        // The intro, which otherwise adds the badge, does not run on this path.
        InitHongbao();
        return;
    }
    if (animate) {
        return;
    }
    playPimoAnim(name);
    if (m_row) {
        HideSubjectUI();
    } else if (!m_subject.empty()) {
        // Back while the menu was still changing over: the row never came, so the menu comes straight back.
        for (const char* subject : kSubjects) {
            // The chosen button's sequence ends in ShowSubjectUI; left running, it would open the
            // row over the restored menu.
            if (engine::Node* button = Ui(subject)) button->stopAllActions();
        }
        if (engine::Node* bg = Ui("btnBG")) bg->stopAllActions();
        ShowUI();
    }
}

// True for a button left of the chosen one in the order yuwen, math, English. With math chosen,
// yuwen leaves to the left and English to the right.
bool HomePageScene::LeavesLeft(const std::string& button, const std::string& chosen) {
    return (button == "yuwen" && (chosen == "math" || chosen == "English")) ||
           (button == "math" && chosen == "English");
}

// Clears the menu for the chosen subject. The chosen button bounces for 0.5 seconds and then turns
// its way to the middle in 0.8 seconds, while the other two slide out between 0.7 and 1.0 seconds.
// ShowSubjectUI follows at 1.3 seconds, with m_busy still set.
void HomePageScene::HideUI(const std::string& name) {
    engine::Node* chosen = Ui(name);
    engine::Node* buttonBg = Ui("btnBG");
    if (!Ui("yuwen") || !Ui("math") || !Ui("English") || !buttonBg) {
        return;
    }
    m_busy = true;
    const float w = VisibleWidth();
    const float away = w * 2 / 3;
    for (const char* subject : kSubjects) {
        if (subject == name) continue;
        const float dx = LeavesLeft(subject, name) ? -away : away;
        Ui(subject)->runAction(engine::Sequence::create(
            {engine::DelayTime::create(0.7f), engine::MoveBy::create(0.3f, Vec2(dx, 0))}));
    }
    const Vec2 from = chosen->getPosition();
    const Vec2 to(w / 2, from.y);
    buttonBg->stopAllActions();
    // Starts closed, at x-scale 0: the background form begins with a plain move and has to be
    // unseen until its second step.
    buttonBg->setPosition(from);
    buttonBg->setScaleX(0);
    buttonBg->setVisible(true);
    // The delay equals the five bounces of 0.1 seconds, which puts both walks in step; a change to
    // one needs the same in the other.
    buttonBg->runAction(engine::Sequence::create({engine::DelayTime::create(0.5f), FlipWalk(from, to, false)}));

    auto bounce = [](float dy, float sx, float sy) {
        return engine::Spawn::create({engine::MoveBy::create(0.1f, Vec2(0, dy)), engine::ScaleTo::create(0.1f, sx, sy)});
    };
    // The heights add up to 0 (50 - 40 + 20 - 20 - 10) and the last scale is 1, so the walk starts
    // from `from` undistorted.
    chosen->runAction(engine::Sequence::create({
        bounce(50, 1.2f, 0.8f),
        bounce(-40, 0.8f, 1.2f),
        bounce(20, 1.1f, 0.9f),
        bounce(-20, 0.9f, 1.1f),
        bounce(-10, 1, 1),
        FlipWalk(from, to, true),
        engine::CallFunc::create([this, name] {
            if (engine::Node* ui = m_layout->getChildByName("ui")) ui->setVisible(false);
            ShowSubjectUI(name, true);
        }),
    }));
}

// Brings the menu back the way HideUI took it away: the other two buttons slide in for 0.3 seconds
// while the chosen one turns its way from the middle to its place in 0.8 seconds. m_subject tells
// them apart, so it is cleared at the end, together with m_busy.
void HomePageScene::ShowUI() {
    engine::Node* ui = m_layout ? m_layout->getChildByName("ui") : nullptr;
    if (!ui) {
        m_subject.clear();
        m_busy = false;
        return;
    }
    ui->setVisible(true);
    const float w = VisibleWidth();
    const float away = w * 2 / 3;
    engine::Node* current = nullptr;
    Vec2 currentHome;
    for (int i = 0; i < 3; ++i) {
        auto* button = dynamic_cast<engine::ui::Widget*>(Ui(kSubjects[i]));
        if (!button) continue;
        button->setEnabled(true);
        const Vec2 home = m_homePositions[i];
        if (kSubjects[i] == m_subject) {
            current = button;
            currentHome = home;
            continue;
        }
        if (!IsSubject(m_subject)) {
            button->setPosition(home);
            continue;
        }
        const float dx = LeavesLeft(kSubjects[i], m_subject) ? -away : away;
        // Set from the stored home place, not from where the button is, so a slide that was cut
        // short leaves no offset. With a width of 900, a yuwen button at home on 200 starts at
        // -400 and moves by 600.
        button->setPosition(Vec2(home.x + dx, home.y));
        button->runAction(engine::MoveBy::create(0.3f, Vec2(-dx, 0)));
    }
    if (!current) {
        m_subject.clear();
        m_busy = false;
        return;
    }
    const Vec2 from(w / 2, currentHome.y);
    // A bounce or turn stopped midway can leave the button squeezed.
    current->setScale(1);
    current->setPosition(from);
    current->runAction(engine::Sequence::create({FlipWalk(from, currentHome, true), engine::CallFunc::create([this] {
                                                     m_subject.clear();
                                                     m_busy = false;
                                                 })}));
    if (engine::Node* buttonBg = Ui("btnBG")) {
        buttonBg->setPosition(from);
        buttonBg->runAction(FlipWalk(from, currentHome, false));
    }
}

CUtlVector<std::string> HomePageScene::RowNames(const std::string& subject) {
    CUtlVector<std::string> names;
    const ServerConfig* config = ServerConfig::Instance();
    if (subject == "yuwen") {
        for (const char* n : {"chengyu", "rudadazezevu", "zhili"}) names.AddToTail(n);
        AddVideoButtons(config->GetFirstSubjectVideo(), names);
        names.AddToTail("jingdian");
    } else if (subject == "math") {
        for (const char* n : {"rozodor", "rudadazezevu", "zhili"}) names.AddToTail(n);
    } else if (subject == "English") {
        for (const char* n : {"diandu", "rudadazezevu", "zhili", "suisheng"}) names.AddToTail(n);
        AddVideoButtons(config->GetSecondSubjectVideo(), names);
    }
    return names;
}

// Loads the subject's row, puts each button into a wrapper of its own and places the wrappers side
// by side, hidden. They then fly in one after another or go straight into the list. The early
// returns clear m_busy themselves, as MoveRowIntoList, which otherwise does so, is not reached.
void HomePageScene::ShowSubjectUI(const std::string& name, bool animate) {
    if (!m_layout) {
        m_busy = false;
        return;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* row = engine::ui::LayoutLoader::createNode(name + ".csb");
    ResourceUtil::PopImageSearchPath();
    if (!row) {
        Warning("HomePageScene: %s.csb is missing\n", name.c_str());
        m_busy = false;
        return;
    }
    m_row = row;
    m_layout->addChild(row);
    engine::Node* rowBg = row->getChildByName("bg");
    if (auto* close = ExamineBoardUtil::Find<engine::ui::Widget>(rowBg, "btnClose")) {
        close->addClickEventListener([this](engine::Ref* sender) { OnClickRowClose(sender); });
    }

    const float w = VisibleWidth();
    const CUtlVector<std::string> names = RowNames(name);
    m_names.RemoveAll();
    m_wrappers.RemoveAll();
    std::vector<engine::ui::Widget*> buttons;
    for (int i = 0; i < names.Count(); ++i) {
        auto* button = ExamineBoardUtil::Find<engine::ui::Widget>(row, names[i]);
        if (!button) {
            // A video type the row has no button for.
            Warning("HomePageScene: %s has no button %s\n", name.c_str(), names[i].c_str());
            continue;
        }
        m_names.AddToTail(names[i]);
        buttons.push_back(button);
    }
    m_list = ExamineBoardUtil::Find<engine::ui::ListView>(row, "container");
    if (m_list) {
        m_list->setBackGroundColorOpacity(0);
        m_list->setBounceEnabled(true);
        m_list->setSwallowTouches(false);
        m_list->setScrollBarEnabled(false);
        m_list->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            OnListTouch(dynamic_cast<engine::ui::Widget*>(sender), static_cast<int>(type));
        });
    }
    const float listY = m_list ? m_list->getPositionY() : 0;
    float x = 0;
    m_visibleCount = 0;
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        engine::ui::Widget* button = buttons[i];
        const std::string wrapperName = "layout_" + m_names[static_cast<int>(i)];
        auto* wrapper = dynamic_cast<engine::ui::Widget*>(row->getChildByName(wrapperName));
        if (!wrapper) {
            wrapper = engine::ui::Layout::create();
            wrapper->setName(wrapperName);
        }
        const engine::Size size = button->getContentSize();
        // Three buttons share the screen evenly: at a width of 900 a button of 200 gets a gap of
        // 100, so each wrapper is 300 wide. Other counts use the fixed gap and may run past the
        // edge.
        const float gap = names.Count() == 3 ? w / 3 - size.width : kGap;
        button->setVisible(true);
        button->retain();
        button->removeFromParent();
        wrapper->addChild(button);
        button->release();
        button->setPosition(Vec2(gap / 2 + size.width / 2, size.height / 2));
        // Lets the list see touches that start on a button; OnListTouch needs them to tell a tap
        // from a drag.
        button->setSwallowTouches(false);
        button->addClickEventListener([this](engine::Ref* sender) { OnClickRowButton(sender); });
        wrapper->setContentSize(engine::Size(size.width + gap, size.height));
        wrapper->setPosition(Vec2(x, listY));
        wrapper->setVisible(false);
        if (!wrapper->getParent()) row->addChild(wrapper);
        // Counts the wrappers whose left edge is on the screen, which are the ones that fly in.
        // With wrappers of 350 on 900, those at 0, 350 and 700 count and the one at 1050 does not.
        if (x < w) ++m_visibleCount;
        x += wrapper->getContentSize().width;
        m_wrappers.AddToTail(wrapper);
    }

    if (!animate) {
        MoveRowIntoList();
        return;
    }
    if (rowBg) {
        rowBg->setScale(0);
        rowBg->runAction(engine::EaseElasticOut::create(engine::ScaleTo::create(1.0f, 1)));
    }
    // With no wrapper there is no last sequence to call MoveRowIntoList, and m_busy would stay
    // set.
    if (m_visibleCount == 0) {
        MoveRowIntoList();
        return;
    }
    for (int i = 0; i < m_visibleCount; ++i) {
        engine::ui::Widget* wrapper = m_wrappers[i];
        const Vec2 place = wrapper->getPosition();
        const engine::Size size = wrapper->getContentSize();
        const Vec2 start(w / 2 - size.width / 2, place.y + size.height / 2);
        std::vector<engine::FiniteTimeAction*> steps = {
            engine::DelayTime::create(0.1f * static_cast<float>(i + 1)),
            engine::CallFunc::create([wrapper, start] {
                wrapper->setPosition(start);
                wrapper->setScale(0.5f);
                wrapper->setVisible(true);
            }),
            engine::Spawn::create({engine::ScaleTo::create(0.3f, 1), Parabola(0.5f, start, place, 0, 60)}),
            engine::MoveBy::create(0.1f, Vec2(0, 20)),
            engine::MoveBy::create(0.1f, Vec2(0, -20)),
            engine::MoveBy::create(0.1f, Vec2(0, 10)),
            engine::MoveBy::create(0.1f, Vec2(0, -10)),
        };
        // Each sequence takes 0.9 seconds after its delay, so the wrapper with the longest delay
        // lands last: with three, at 1.2 seconds.
        if (i == m_visibleCount - 1) {
            steps.push_back(engine::CallFunc::create([this] { MoveRowIntoList(); }));
        }
        wrapper->runAction(engine::Sequence::create(steps));
    }
}

// Ends the opening: the wrappers, also those off the screen that did not fly, become list items in
// order, and taps are allowed again.
void HomePageScene::MoveRowIntoList() {
    for (int i = 0; i < m_wrappers.Count(); ++i) {
        engine::ui::Widget* wrapper = m_wrappers[i];
        wrapper->setVisible(true);
        if (!m_list) continue;
        wrapper->retain();
        wrapper->removeFromParent();
        m_list->pushBackCustomItem(wrapper);
        wrapper->release();
    }
    m_busy = false;
    if (m_list) {
        // The items are laid out first, since the jump needs the list's full width.
        m_list->refreshView();
        m_list->jumpToPercentHorizontal(g_rememberedPercent);
    }
}

float HomePageScene::ScrollPercentFor(const CUtlVector<std::string>& names, const std::string& name, float itemWidth,
                                      float visibleWidth) {
    int index = -1;
    for (int i = 0; i < names.Count(); ++i) {
        if (names[i] == name) {
            index = i;
            break;
        }
    }
    if (name.empty() || index < 0 || itemWidth <= 0) {
        return 0;
    }
    const float shown = visibleWidth / itemWidth;
    const float n = static_cast<float>(names.Count());
    if (n <= shown) {
        return 0;  // everything fits: nothing to scroll
    }
    // Puts the middle of the item in the middle of the screen, taking one width for all items.
    // With six items of 300 on 900, three are shown: index 3 gives (3 - 1.5 + 0.5) * 100 / 3,
    // about 67; index 0 gives -33 and index 5 gives 133, which become 0 and 100.
    const float percent = (static_cast<float>(index) - shown * 0.5f + 0.5f) * 100 / (n - shown);
    return std::min(100.0f, std::max(0.0f, percent));
}

float HomePageScene::GetRememberedPercent() { return g_rememberedPercent; }

void HomePageScene::ResetRemembered() {
    g_rememberedPercent = 0;
    g_popupShown = false;
}

void HomePageScene::OnListTouch(engine::ui::Widget* list, int type) {
    TapOrDrag::OnTouch(list, static_cast<engine::ui::Widget::TouchEventType>(type), m_touching, m_dragged);
}

// Needs m_touching set and m_dragged clear, both kept by OnListTouch, so that the end of a scroll
// does not open a button.
void HomePageScene::OnClickRowButton(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::ui::Widget*>(sender);
    if (m_busy || !m_touching || m_dragged || !m_clickListener || !button) {
        return;
    }
    float itemWidth = 0;
    if (m_list && !m_list->getItems().empty()) {
        itemWidth = m_list->getItems().front()->getContentSize().width;
    }
    // Stored before the listener runs, which may leave this scene; the next MoveRowIntoList
    // scrolls back to it.
    g_rememberedPercent = ScrollPercentFor(m_names, button->getName(), itemWidth, VisibleWidth());
    m_clickListener->OnClickButton(button);
}

void HomePageScene::OnClickRowClose(engine::Ref* sender) {
    if (m_busy || !m_clickListener) {
        return;
    }
    g_rememberedPercent = 0;
    m_clickListener->OnClickClose(sender);
}

// Folds the row away: wrappers on the screen shrink one after another towards the middle, then
// `done` removes the row and starts ShowUI. m_busy, set here, stays until ShowUI is through.
void HomePageScene::HideSubjectUI() {
    if (!m_row) {
        return;
    }
    m_busy = true;
    const float w = VisibleWidth();
    std::vector<engine::ui::Widget*> leaving;
    for (int i = 0; i < m_wrappers.Count(); ++i) {
        engine::ui::Widget* wrapper = m_wrappers[i];
        if (m_list && m_list->getIndex(wrapper) >= 0) {
            const engine::Rect box = wrapper->getBoundingBox();
            const Vec2 worldOrigin = wrapper->getParent()->convertToWorldSpace(box.origin);
            if (worldOrigin.x + box.size.width <= 0 || worldOrigin.x >= w) {
                continue;
            }
            wrapper->retain();
            m_list->removeItem(m_list->getIndex(wrapper));
            m_row->addChild(wrapper);
            wrapper->release();
            // The world corner was read while the item was still in the list. A position refers to
            // the anchor, not the corner, so size times anchor is added: a width of 300 with
            // anchor 0.5 adds 150.
            wrapper->setPosition(m_row->convertToNodeSpace(worldOrigin) +
                                 Vec2(box.size.width * wrapper->getAnchorPoint().x,
                                      box.size.height * wrapper->getAnchorPoint().y));
        } else if (wrapper->getParent() == m_row && wrapper->isVisible()) {
            wrapper->stopAllActions();  // still arriving
            wrapper->setScale(1);
        } else {
            continue;
        }
        leaving.push_back(wrapper);
    }
    if (m_list) {
        m_list->setVisible(false);
    }
    float delay = 0.1f;
    for (engine::ui::Widget* wrapper : leaving) {
        const engine::Size size = wrapper->getContentSize();
        const Vec2 anchor = wrapper->getAnchorPoint();
        // Moves the anchor to the middle without a visible jump, so the wrapper shrinks around its
        // centre: anchor 0, x 100 and width 300 give a centre of 250.
        const Vec2 centre = wrapper->getPosition() + Vec2(size.width * (0.5f - anchor.x), size.height * (0.5f - anchor.y));
        wrapper->setAnchorPoint(Vec2(0.5f, 0.5f));
        wrapper->setPosition(centre);
        wrapper->runAction(engine::Sequence::create({
            engine::DelayTime::create(delay),
            engine::Spawn::create({engine::ScaleTo::create(0.5f, 0.5f), Parabola(0.5f, centre, Vec2(w / 2, centre.y), 0, 60)}),
            engine::ScaleTo::create(0.2f, 0),
        }));
        delay += 0.1f;
    }
    auto done = engine::CallFunc::create([this] {
        RemoveRow();
        ShowUI();
    });
    // The loop leaves `delay` one step past the last wrapper, which ends at delay + 0.6; `done`
    // comes at 0.3 + delay + 0.4, 0.1 seconds later. With three wrappers that is 1.0 and 1.1
    // seconds. Both branches must keep this margin, because RemoveRow takes the wrappers away.
    if (engine::Node* rowBg = m_row->getChildByName("bg")) {
        rowBg->stopAllActions();
        rowBg->runAction(engine::Sequence::create(
            {engine::ScaleTo::create(0.3f, 0), engine::DelayTime::create(delay + 0.4f), done}));
    } else {
        m_row->runAction(engine::Sequence::create({engine::DelayTime::create(0.3f + delay + 0.4f), done}));
    }
}

void HomePageScene::RemoveRow() {
    if (!m_row) {
        return;
    }
    // The row's own action is running this.
    HoldUntilPassEnd(m_row);
    m_row->removeFromParent();
    // The pointers below lead into the row, so they go with it; a null m_row also tells setStatus
    // that no row is open.
    m_row = nullptr;
    m_list = nullptr;
    m_wrappers.RemoveAll();
    m_names.RemoveAll();
    m_visibleCount = 0;
    m_touching = false;
    m_dragged = false;
}

void HomePageScene::InitHongbao() {
    if (!ServerConfig::Instance()->IsActivityEnable("wushui") || !m_layout) {
        return;
    }
    engine::Node* activity = ExamineBoardUtil::FindNode(m_layout, "activity");
    // Both the intro and setStatus lead here, so a badge already added ends the call instead of
    // being doubled.
    if (!activity || !activity->getChildren().empty()) {
        return;
    }
    ResourceUtil::PuseImageSearchPath(kActivityFolder);
    engine::Node* badge = engine::ui::LayoutLoader::createNode("anim_2.csb");
    engine::ui::Timeline* timeline = badge ? engine::ui::LayoutLoader::createTimeline("anim_2.csb") : nullptr;
    ResourceUtil::PopImageSearchPath();
    if (!badge) {
        Warning("HomePageScene: the activity badge is missing\n");
        return;
    }
    activity->addChild(badge);
    if (timeline) {
        badge->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    if (auto* box = ExamineBoardUtil::Find<engine::ui::Widget>(badge, "touch_box")) {
        box->setTouchEnabled(true);
        box->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::BEGAN) {
                OpenHongbao();
            }
        });
    }
    // The flag outlives the scene, so a rebuilt home shows the badge without opening the popup
    // again, until ResetRemembered clears it.
    if (!g_popupShown) {
        g_popupShown = true;
        OpenHongbao();
    }
}

void HomePageScene::OpenHongbao() {
    if (HongbaoUI* popup = HongbaoUI::create()) {
        addChild(popup);
    }
}

// Builds a walk of 16 steps of 0.05 seconds, 0.8 in all. The k-th move goes to k tenths of the
// way, so from x 100 to 450 the third ends at 205 and the tenth at 450.
engine::ActionInterval* HomePageScene::FlipWalk(const Vec2& from, const Vec2& to, bool buttonForm) {
    constexpr float kStep = 0.05f;
    std::vector<engine::FiniteTimeAction*> steps;
    int moves = 0;
    for (Step step : WalkForm(buttonForm)) {
        engine::FiniteTimeAction* move = nullptr;
        if (step == kMove || step == kMove0 || step == kMove1) {
            ++moves;
            move = engine::MoveTo::create(kStep, from + (to - from) * (static_cast<float>(moves) / 10));
        }
        engine::FiniteTimeAction* scale = nullptr;
        if (step == kMove0 || step == kScale0) {
            scale = engine::ScaleTo::create(kStep, 0, 1);
        } else if (step == kMove1 || step == kScale1) {
            scale = engine::ScaleTo::create(kStep, 1, 1);
        }
        // A move and a scale of one step run together; one after the other they would lengthen
        // this walk and put it out of step with the other form.
        if (move && scale) {
            steps.push_back(engine::Spawn::create({move, scale}));
        } else if (move || scale) {
            steps.push_back(move ? move : scale);
        } else {
            steps.push_back(engine::DelayTime::create(kStep));
        }
    }
    return engine::Sequence::create(steps);
}

// Bends the way with a Bezier curve whose control points lie at a quarter and half of the
// horizontal distance. Their lift is the cosine of the angle times their own x: at 60 degrees and
// height 0, going from (400, 100) to x 0, they are (300, 250) and (200, 200).
engine::ActionInterval* HomePageScene::Parabola(float t, const Vec2& from, const Vec2& to, float height,
                                                float angle) {
    constexpr float kPi = 3.14159f;
    const float rise = std::cos(angle * kPi / 180);
    engine::BezierConfig config;
    config.controlPoint1.x = from.x + (to.x - from.x) / 4;
    config.controlPoint2.x = from.x + (to.x - from.x) / 2;
    config.controlPoint1.y = height + from.y + rise * config.controlPoint1.x;
    config.controlPoint2.y = height + from.y + rise * config.controlPoint2.x;
    config.endPosition = to;
    return engine::BezierTo::create(t, config);
}

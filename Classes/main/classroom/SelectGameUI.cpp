/*
 * Shows the games of one unit as a path of stones on pages that scroll sideways, with a mascot
 * that rides along and walks back to the centre. Init stores the lessons and sends the request;
 * the reply becomes a flat list in which a signpost precedes each lesson's games, LayOutPages
 * deals that list out to slots, and InitUI builds the pages and starts the frame updater. From
 * then on touches only set flags and an offset, which Update reads to move the mascot and
 * OnClickStarItem reads to tell a tap from a drag. Quiz results pass through to the delegate, and
 * Close ends everything once.
 */
#include "classroom/SelectGameUI.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "base/Spew.h"
#include "classroom/ClassroomReply.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/KeyValueStore.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/nodes/ParticleSystem.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "game/ReleaseAfterPass.h"
#include "player/CurrentUser.h"
#include "util/AppSettings.h"
#include "util/MessageBoxUtil.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"
#include "vesk/Vesk.h"

namespace {

const char* const kFolder = "classroom/select_game";
const float kMascotY = 153;
bool g_actedOnce = false;  // the first end of "stand" in the process always plays "action1"

// A null root gives null, so lookups can be nested and only the last result needs a test.
engine::Node* FindIn(engine::Node* root, const std::string& name) {
    return root ? root->findChildByName(name) : nullptr;
}

// A layout of the folder with its timeline running on it (held at frame 0 until played).
engine::Node* LoadAnimated(const std::string& file, engine::ui::Timeline** timeline) {
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    engine::ui::Timeline* made = node ? engine::ui::LayoutLoader::createTimeline(file) : nullptr;
    if (made) {
        node->runAction(made);
    }
    // Written on failure too, so the caller's pointer becomes null rather than keeping an earlier
    // timeline.
    if (timeline) {
        *timeline = made;
    }
    return node;
}

void AddParticle(engine::Node* parent, const char* plist, float seconds, const engine::Vec2& at) {
    if (!parent) {
        return;
    }
    // The folder is pushed here as well because Update gets here long after InitUI has popped its
    // own path.
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::ParticleSystem* particle = engine::ParticleSystem::create(plist);
    ResourceUtil::PopImageSearchPath();
    if (!particle) {
        return;
    }
    particle->setDuration(seconds);
    particle->setAutoRemoveOnFinish(true);
    particle->setPosition(at);
    parent->addChild(particle);
}

}  // namespace

// The result is autoreleased, so the caller has to add it to a parent or retain it. The delegate
// is set after init and can't be used in there.
SelectGameUI* SelectGameUI::CreateUI(IDelegate* delegate) {
    SelectGameUI* ui = new (std::nothrow) SelectGameUI();
    if (!ui || !ui->init()) {
        delete ui;
        return nullptr;
    }
    ui->autorelease();
    ui->m_delegate = delegate;
    return ui;
}

SelectGameUI::~SelectGameUI() {
    if (m_updater) {
        // The reference taken in InitUI is still held here, so the updater exists for this call.
        // After Close this is the second Shutdown on the same updater, which therefore has to bear
        // repeating.
        m_updater->Shutdown();
        m_updater->release();
    }
}

engine::ui::ListView* SelectGameUI::GetList() const {
    return dynamic_cast<engine::ui::ListView*>(FindIn(m_root, "bgContainer"));
}

// Null until InitUI has added the container, so callers test the result.
engine::Node* SelectGameUI::ParticleContainer() const {
    return m_root ? m_root->getChildByName("particleContainer") : nullptr;
}

// Succeeds even when the layout can't be loaded; m_root then stays null, and the later methods
// test for that.
bool SelectGameUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("SelectGame.csb");
    engine::Node* background = engine::ui::LayoutLoader::createNode("guanqia.csb");
    if (m_root) {
        addChild(m_root);
        if (auto* back = dynamic_cast<engine::ui::Widget*>(FindIn(m_root, "btnBack"))) {
            back->addClickEventListener([this](engine::Ref*) {
                SoundConfigUtil::PlayEffect("sound/button_click.mp3", nullptr);
                Close();
            });
        }
        if (engine::Node* check = FindIn(m_root, "CheckBox_1")) {
            check->setVisible(false);
        }
        SoundConfigUtil::AddSoundButton(m_root);
        if (engine::ui::ListView* list = GetList()) {
            list->setBackGroundColorOpacity(0);
            list->setSwallowTouches(false);
            // The list stays disabled until InitUI has real pages to scroll.
            list->setEnabled(false);
            list->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
                OnListTouch(sender, static_cast<int>(type));
            });
            // A page with the bare background fills the screen while the request runs; InitUI
            // clears it together with the other items.
            engine::ui::Layout* page = engine::ui::Layout::create();
            page->setContentSize(engine::Director::getInstance()->getVisibleSize());
            if (background) {
                page->addChild(background);
            }
            list->pushBackCustomItem(page);
        }
    }
    ResourceUtil::PopImageSearchPath();
    return true;
}

void SelectGameUI::Init(const CUtlVector<title_info_t>& titles, const std::string& unitName, int subject) {
    m_titles.AddVectorToTail(titles);
    m_subject = subject;
    if (auto* title = dynamic_cast<engine::ui::Text*>(FindIn(FindIn(m_root, "bgTitle"), "txtTitle"))) {
        // size() counts bytes, not characters: 17 characters of three UTF-8 bytes each make 51 and
        // already get font size 20.
        if (unitName.size() > 50) {
            title->setFontSize(20);
        }
        title->setString(unitName);
    }
    UpdateData();
}

void SelectGameUI::UpdateData() {
    m_quizOpen = false;
    std::string ids;
    for (const title_info_t& title : m_titles) {
        // Each id is encoded on its own and the commas are added afterwards, so they remain
        // separators: ids 7 and 9 give "7,9".
        ids += (ids.empty() ? "" : ",") + Vesk::UrlEncodeComponent(title.first);
    }
    HttpLoadingUI* loading = HttpLoadingUI::CreateUI(this);
    if (!loading) {
        return;
    }
    loading->UpdateTitle("正在加载知识点列表......");
    loading->ShowProgressBar(false);
    addChild(loading);
    loading->Req(AppSettings::Get(AppSettings::kInterfaceServiceRoot) +
                     "/GameGroupInterface/InterBusi/GetGameListByMultTextId?textId=" + ids +
                     "&userid=" + Vesk::UrlEncodeComponent(player::userIdText()) + "&include2to3=yes",
                 0);
}

// Returns -1 when the body is no JSON object, 0 when the reply reports failure or has no usable
// list, otherwise the number of entries. Signposts count as entries: two lessons with 3 and 0
// games give 1 + 3 + 1 = 5, so a lesson without games still makes the result positive.
int SelectGameUI::ReadGames(const std::string& body, CUtlVector<game_info_t>& games) {
    games.RemoveAll();
    rapidjson::Document document;
    if (!classroom::ParseReply(body, document) || !document.IsObject()) {
        return -1;
    }
    // FindMember may be called on objects only, which is why the type was tested first.
    auto value = document.FindMember("Value");
    if (!classroom::Succeeded(document) || value == document.MemberEnd() || !value->value.IsArray()) {
        return 0;
    }
    for (const rapidjson::Value& lesson : value->value.GetArray()) {
        game_info_t signpost;
        signpost.key = classroom::StringMember(lesson, "Key");
        // Added before the lesson's own list is looked at, so the signpost stays even if no game
        // follows it.
        games.AddToTail(signpost);
        if (!lesson.IsObject()) {
            continue;
        }
        auto list = lesson.FindMember("Value");
        if (list == lesson.MemberEnd() || !list->value.IsArray()) {
            continue;
        }
        for (const rapidjson::Value& game : list->value.GetArray()) {
            const int id = classroom::IntMember(game, "GameID");
            if (id == kCutGameId) {
                break;  // this game and every later one of the lesson are left out
            }
            game_info_t entry;
            entry.gameId = id;
            entry.pointName = classroom::StringMember(game, "PointName");
            entry.count100 = classroom::IntMember(game, "Count100");
            games.AddToTail(entry);
        }
    }
    return games.Count();
}

void SelectGameUI::OnHttpLoadingReqDone(const std::string& body, int) {
    Msg("game list: %zu bytes\n", body.size());
    // m_games is replaced whatever the outcome. A result of -1 brings up no message and leaves the
    // bare page in place.
    const int entries = ReadGames(body, m_games);
    if (entries > 0) {
        InitUI();
    } else if (entries == 0) {
        MessageBoxUtil::PopupOKDialog("", kNoGame, nullptr);
    }
}

void SelectGameUI::OnHttpLoadingReqError(int) {
    if (m_delegate) {
        // The delegate may drop this object during Exit, so it is held first to outlive the
        // running method.
        HoldUntilPassEnd(this);
        m_delegate->Exit();
    }
}

// Gives each page four slots holding an index into the entries, or -1 for an empty slot. The first
// page leaves its front slots free and takes two entries at most, aligned to the end; later pages
// fill from the front. One entry gives (-1, -1, -1, 0); seven give (-1, -1, 0, 1), (2, 3, 4, 5)
// and (6, -1, -1, -1).
CUtlVector<CUtlVector<int>> SelectGameUI::LayOutPages(int entries) {
    CUtlVector<CUtlVector<int>> pages;
    // Puts count consecutive entries, beginning with index first, into the slots beginning at
    // from.
    auto page = [&pages](int first, int from, int count) {
        CUtlVector<int> slots;
        for (int slot = 0; slot < 4; ++slot) {
            slots.AddToTail(slot >= from && slot < from + count ? first + slot - from : -1);
        }
        pages.AddToTail(slots);
    };
    if (entries <= 0) {
        return pages;
    }
    if (entries < 3) {
        page(0, 4 - entries, entries);
        return pages;
    }
    page(0, 2, 2);
    for (int first = 2; first < entries; first += 4) {
        page(first, 0, std::min(4, entries - first));
    }
    return pages;
}

void SelectGameUI::FillSlot(engine::Node* slot, const game_info_t& entry) {
    // A game id of 0 marks a signpost. Its key is matched against the lesson ids given to Init,
    // and without a match the slot stays empty.
    if (entry.gameId == 0) {
        for (const title_info_t& title : m_titles) {
            if (title.first == entry.key) {
                slot->addChild(GuidepostItem::create(title.second));
            }
        }
        return;
    }
    NiPointer<StarItem> stone(new StarItem());
    if (stone->Init(entry, this)) {
        slot->addChild(stone->GetNode());
    }
    // The stone's button calls back through a raw pointer to the stone, so this list must keep the
    // stone alive as long as its node can be clicked.
    m_stones.AddToTail(stone);
}

void SelectGameUI::InitUI() {
    engine::ui::ListView* list = GetList();
    if (!m_root || !list) {
        return;
    }
    list->setEnabled(true);
    // The pages go before the stones, so no button is left on screen whose stone has been freed.
    list->removeAllItems();
    m_stones.RemoveAll();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    ResourceUtil::PuseImageSearchPath(kFolder);
    const CUtlVector<CUtlVector<int>> pages = LayOutPages(m_games.Count());
    for (const CUtlVector<int>& slots : pages) {
        engine::ui::Layout* page = engine::ui::Layout::create();
        page->setContentSize(visible);
        // Each page loads its own background, since a node has one parent and the slots Node_0 to
        // Node_3 are looked up inside it.
        engine::Node* background = engine::ui::LayoutLoader::createNode("guanqia.csb");
        if (background) {
            page->addChild(background);
        }
        for (int slot = 0; slot < slots.Count(); ++slot) {
            if (slots[slot] < 0) {
                continue;
            }
            engine::Node* holder = FindIn(background, "Node_" + std::to_string(slot));
            if (!holder) {
                break;  // a missing slot ends this page's filling
            }
            FillSlot(holder, m_games[slots[slot]]);
        }
        list->pushBackCustomItem(page);
    }

    engine::Node* particles = engine::Node::create();
    particles->setName("particleContainer");
    m_root->addChild(particles);
    AddLeafParticle();

    if (engine::Node* players = FindIn(m_root, "playerContainer")) {
        m_mascot = LoadAnimated("SG_AnimPimo.csb", &m_mascotTimeline);
        if (m_mascot) {
            m_mascot->setPosition(engine::Vec2(0, kMascotY));
            players->addChild(m_mascot);
            if (m_mascotTimeline) {
                // "stand" loops, and at its end StandAnimCompleted decides whether "action1"
                // follows; that one plays once and its end leads back to "stand".
                m_mascotTimeline->setAnimationEndCallFunc("stand", [this] { StandAnimCompleted(); });
                m_mascotTimeline->setAnimationEndCallFunc("action1", [this] { Stand(); });
            }
        }
        engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
        if (!store->getBoolForKey(kGuideKey, false)) {
            // Touches are shut out during the guided walk, because Stand and the walk home would
            // interfere with it. The callback at the end of the sequence enables the list again.
            list->setEnabled(false);
            SoundConfigUtil::PlayEffect("sound/guide.mp3", nullptr);
            engine::ui::Timeline* guideTimeline = nullptr;
            engine::Node* star = LoadAnimated("SG_AnimGuideStar.csb", &guideTimeline);
            if (star) {
                star->setName("star");
                star->setPosition(engine::Vec2(visible.width * 0.5f, kMascotY));
                players->addChild(star);
                if (guideTimeline) {
                    guideTimeline->play("guide", false);
                }
            }
            Run();
            if (m_mascot) {
                // The action does the moving here and Run only supplies the animation, so the
                // callback must call Stand when the mascot arrives.
                m_mascot->runAction(engine::Sequence::create(
                    {engine::MoveTo::create(2.8f, engine::Vec2(visible.width * 0.5f, kMascotY)),
                     engine::CallFunc::create([this] {
                         if (engine::Node* guide = FindIn(FindIn(m_root, "playerContainer"), "star")) {
                             guide->removeFromParent();
                         }
                         Stand();
                         if (engine::ui::ListView* view = GetList()) {
                             view->setEnabled(true);
                         }
                     })}));
            }
        } else {
            m_walkHome = true;
            // Already above the 0.6 that Update waits for, so the first step of the walk throws up
            // ground particles at once.
            m_timer = 1.0f;
        }
        // Stored as soon as the guide starts, so leaving in the middle of it still counts as
        // having seen it.
        store->setBoolForKey(kGuideKey, true);
    }
    ResourceUtil::PopImageSearchPath();
    // Created once and last, so Update first runs on finished pages and a repeated InitUI adds no
    // second updater.
    if (!m_updater) {
        m_updater = new FrameUpdater<SelectGameUI>();
        m_updater->SetTarget(this);
        ScheduleFrameUpdater(m_updater, 0.0f);
    }
}

void SelectGameUI::OnListTouch(engine::Ref*, int type) {
    using Type = engine::ui::Widget::TouchEventType;
    engine::ui::ListView* list = GetList();
    switch (static_cast<Type>(type)) {
    case Type::BEGAN:
        m_touching = true;
        m_walkHome = true;
        m_timer = 1.0f;
        if (m_mascot && list) {
            // Update adds this offset to the list's position, which makes the mascot move with the
            // ground. With the mascot at 480 and the list at -960 the offset is 1440; dragging the
            // list to -1000 puts the mascot at 440.
            m_offset = m_mascot->getPositionX() - list->getInnerContainerPosition().x;
        }
        Stand();
        break;
    case Type::MOVED:
        // More than 10 units of movement make the touch a drag. The flag then holds until the
        // touch ends, even if the finger comes back.
        if (list && list->getTouchBeganPosition().distance(list->getTouchMovePosition()) > 10) {
            m_dragged = true;
        }
        break;
    case Type::ENDED:
    case Type::CANCELED:
        m_touching = false;
        m_dragged = false;
        break;
    }
}

void SelectGameUI::Update(float dt) {
    if (!m_root) {
        return;
    }
    m_timer += dt;
    // The limit is drawn anew on each frame, between 13 and 15 seconds. Touches and ground
    // particles set the same timer back, so leaves appear after a quiet spell.
    if (m_timer > 10 + Vesk::RandomLong(3, 5)) {
        m_timer = 0;
        AddLeafParticle();
    }
    engine::ui::ListView* list = GetList();
    if (!m_mascot || !list) {
        return;
    }
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    if (m_touching || list->isAutoScrolling()) {
        const float innerX = list->getInnerContainerPosition().x;
        // The mascot may leave the screen by 100 units at most, which keeps its way back short: at
        // a width of 960, a computed 1300 becomes 1060.
        m_mascot->setPositionX(std::max(-100.0f, std::min(width + 100.0f, innerX + m_offset)));
        if (engine::Node* particles = ParticleContainer()) {
            // Ground particles already emitted travel with the pages instead of hanging still on
            // the screen.
            particles->setPositionX(innerX);
        }
        return;
    }
    if (!m_walkHome) {
        return;
    }
    const float d = width * 0.5f - m_mascot->getPositionX();
    m_mascot->setScaleX(d > 0 ? 1.0f : -1.0f);
    // The cast drops the fraction, so steps go on while the distance is at least 5. As a step is 5
    // units, it can't pass the centre: 12 goes to 7, then 2, and the rest is set directly. Steps
    // count per frame, not per second.
    if (static_cast<int>(std::fabs(d)) > 4) {
        m_mascot->setPositionX(m_mascot->getPositionX() + (d > 0 ? 5.0f : -5.0f));
        Run();
        if (m_timer + dt > 0.6f) {
            m_timer = 0;
            AddGroundParticles();
        } else {
            m_timer += dt;
        }
        return;
    }
    m_walkHome = false;
    m_mascot->setPositionX(width * 0.5f);
    // True only if at least one step was taken. This has to be asked before Stand, which clears
    // the flag.
    if (m_running) {
        AddGroundParticles();
    }
    Stand();
}

void SelectGameUI::AddLeafParticle() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Starts just beyond the right edge, and hangs on the root so that it doesn't scroll with the
    // pages.
    AddParticle(m_root, "shuye.plist", 10.0f, engine::Vec2(visible.width + 10, visible.height * 2 / 3));
}

void SelectGameUI::AddGroundParticles() {
    engine::Node* particles = ParticleContainer();
    if (!particles || !m_mascot) {
        return;
    }
    // Turns the mascot's position into the container's coordinates, as the container is shifted
    // with the list: mascot at 480 and container at -960 give 1450.
    const engine::Vec2 at(m_mascot->getPositionX() + 10 - particles->getPositionX(), m_mascot->getPositionY());
    AddParticle(particles, "cao.plist", 1.0f, at);
    AddParticle(particles, "yinghuochong.plist", 1.0f, at);
}

void SelectGameUI::Stand() {
    m_running = false;
    if (m_mascotTimeline) {
        m_mascotTimeline->play("stand", true);
    }
}

void SelectGameUI::Run() {
    // Update calls this on each step of the walk; without the test "run" would start over from its
    // first frame every time.
    if (m_running) {
        return;
    }
    m_running = true;
    if (m_mascotTimeline) {
        m_mascotTimeline->play("run", true);
    }
}

void SelectGameUI::Action() {
    // Cleared so that a later Run starts its animation again instead of returning early.
    m_running = false;
    if (m_mascotTimeline) {
        m_mascotTimeline->play("action1", false);
    }
}

void SelectGameUI::StandAnimCompleted() {
    if (!g_actedOnce) {
        g_actedOnce = true;
        Action();
        return;
    }
    // About three rounds in ten end in "action1".
    if (Vesk::RandomLong(0, 100) > 70) {
        Action();
    }
}

void SelectGameUI::OnClickStarItem(StarItem* item) {
    // The click must come while the list still counts the touch as open, because the end of the
    // touch clears both flags. A drag that happens to end on a stone opens nothing.
    if (!m_touching || m_dragged || !item) {
        return;
    }
    SoundConfigUtil::PlayEffect("sound/button_click.mp3", nullptr);
    // Set before the quiz is created, so the back key is already ignored while it opens.
    m_quizOpen = true;
    Quiz::Create(this, item->GetGameId(), Quiz::TYPE_GAME, m_subject);
}

void SelectGameUI::SendFinishStudy(int extra) {
    // A finished study counts as the end of the quiz too, and the back key works again from here.
    m_quizOpen = false;
    if (m_delegate) {
        m_delegate->SendFinishStudy(extra);
    }
}

void SelectGameUI::SendGotFullMarks(int extra) {
    if (m_delegate) {
        m_delegate->SendGotFullMarks(extra);
    }
}

void SelectGameUI::SendBeatMonsterNumber(int kind, int score, int value) {
    if (m_delegate) {
        m_delegate->SendBeatMonsterNumber(kind, score, value);
    }
}

void SelectGameUI::OnQuizClosed() { m_quizOpen = false; }

void SelectGameUI::UpdateFullMarks(int gameId) {
    // Stays -1 when the game isn't in the list; any match replaces it with the raised count.
    int count = -1;
    for (game_info_t& game : m_games) {
        if (game.gameId == gameId) {
            // The stored count is raised along with the stone, so the next full mark goes on from
            // it: 1 becomes 2, then 3. Values above 3 are kept here and limited by the stone.
            count = ++game.count100;
            break;
        }
    }
    if (count < 0) {
        return;
    }
    for (const NiPointer<StarItem>& stone : m_stones) {
        if (stone->GetGameId() == gameId) {
            stone->UpdateStars(count);
            break;
        }
    }
}

void SelectGameUI::OnBackKeyDown() {
    if (m_quizOpen) {
        return;
    }
    Close();
}

void SelectGameUI::Close() {
    // The button and the back key both lead here, and the delegate must hear of the closing only
    // once.
    if (m_closed) {
        return;
    }
    m_closed = true;
    // The parent may hold the last reference, so without this hold removeFromParent could destroy
    // the object before the delegate is told.
    HoldUntilPassEnd(this);
    if (m_updater) {
        m_updater->Shutdown();
    }
    if (getParent()) {
        removeFromParent();
    }
    if (m_delegate) {
        m_delegate->OnSelectGameUIClosed();
    }
}

SelectGameUI::StarItem::~StarItem() {
    if (m_node) {
        m_node->release();
    }
}

bool SelectGameUI::StarItem::Init(const game_info_t& game, SelectGameUI* owner) {
    m_owner = owner;
    m_gameId = game.gameId;
    // Limited to the three stars there are: -1 gives 0 and 5 gives 3.
    m_stars = std::min(std::max(game.count100, 0), 3);
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_node = engine::ui::LayoutLoader::createNode("star.csb");
    if (!m_node) {
        ResourceUtil::PopImageSearchPath();
        return false;
    }
    // Matched by the release in the destructor; the stone keeps its node even when the page lets
    // go of it.
    m_node->retain();
    if (auto* text = dynamic_cast<engine::ui::Text*>(FindIn(FindIn(m_node, "bg"), "txt"))) {
        text->setString(game.pointName);
    }
    if (engine::Node* floor = FindIn(m_node, "floorContainer")) {
        engine::Node* art = LoadAnimated(game.count100 > 2 ? "SG_AnimFloor2.csb" : "SG_AnimFloor.csb", &m_floor);
        if (art) {
            if (m_floor) {
                m_floor->gotoFrameAndPlay(0, true);
            }
            floor->addChild(art);
        }
    }
    for (int i = 0; i < 3; ++i) {
        engine::Node* holder = FindIn(m_node, "starContainer" + std::to_string(i));
        engine::ui::Timeline* timeline = nullptr;
        engine::Node* star = holder ? LoadAnimated("SG_AnimStar.csb", &timeline) : nullptr;
        if (star) {
            holder->addChild(star);
            if (timeline) {
                // Frame 80 shows a lit star and frame 0 a dark one: with two stars the frames are
                // 80, 80 and 0.
                timeline->gotoFrameAndPause(i < m_stars ? 80 : 0);
            }
        }
        // Null is added as well, so that the index remains the star's number, which UpdateStars
        // depends on.
        m_starTimelines.AddToTail(timeline);
    }
    if (auto* button = dynamic_cast<engine::ui::Widget*>(FindIn(m_node, "btn"))) {
        // The list has to receive the same touch, since OnClickStarItem accepts a click only while
        // the list reports one.
        button->setSwallowTouches(false);
        button->addClickEventListener([this](engine::Ref*) {
            if (m_owner) {
                m_owner->OnClickStarItem(this);
            }
        });
    }
    ResourceUtil::PopImageSearchPath();
    return true;
}

// Stars are only ever gained, and just the newest is lit: a count of 2 plays the timeline at index
// 1. Counts therefore have to rise one at a time, as UpdateFullMarks makes them. Once three are
// shown, a higher count returns early without sound or animation.
void SelectGameUI::StarItem::UpdateStars(int count) {
    const int shown = std::min(std::max(count, 0), 3);
    if (shown <= m_stars) {
        return;
    }
    m_stars = shown;
    engine::ui::Timeline* lit = m_starTimelines.IsValidIndex(shown - 1) ? m_starTimelines[shown - 1] : nullptr;
    SoundConfigUtil::PlayEffect("sound/get_star.mp3", nullptr);
    if (!lit) {
        return;
    }
    if (count > 2) {
        // Hooked up before play, so the end of the third star's animation leads to Celebrate.
        lit->setAnimationEndCallFunc("GetStar", [this] { Celebrate(); });
    }
    lit->play("GetStar", false);
}

void SelectGameUI::StarItem::Celebrate() {
    if (!m_node) {
        return;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    if (engine::Node* floor = FindIn(m_node, "floorContainer")) {
        floor->removeAllChildren();
        // The old floor and its timeline have just been removed, so m_floor must be overwritten
        // here; it becomes null if loading fails.
        engine::Node* art = LoadAnimated("SG_AnimFloor2.csb", &m_floor);
        if (art) {
            if (m_floor) {
                m_floor->gotoFrameAndPlay(0, true);
            }
            floor->addChild(art);
        }
    }
    ResourceUtil::PopImageSearchPath();
    for (int i = 0; i < m_starTimelines.Count(); ++i) {
        engine::ui::Timeline* timeline = m_starTimelines[i];
        if (!timeline) {
            continue;
        }
        timeline->removeAnimationEndCallFunc("GetStar");
        // All stars play "AllStar" side by side, so one sound and one end callback are enough;
        // that callback sets each star back to the lit frame 80.
        if (i == 2) {
            SoundConfigUtil::PlayEffect("sound/all_star.mp3", nullptr);
            timeline->setAnimationEndCallFunc("AllStar", [this] {
                for (engine::ui::Timeline* each : m_starTimelines) {
                    if (each) {
                        each->gotoFrameAndPause(80);
                    }
                }
            });
        }
        timeline->play("AllStar", false);
    }
}

// If the layout can't be loaded, an empty item is still returned. The name is only stored here and
// written into the text in onEnter.
SelectGameUI::GuidepostItem* SelectGameUI::GuidepostItem::create(const std::string& lessonName) {
    GuidepostItem* item = new (std::nothrow) GuidepostItem();
    if (!item || !item->init()) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    item->m_name = lessonName;
    ResourceUtil::PuseImageSearchPath(kFolder);
    item->m_layout = engine::ui::LayoutLoader::createNode("guidepost.csb");
    if (item->m_layout) {
        item->addChild(item->m_layout);
        if (engine::Node* anim = FindIn(item->m_layout, "anim")) {
            engine::ui::Timeline* bird = nullptr;
            if (engine::Node* node = LoadAnimated("SG_AnimBird.csb", &bird)) {
                anim->addChild(node);
                if (bird) {
                    bird->gotoFrameAndPlay(0, true);
                }
            }
        }
    }
    ResourceUtil::PopImageSearchPath();
    return item;
}

void SelectGameUI::GuidepostItem::onEnter() {
    engine::Node::onEnter();
    if (auto* text = dynamic_cast<engine::ui::Text*>(FindIn(m_layout, "txt"))) {
        text->setString(m_name);
    }
}

/*
 * Builds the picture-book hub screens of both generations and the advice popup they share, from
 * layouts whose nodes are looked up by name. The hub pushes title, background, narration and star
 * counts in; taps go back to it as StartCatalog or Exit through m_hub, which becomes null once the
 * hub has gone. A layout or node that is missing leaves its feature out rather than failing the
 * screen. In the second generation m_level ties everything together: UpdateStarCount sets it, and
 * the buttons, locks, click check and hint position are derived from it. What its onEnter sets up
 * beyond the layout is taken down again in onExit.
 */
#include "tolvane/reading/HomePageUI.h"

#include <new>

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/event/Touch.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "tolvane/reading/MadeLayer.h"
#include "util/IconNode.h"
#include "util/ResourceUtil.h"
#include "vesk/Vesk.h"

namespace tolvane {
namespace reading {

namespace {

const char* const kCurtain = "tolvane/reading2/gc.png";
// How far left of the window's centre the curtain starts its slide.
constexpr float kCurtainTravel = 1816.0f;
// The time without an OnTouch after which the hint is moved to the suggested button, and then the
// interval between later moves.
constexpr float kHintSeconds = 5.0f;

template <class T>
T* Find(engine::Node* root, const std::string& path) {
    // A null root is accepted, so callers need no check of their own after a failed layout load; a
    // node of another type also gives null.
    return root ? dynamic_cast<T*>(root->getChildByPath(path)) : nullptr;
}

engine::Node* Load(const char* folder, const char* file) {
    // The search path is needed only while the layout is created. The push and the pop must stay
    // paired, or the folder would remain in effect for later loads.
    ResourceUtil::PuseImageSearchPath(folder);
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    ResourceUtil::PopImageSearchPath();
    return node;
}

void OnClick(engine::Node* root, const std::string& path, std::function<void(engine::Ref*)> action) {
    if (auto* widget = Find<engine::ui::Widget>(root, path)) {
        widget->setTouchEnabled(true);
        widget->addClickEventListener(std::move(action));
    }
}

}  // namespace

// ---- the screens' common part ----

void HomePage::BaseUI::SetTitle(const std::string&) {}
void HomePage::BaseUI::SetTitleAudioFilePath(const std::string&) {}
void HomePage::BaseUI::SetBackgroundFilePath(const std::string&) {}
void HomePage::BaseUI::UpdateStarCount(int, int, int, int) {}

void HomePage::BaseUI::SetAdviseInfo(const std::string& title, const std::vector<std::string>& paragraphs) {
    m_adviseTitle = title;
    m_paragraphs = paragraphs;
}

void HomePage::BaseUI::OnBack() {
    // The first call closes an open advice popup and stays on the screen; only a call without a
    // popup leaves the hub. The layout's own back button, bound in LoadScreen, exits directly.
    if (!CloseAdvise() && m_hub) {
        m_hub->Exit();
    }
}

void HomePage::BaseUI::OnPlayDone(const std::string&) { m_playing = false; }

void HomePage::BaseUI::OpenAdvise() {
    // AdviseUI::init gives the popup this name, so finding it means one is already open and a
    // second is not stacked on it.
    if (getChildByName(AdviseUI::kName)) {
        return;
    }
    if (AdviseUI* popup = AdviseUI::CreateLayer(m_adviseTitle, m_paragraphs)) {
        addChild(popup, 99);
    }
}

bool HomePage::BaseUI::CloseAdvise() {
    engine::Node* popup = getChildByName(AdviseUI::kName);
    if (!popup) {
        return false;
    }
    popup->removeFromParent();
    return true;
}

bool HomePage::BaseUI::LoadScreen(const char* folder, const char* file, const char* back, const char* advise) {
    // Only a failing base set-up returns false, which makes MadeLayer drop the screen. A layout
    // that does not load still returns true with m_root null, so each use of m_root has to allow
    // for that.
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_root = Load(folder, file);
    if (!m_root) {
        return true;
    }
    addChild(m_root);
    OnClick(m_root, back, [this](engine::Ref*) {
        if (m_hub) {
            m_hub->Exit();
        }
    });
    OnClick(m_root, advise, [this](engine::Ref*) { OpenAdvise(); });
    return true;
}

void HomePage::BaseUI::StartNarration(const std::string& path) {
    // Later paths are ignored once one is kept, so handing over the narration again does not
    // restart it. An empty path leaves the slot free for a later one.
    if (m_narration.empty()) {
        m_narration = path;
        PlayNarration();
    }
}

void HomePage::BaseUI::PlayNarration() {
    if (m_playing || m_narration.empty()) {
        return;
    }
    // Raised before the effect starts, so a completion reported during the call is not
    // overwritten. Until OnPlayDone or onExit clears it, further requests to play are dropped.
    m_playing = true;
    SoundConfigUtil::PlayEffect(m_narration, this);
}

// ---- first generation ----

HomePage::BaseUI* HomePage::UI::CreateUI(HomePage* hub) { return MadeLayer(new (std::nothrow) UI(hub)); }

bool HomePage::UI::init() {
    if (!LoadScreen("tolvane/reading/home", "huiben_shouye.csb", "btnBack", "btnAdvise")) {
        return false;
    }
    if (!m_root) {
        return true;
    }
    // The tag carries the activity index, 0 to 3, so the same handler serves the four items and
    // passes the sender's tag to StartCatalog. The items start with no star lit until the hub
    // supplies counts.
    for (int i = 0; i < 4; ++i) {
        const std::string item = "item" + std::to_string(i);
        if (auto* target = Find<engine::ui::Widget>(m_root, item + "/imgBG")) {
            target->setTag(i);
        }
        OnClick(m_root, item + "/imgBG", [this](engine::Ref* sender) {
            auto* node = dynamic_cast<engine::Node*>(sender);
            if (m_hub && node) {
                m_hub->StartCatalog(node->getTag());
            }
        });
        UpdateItemCount(m_root->getChildByName(item), 0);
    }
    return true;
}

void HomePage::UI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    SetQuizStarCount(3);
}

void HomePage::UI::onExit() {
    // After cancelling, the flag is cleared by hand instead of relying on OnPlayDone; left set, it
    // would block the narration after the screen is entered again.
    SoundConfigUtil::CancelAllEffects();
    m_playing = false;
    SwallowTouchLayerColor::onExit();
}

// The four star slots of an activity item that it has.
static void ForEachSlot(engine::Node* item, const std::function<void(int, engine::Node*)>& each) {
    for (int i = 0; item && i < 4; ++i) {
        if (engine::Node* slot = item->getChildByName("star" + std::to_string(i))) {
            each(i, slot);
        }
    }
}

// Each slot holds a lit picture, star1, and an unlit one, star0, and shows exactly one of them. A
// count of 2 lights slots 0 and 1 and leaves 2 and 3 unlit; 4 or more lights the whole row.
void HomePage::UI::UpdateItemCount(engine::Node* item, int count) {
    ForEachSlot(item, [count](int i, engine::Node* slot) {
        if (engine::Node* full = slot->getChildByName("star1")) {
            full->setVisible(i < count);
        }
        if (engine::Node* empty = slot->getChildByName("star0")) {
            empty->setVisible(i >= count);
        }
    });
}

void HomePage::UI::SetQuizStarCount(int n) {
    // One row for each of 2, 3 and 4 stars, picked with n - 2. For n = 3 the second row puts slots
    // 0 to 2 at (-55, 120), (0, 130) and (55, 120), and slot 3 is hidden. Other values of n change
    // only visibility and leave the layout's positions.
    static const engine::Vec2 kArcs[3][4] = {
        {{-25, 130}, {25, 130}},
        {{-55, 120}, {0, 130}, {55, 120}},
        {{-77, 110}, {-25, 130}, {25, 130}, {77, 110}},
    };
    ForEachSlot(m_root ? m_root->getChildByName("item1") : nullptr, [n](int i, engine::Node* slot) {
        slot->setVisible(i < n);
        if (n >= 2 && n <= 4 && i < n) {
            slot->setPosition(kArcs[n - 2][i]);
        }
    });
}

void HomePage::UI::UpdateStarCount(int video, int quiz, int cards, int record) {
    // The order must match item0 to item3 in the layout.
    const int counts[] = {video, quiz, cards, record};
    for (int i = 0; i < 4; ++i) {
        UpdateItemCount(m_root ? m_root->getChildByName("item" + std::to_string(i)) : nullptr, counts[i]);
    }
}

void HomePage::UI::SetTitle(const std::string& text) {
    engine::Node* title = m_root ? m_root->getChildByName("imgTitle") : nullptr;
    if (!title) {
        return;
    }
    // A tap on the title replays the narration; it has no effect while the file is playing or
    // before one has been given.
    OnClick(m_root, "imgTitle", [this](engine::Ref*) { PlayNarration(); });
    if (auto* label = dynamic_cast<engine::ui::Text*>(title->getChildByName("txt"))) {
        label->setString(text);
    }
}

void HomePage::UI::SetTitleAudioFilePath(const std::string& path) { StartNarration(path); }

void HomePage::UI::SetBackgroundFilePath(const std::string& path) {
    engine::Node* holder = m_root ? m_root->getChildByName("bg") : nullptr;
    if (!holder || path.empty()) {
        return;
    }
    // The old picture goes first, so a new path replaces the background instead of covering it.
    // The window's centre is converted into the holder's coordinates, which centres the picture
    // wherever the holder stands.
    holder->removeAllChildren();
    IconNode* picture = IconNode::create();
    picture->LoadFromLocal(path);
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    picture->setPosition(holder->convertToNodeSpace(engine::Vec2(win.width / 2, win.height / 2)));
    holder->addChild(picture);
}

// ---- second generation ----

HomePage::BaseUI* HomePage::UI2::CreateUI(HomePage* hub) { return MadeLayer(new (std::nothrow) UI2(hub)); }

// Releases the timelines still held if the screen is destroyed without a last onExit; after an
// onExit the list is already empty.
HomePage::UI2::~UI2() { ClearTimelines(); }

bool HomePage::UI2::init() {
    if (!LoadScreen("tolvane/reading2/home", "shouye.csb", "Button_5", "Button_6")) {
        return false;
    }
    if (!m_root) {
        return true;
    }
    // Button_1 to Button_4 carry the activity indices 0 to 3 as tags. Only the first is enabled
    // until star counts arrive.
    for (int k = 1; k <= 4; ++k) {
        const std::string name = "Button_" + std::to_string(k);
        if (auto* button = Find<engine::ui::Widget>(m_root, name)) {
            button->setTag(k - 1);
            button->setEnabled(k == 1);
        }
        OnClick(m_root, name, [this](engine::Ref* sender) { OnClickItem(sender); });
    }
    return true;
}

void HomePage::UI2::onEnter() {
    SwallowTouchLayerColor::onEnter();
    if (GuideUI* tutorial = GuideUI::CreateUI(this, 1)) {
        addChild(tutorial, 100);
    }
    // The opening animation plays once in the life of the screen, not again when the user returns
    // from an activity.
    if (m_firstEntry && m_root) {
        m_firstEntry = false;
        ResourceUtil::PuseImageSearchPath("tolvane/reading2/home");
        engine::Node* intro = engine::ui::LayoutLoader::createNode("huiben0912_xindh.csb");
        engine::ui::Timeline* timeline = engine::ui::LayoutLoader::createTimeline("huiben0912_xindh.csb");
        ResourceUtil::PopImageSearchPath();
        if (intro) {
            m_root->addChild(intro);
            if (timeline) {
                intro->runAction(timeline);
                timeline->gotoFrameAndPlay(0, false);
            }
        }
    }
    // onExit removed the locks, so they are rebuilt here. From level 3 on no button is locked and
    // there is nothing to show.
    if (m_level <= 2) {
        UpdateLock();
    }
    scheduleUpdate();
}

void HomePage::UI2::onExit() {
    SoundConfigUtil::CancelAllEffects();
    m_playing = false;
    // The guide layers call back into this screen, so each one forgets its delegate before it is
    // removed. Clearing m_hint lets the next OnTouch make a new hint.
    if (m_hint) {
        m_hint->ForgetDelegate();
        m_hint->removeFromParent();
        m_hint = nullptr;
    }
    if (GuideUI* tutorial = dynamic_cast<GuideUI*>(getChildByName(GuideUI::kName))) {
        tutorial->ForgetDelegate();
        tutorial->removeFromParent();
    }
    unscheduleUpdate();
    ClearTimelines();
    for (int k = 2; k <= 4; ++k) {
        if (m_root) {
            m_root->removeChildByName("lock_" + std::to_string(k));
        }
    }
    SwallowTouchLayerColor::onExit();
}

void HomePage::UI2::ClearTimelines() {
    // Balances the retain in UpdateLock. Emptying the list afterwards makes a repeated call
    // harmless.
    for (engine::ui::Timeline* timeline : m_timelines) {
        timeline->release();
    }
    m_timelines.clear();
}

void HomePage::UI2::update(float dt) {
    if (!m_hint) {
        return;
    }
    m_hintTime += dt;
    if (m_hintTime >= kHintSeconds) {
        m_hint->SetPos(GetGuidePos());
        m_hintTime = 0.0f;
    }
}

// The hint is created on the first call and reused after that. Each call restarts the waiting
// time, so the hint is placed only after five seconds without another one.
void HomePage::UI2::OnTouch() {
    if (!m_hint) {
        m_hint = GuideUI::CreateUI(this, 0);
        if (m_hint) {
            addChild(m_hint, 100);
        }
    }
    m_hintTime = 0.0f;
}

bool HomePage::UI2::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    if (m_root) {
        const engine::Vec2 at = m_root->convertToNodeSpaceAR(touch->getLocation());
        // The picture area, in coordinates relative to the layout's anchor: x from 270 to 1070 and
        // y from 250 to 700. A touch there replays the narration; the touch is claimed wherever it
        // lands.
        if (at.x >= 270 && at.x <= 270 + 800 && at.y >= 250 && at.y <= 250 + 450) {
            PlayNarration();
        }
    }
    return true;
}

void HomePage::UI2::SetTitleAudioFilePath(const std::string& path) { StartNarration(path); }

void HomePage::UI2::SetBackgroundFilePath(const std::string& path) {
    engine::Node* holder = m_root ? m_root->getChildByName("Node_1") : nullptr;
    // Unlike the first generation, this screen keeps its first background and ignores later paths.
    if (!m_background.empty() || !holder || path.empty()) {
        return;
    }
    m_background = path;
    holder->removeAllChildren();
    IconNode* picture = IconNode::create();
    picture->LoadFromLocal(path);
    holder->addChild(picture);
}

void HomePage::UI2::UpdateStarCount(int video, int quiz, int cards, int record) {
    m_recordHasStars = record != 0;
    // A negative level means no counts have arrived yet. The first ones set the level silently, so
    // activities unlocked in an earlier visit are not animated again.
    if (m_level < 0) {
        m_level = HomePage::UnlockLevel(video, quiz, cards);
        EnableButtons();
        UpdateLock();
        return;
    }
    // The locks are rebuilt with the old level first, so that a lock about to open is still
    // visible for its animation. With level 1 and stars 3, 2, 0, index 0 is passed over, index 1
    // raises the level to 2 and animates Button_3, and index 2 ends the loop. The level never
    // falls.
    UpdateLock();
    const int stars[] = {video, quiz, cards};
    for (int i = 0; i < 3 && stars[i] > 0; ++i) {
        if (i >= m_level) {
            m_level = i + 1;
            PlayUnlockAnimation(i);
        }
    }
    EnableButtons();
}

void HomePage::UI2::EnableButtons() {
    for (int k = 1; k <= 4; ++k) {
        if (auto* button = Find<engine::ui::Widget>(m_root, "Button_" + std::to_string(k))) {
            // Level 0 enables Button_1 alone, level 1 adds Button_2, and level 3 enables all four.
            button->setEnabled(m_level + 1 >= k);
        }
    }
}

void HomePage::UI2::UpdateLock() {
    if (!m_root) {
        return;
    }
    // Both the held timelines and the old lock nodes go before new ones are made, so repeated
    // calls leave no duplicates.
    ClearTimelines();
    for (int k = 2; k <= 4; ++k) {
        m_root->removeChildByName("lock_" + std::to_string(k));
    }
    for (int k = 2; k <= 4; ++k) {
        engine::Node* button = m_root->getChildByName("Button_" + std::to_string(k));
        if (!button) {
            continue;
        }
        ResourceUtil::PuseImageSearchPath("tolvane/reading2/home");
        engine::Node* lock = engine::ui::LayoutLoader::createNode("anim_jiesuo.csb");
        engine::ui::Timeline* timeline = engine::ui::LayoutLoader::createTimeline("anim_jiesuo.csb");
        ResourceUtil::PopImageSearchPath();
        if (!lock) {
            continue;
        }
        lock->setName("lock_" + std::to_string(k));
        lock->setTag(k - 2);
        lock->setPosition(button->getPosition() + engine::Vec2(-8, 2));
        // At level 1 lock_2 is hidden while lock_3 and lock_4 still show.
        lock->setVisible(m_level < k - 1);
        m_root->addChild(lock);
        if (timeline) {
            lock->runAction(timeline);
            timeline->gotoFrameAndPause(0);
            // Kept at its first frame and retained, because PlayUnlockAnimation plays it later
            // through m_timelines.
            timeline->retain();
            m_timelines.push_back(timeline);
        }
    }
}

void HomePage::UI2::PlayUnlockAnimation(int i) {
    if (!m_root) {
        return;
    }
    engine::Node* button = m_root->getChildByName("Button_" + std::to_string(i + 2));
    engine::Node* lock = m_root->getChildByName("lock_" + std::to_string(i + 2));
    // Each call builds a fresh sequence, since the lock and the button need an action of their
    // own. The moves -20, +40, -40, +40 and -20 add up to zero, so the node ends where it began
    // after half a second.
    auto shake = [] {
        return engine::Sequence::create({engine::MoveBy::create(0.1f, engine::Vec2(-20, 0)),
                                         engine::MoveBy::create(0.1f, engine::Vec2(40, 0)),
                                         engine::MoveBy::create(0.1f, engine::Vec2(-40, 0)),
                                         engine::MoveBy::create(0.1f, engine::Vec2(40, 0)),
                                         engine::MoveBy::create(0.1f, engine::Vec2(-20, 0))});
    };
    if (lock) {
        lock->runAction(shake());
    }
    if (button) {
        // The lock's timeline is looked up when the shake ends: the locks may have been rebuilt meanwhile.
        button->runAction(engine::Sequence::create({shake(), engine::CallFunc::create([this, i] {
                                                        // The list may be shorter by now, as onExit empties
                                                        // it, so the index is checked at the moment of use.
                                                        if (i >= 0 && i < static_cast<int>(m_timelines.size())) {
                                                            m_timelines[static_cast<size_t>(i)]->gotoFrameAndPlay(0, false);
                                                        }
                                                    })}));
    }
}

void HomePage::UI2::OnClickItem(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    // An activity opens when the level has reached its tag. At the initial level of -1 even
    // Button_1, though enabled, does nothing until the star counts are in.
    if (!node || m_level < node->getTag() || !m_hub) {
        return;
    }
    const int tag = node->getTag();
    if (tag == 1 || tag == 2) {
        GCAction(tag);
    } else {
        m_hub->StartCatalog(tag);
    }
}

void HomePage::UI2::GCAction(int tag) {
    // The curtain's name marks a start in progress, so a second tap during the slide cannot launch
    // an activity twice.
    if (getChildByName("gc_action")) {
        return;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    IconNode* curtain = IconNode::create();
    curtain->LoadFromLocal(kCurtain);
    curtain->setName("gc_action");
    // Starts beyond the left side, slides to the centre in 0.3 seconds and stays for 0.2 before
    // the activity starts. Its order of 200 puts it above the guide layers at 100 and the popup at
    // 99.
    curtain->setPosition(engine::Vec2(win.width / 2 - kCurtainTravel, win.height / 2));
    addChild(curtain, 200);
    curtain->runAction(engine::Sequence::create(
        {engine::MoveTo::create(0.3f, engine::Vec2(win.width / 2, win.height / 2)), engine::DelayTime::create(0.2f),
         engine::CallFunc::create([this, tag] {
             removeChildByName("gc_action");
             // Checked again here because the hub may have let go of the screen during the half
             // second.
             if (m_hub) {
                 m_hub->StartCatalog(tag);
             }
         })}));
}

engine::Vec2 HomePage::UI2::GetGuidePos() const {
    // Up to level 2 the hint points at the newest unlocked button, so level 1 gives Button_2. From
    // level 3 it stays on Button_4 until the record has stars, then picks a button at random: a
    // draw of 0.6 gives 2 + 1, Button_3. Before any counts, k stays 0 and the hint is sent far
    // below the window.
    int k = 0;
    if (m_level >= 0 && m_level <= 2) {
        k = m_level + 1;
    } else if (m_level >= 3) {
        k = m_recordHasStars ? static_cast<int>(Vesk::RandomFloat(0.0f, 1.0f) * 4) + 1 : 4;
    }
    engine::Node* button = k > 0 && m_root ? m_root->getChildByName("Button_" + std::to_string(k)) : nullptr;
    if (!button) {
        return engine::Vec2(0, -1000);
    }
    return m_root->convertToWorldSpace(button->getPosition());
}

// ---- the advice popup ----

HomePage::AdviseUI* HomePage::AdviseUI::CreateLayer(const std::string& title,
                                                     const std::vector<std::string>& paragraphs) {
    return MadeLayer(new (std::nothrow) AdviseUI(title, paragraphs));
}

// One paragraph gives 120, two give 53 (160 / 3 cut to a whole number), three give 20 and four
// give 0.
int HomePage::AdviseUI::Shift(int paragraphs) { return 80 * (4 - paragraphs) / (paragraphs + 1); }

bool HomePage::AdviseUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    // BaseUI finds the popup by this name, both to avoid a second one and to close it.
    setName(kName);
    m_root = Load("tolvane/reading2/advise", "tanceng.csb");
    if (m_root) {
        addChild(m_root);
        OnClick(m_root, "Button_3", [this](engine::Ref*) { removeFromParent(); });
    }
    return true;
}

void HomePage::AdviseUI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    // The pictures are moved relative to where they stand, so laying them out on a second entry
    // would shift them twice.
    if (!m_root || m_laidOut) {
        return;
    }
    m_laidOut = true;
    if (auto* title = Find<engine::ui::Text>(m_root, "Text_5")) {
        title->setString(m_title);
    }
    // The layout is filled for at most four paragraphs; further ones are not shown. With two, the
    // shift is 53: the first picture moves left by 53, the second by 106, and the other two are
    // hidden.
    const int n = static_cast<int>(m_paragraphs.size() > 4 ? 4 : m_paragraphs.size());
    const int shift = Shift(n);
    for (int i = 1; i <= 4; ++i) {
        engine::Node* picture = m_root->getChildByName("Image_" + std::to_string(i));
        if (!picture) {
            continue;
        }
        if (i > n) {
            picture->setVisible(false);
            continue;
        }
        picture->setPositionX(picture->getPositionX() - static_cast<float>(shift * i));
        if (auto* text = dynamic_cast<engine::ui::Text*>(picture->getChildByName("Text_1"))) {
            text->setString(m_paragraphs[static_cast<size_t>(i - 1)]);
        }
    }
}

}  // namespace reading
}  // namespace tolvane

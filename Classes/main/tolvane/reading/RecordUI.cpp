/*
 * Runs the reading recorder's screens: a recording screen with swipeable page pictures, its result
 * and narration popups, a loading bar and an entry window. User actions pass through RecordUI to
 * the owning RecordPage, whose answers come back as StartRecord, RecordSuccess, RecordFail and the
 * upload calls. m_recorder holds what is going on: 0 while a take is recorded, 1 while one is
 * played, -1 when neither runs. m_requested marks a take asked for, and together with m_animating
 * it holds back page turns and most buttons. Mode 0 records; mode 1 plays the takes page by page.
 * A turn slides two named picture nodes in Node_3, and ActionEnd commits the new index.
 */
#include "tolvane/reading/RecordUI.h"

#include <cmath>
#include <cstdlib>
#include <new>

#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/event/Touch.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/nodes/ProgressTimer.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "tolvane/reading/LayoutParts.h"
#include "tolvane/reading/MadeLayer.h"
#include "util/IconNode.h"
#include "util/JniUtil.h"
#include "util/ResourceUtil.h"
#include "util/SpriteUtil.h"

namespace tolvane {
namespace reading {

namespace {

const char* const kFolder = "tolvane/reading2/record";
// Among children added straight to the screen, popups lie at 50 and hints at 100, so a hint stays
// visible and reachable over a popup.
constexpr int kHintZ = 100;
constexpr int kPopupZ = 50;
constexpr float kStopResend = 1.0f;

using parts::Find;
using parts::OnClick;
using parts::Show;
using parts::Win;
using parts::WorldOf;

engine::Node* Load(const char* file) { return parts::Load(kFolder, file); }

}  // namespace

// ---- the recording screen ----

RecordPage::RecordUI* RecordPage::RecordUI::CreateUI(RecordPage* page, RecordUI*& screen, int mode) {
    screen = MadeLayer(new (std::nothrow) RecordUI(page, mode));
    return screen;
}

// A layout that cannot be loaded still gives a working layer: m_root stays null, and onEnter then
// wires nothing and does not schedule update.
bool RecordPage::RecordUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_root = Load("luyin.csb");
    if (m_root) {
        addChild(m_root);
    }
    return true;
}

// Cuts the link to the page while the screen may still be on show. The methods here test m_page
// before using it, so later clicks simply do nothing there. Open popups are told as well, because
// they call back on their own.
void RecordPage::RecordUI::Forget() {
    m_page = nullptr;
    if (m_result) {
        m_result->Forget();
    }
    if (m_original) {
        m_original->Forget();
    }
}

engine::Node* RecordPage::RecordUI::Part(const std::string& path) const { return Find<engine::Node>(m_root, path); }

void RecordPage::RecordUI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    // A node can enter the scene more than once. The flag keeps buttons from being wired twice and
    // the guide layers from being added again.
    if (m_entered || !m_root) {
        return;
    }
    m_entered = true;
    // The pages must be read before the set-up calls below, which take the picture, the page count
    // and the arrow limits from m_pages.
    if (m_page) {
        m_pages = m_page->ReadPages();
    }
    OnClick(m_root, "Button_1", [this] { OnClickBack(); });
    OnClick(m_root, "Button_2", [this] { OnClickShare(); });
    OnClick(m_root, "Node_1/Button_2", [this] { OnClickPlay(); });
    OnClick(m_root, "Node_1/Button_3", [this] { OnClickRecord(); });
    OnClick(m_root, "Node_1/Button_4", [this] { OnClickRerecord(); });
    OnClick(m_root, "Node_1/Button_5", [this] { OnClickOringinal(); });
    OnClick(m_root, "Node_1/Node_1/Button_1", [this] { OnClickStop(); });
    OnClick(m_root, "Node_2/Button_1", [this] { OnClickLeft(); });
    OnClick(m_root, "Node_2/Button_2", [this] { OnClickRight(); });
    OnClick(m_root, "FileNode_1/Button_1", [this] { OnClickCancelRerecord(); });
    OnClick(m_root, "FileNode_1/Button_2", [this] { OnClickConfirmRerecord(); });
    Show(m_root, "Node_1", m_mode == 0);
    Show(m_root, "Node_2", m_mode == 1);
    Show(m_root, "FileNode_1", false);
    ResetContent();
    SetPage();
    SetShareButton();
    if (m_mode == 0) {
        SetRecordState(0);
        // This opening guide is not kept in m_hint, so update does not move it. In mode 0, m_hint
        // stays empty until OnTouch creates one.
        if (reading::GuideUI* guide = reading::GuideUI::CreateUI(this, 3)) {
            addChild(guide, kHintZ + 1);
        }
    } else {
        SetArrowState();
        PlayCurrentRecord();
        m_hint = reading::GuideUI::CreateUI(this, 0);
        if (m_hint) {
            addChild(m_hint, kHintZ);
        }
    }
    scheduleUpdate();
}

// Wraps the picture in a plain node at the origin, so a page's x is its offset from rest: 0 fills
// the window and -width is just off the left edge. An index outside the book or an empty path
// gives a page without a picture instead of a failure.
engine::Node* RecordPage::RecordUI::PictureNode(int index) const {
    engine::Node* node = engine::Node::create();
    IconNode* picture = IconNode::create();
    if (index >= 0 && index < static_cast<int>(m_pages.size()) && !m_pages[static_cast<size_t>(index)].img.empty()) {
        picture->LoadFromLocal(m_pages[static_cast<size_t>(index)].img);
    }
    picture->setPosition(engine::Vec2(Win().width / 2, Win().height / 2));
    node->addChild(picture);
    return node;
}

void RecordPage::RecordUI::ResetContent() {
    engine::Node* area = Part("Node_3");
    if (!area) {
        return;
    }
    area->removeAllChildren();
    engine::Node* content = PictureNode(m_index);
    // Swiping and turning find the pages by name: Node_Content is the page on show, Node_Prev and
    // Node_Next its neighbours. It lies at z 1, between Node_Prev at 2 and Node_Next at 0.
    content->setName("Node_Content");
    area->addChild(content, 1);
}

void RecordPage::RecordUI::SetPage() {
    if (auto* text = Find<engine::ui::Text>(m_root, "Image_1/Text_1")) {
        // The index counts from 0 and the label from 1: index 2 of 8 pages reads "3/8".
        text->setString(std::to_string(m_index + 1) + "/" + std::to_string(m_pages.size()));
    }
}

int RecordPage::RecordUI::GetRecordState() const { return m_page ? m_page->GetRecordState() : 0; }

void RecordPage::RecordUI::SetShareButton() { Show(m_root, "Button_2", GetRecordState() > 0); }

const RecordPage::record_info* RecordPage::RecordUI::CurrentRecord() const {
    return m_page ? m_page->RecordAt(m_index) : nullptr;
}

// Sets the controls for the current page. When busy is 1 the stop panel replaces the other
// buttons; when it is 0, a page without a take offers Button_3 and a page with one offers play and
// re-record. Without a record for the page only the stop panel changes.
void RecordPage::RecordUI::SetRecordState(int busy) {
    Show(m_root, "Node_1/Node_1", busy == 1);
    const RecordPage::record_info* record = CurrentRecord();
    if (!record) {
        return;
    }
    const bool take = !record->localPath.empty();
    if (auto* button = Find<engine::ui::Widget>(m_root, "Node_1/Button_3")) {
        button->setVisible(!take && busy == 0);
        // OnClickRecord disables this button while it waits. Enabling it here makes it usable
        // again after a failed take, since EndRecord comes through this method.
        button->setEnabled(true);
    }
    Show(m_root, "Node_1/Button_2", busy == 0 && take);
    Show(m_root, "Node_1/Button_4", busy == 0 && take);
}

void RecordPage::RecordUI::SetArrowState() {
    Show(m_root, "Node_2/Button_1", m_index != 0);
    Show(m_root, "Node_2/Button_2", m_index != static_cast<int>(m_pages.size()) - 1);
}

void RecordPage::RecordUI::PlayCurrentRecord() {
    const RecordPage::record_info* record = CurrentRecord();
    if (record && !record->localPath.empty()) {
        // No callback is given, so OnPlayDone is not called for this sound and m_recorder keeps
        // its value. That suits mode 1, which has no progress ring to end.
        SoundConfigUtil::PlayEffect(record->localPath, nullptr);
    }
}

// ---- recording and listening ----

void RecordPage::RecordUI::OnClickRecord() {
    // A second request is refused from the click until EndRecord clears m_requested, which covers
    // both the wait for the start and the take itself.
    if (m_animating || m_requested >= 0 || m_recorder == 0 || m_index >= static_cast<int>(m_pages.size())) {
        return;
    }
    if (auto* button = Find<engine::ui::Widget>(m_root, "Node_1/Button_3")) {
        button->setEnabled(false);
    }
    // Until the host has started, the take belongs to this page and no page turns.
    m_requested = m_index;
    const info_t& page = m_pages[static_cast<size_t>(m_index)];
    // The limit asked for lies 10 seconds past the page's longest take, so the stop sent by update
    // normally comes first. With maxtime 20 and mintime 3 it asks with 30 and 3, and update sends
    // its stop at 20.
    AskTake(static_cast<float>(page.maxtime + 10), static_cast<float>(page.mintime));
}

// The recording has really begun: the clock and ring start here, not at the click. m_requested is
// left set, so the page stays locked until EndRecord.
void RecordPage::RecordUI::StartRecord() {
    m_elapsed = 0;
    m_recorder = 0;
    // Clears any wait left from an earlier take, so the first automatic stop of this one is not
    // held back.
    m_stopWait = 0;
    // The length comes from the page the take was asked for, falling back to the current page. An
    // index past the book gives 0, and update then sends a stop on its next frame.
    const int at = m_requested >= 0 ? m_requested : m_index;
    m_length = at < static_cast<int>(m_pages.size()) ? static_cast<float>(m_pages[static_cast<size_t>(at)].maxtime) : 0;
    SetRecordState(1);
}

// Both the stop button and the time limit come through here, so a stop by hand also starts the
// one-second wait before update may send another.
void RecordPage::RecordUI::StopVoice() {
    ++m_stopsSent;
    m_stopWait = kStopResend;
    StopVoiceRecord();
}

// Success and failure end alike. Whether the page now has a take is read from its record, so
// SetRecordState shows play and re-record after a success, or the record button again if there is
// still no take.
void RecordPage::RecordUI::EndRecord() {
    m_recorder = -1;
    m_requested = -1;
    SetRecordState(0);
    SetShareButton();
}

void RecordPage::RecordUI::RecordSuccess() { EndRecord(); }

void RecordPage::RecordUI::RecordFail() { EndRecord(); }

void RecordPage::RecordUI::OnClickPlay() {
    const RecordPage::record_info* record = CurrentRecord();
    if (m_animating || m_recorder == 0 || m_requested >= 0 || !record || record->localPath.empty()) {
        return;
    }
    m_recorder = 1;
    // The path is kept so that stopping and asking for progress refer to the same sound, whatever
    // happens to the record meanwhile.
    m_playing = record->localPath;
    m_elapsed = 0;
    // The real length is not known yet. At 0 the ring shows 0% until GetSoundPlayInfo gives
    // figures.
    m_length = 0;
    SetRecordState(1);
    SoundConfigUtil::PlayEffect(m_playing, this);
}

void RecordPage::RecordUI::OnPlayDone(const std::string&) {
    // Guards against a late call: it acts only if the recording mode still counts a playback as
    // running, so a take being recorded is not marked as ended.
    if (m_mode == 0 && m_recorder == 1) {
        m_recorder = -1;
        SetRecordState(0);
    }
}

// Only asks for the stop. m_recorder changes later, in EndRecord for a take and in OnPlayDone for
// playback, so code that calls this must not assume it is already -1.
void RecordPage::RecordUI::OnClickStop() {
    if (m_recorder == 0) {
        StopVoice();
    } else if (m_recorder == 1) {
        SoundConfigUtil::StopEffect(m_playing);
    }
}

void RecordPage::RecordUI::OnClickRerecord() { Show(m_root, "FileNode_1", true); }

void RecordPage::RecordUI::OnClickCancelRerecord() { Show(m_root, "FileNode_1", false); }

void RecordPage::RecordUI::OnClickConfirmRerecord() {
    Show(m_root, "FileNode_1", false);
    // Goes through the same request and guards as a first take.
    OnClickRecord();
}

void RecordPage::RecordUI::OnClickOringinal() {
    if (m_animating || m_recorder == 0 || m_requested >= 0 || m_original) {
        return;
    }
    // A take being played is stopped first, so that it does not sound together with the narration
    // started from the popup.
    if (m_recorder == 1) {
        OnClickStop();
    }
    if (m_index < 0 || m_index >= static_cast<int>(m_pages.size())) {
        return;
    }
    const info_t& page = m_pages[static_cast<size_t>(m_index)];
    m_original = OriginalUI::CreateUI(this, page.tip, page.sound);
    if (m_original) {
        addChild(m_original, kPopupZ);
    }
}

void RecordPage::RecordUI::OnOriginalBack() {
    if (m_original) {
        // Asked from its own button: it leaves at the end of the pass.
        m_original->Forget();
        m_original->setVisible(false);
        m_original->runAction(engine::RemoveSelf::create());
        // Cleared at once although the node lives until the end of the pass, so back presses and
        // hint positions no longer go to the closing popup.
        m_original = nullptr;
    }
}

// Runs each frame. It advances the recording clock or reads the playback position, draws the ring,
// keeps the right-hand page in step with a turn and moves the hint.
void RecordPage::RecordUI::update(float dt) {
    if (m_recorder == 0) {
        m_elapsed += dt;
        // At the longest take the screen stops it: once, then at most once a second until the host answers.
        m_stopWait -= dt;
        if (m_elapsed >= m_length && (m_stopsSent == 0 || m_stopWait <= 0)) {
            StopVoice();
        }
    } else if (m_recorder == 1) {
        unsigned int position = 0;
        unsigned int length = 0;
        if (SoundConfigUtil::GetSoundPlayInfo(m_playing, position, length)) {
            // Positions come in milliseconds, while m_elapsed and m_length are in seconds.
            // Position 1500 of 6000 becomes 1.5 of 6 and draws the ring at 25%.
            m_elapsed = static_cast<float>(position) / 1000.0f;
            m_length = static_cast<float>(length) / 1000.0f;
        }
    }
    if (m_recorder != -1) {
        if (!m_ring) {
            m_ring = SpriteUtil::createRadialRing(Find<engine::Sprite>(m_root, "Node_1/Node_1/Sprite_2"));
        }
        // Keeps the ring at 100% at most. After this clamp the next frame adds dt again, so the
        // time limit above stays reached and m_stopWait alone spaces the repeated stops.
        if (m_elapsed > m_length) {
            m_elapsed = m_length;
        }
        if (m_ring) {
            m_ring->setPercentage(m_length > 0 ? m_elapsed / m_length * 100.0f : 0.0f);
        }
    }
    // The move action drives the left page only. The right one is placed here from the left one's
    // position, frame by frame, until ActionEnd clears both pointers.
    if (m_animating && m_movingLeft && m_movingRight) {
        UpdateBackgroundAction(m_movingLeft->getName(), m_movingRight->getName());
    }
    if (m_hint) {
        // The hint gets a new position each time kHintSeconds have passed; OnTouch puts the count
        // back to 0, so touching delays it.
        m_hintTime += dt;
        if (m_hintTime >= kHintSeconds) {
            m_hint->SetPos(GetGuidePos());
            m_hintTime = 0;
        }
    }
}

// ---- page turns ----

engine::Node* RecordPage::RecordUI::CreateBackground(bool previous) {
    engine::Node* area = Part("Node_3");
    const std::string name = previous ? "Node_Prev" : "Node_Next";
    if (!area) {
        return nullptr;
    }
    area->removeChildByName(name);
    engine::Node* node = PictureNode(previous ? m_index - 1 : m_index + 1);
    node->setName(name);
    node->setPosition(engine::Vec2(previous ? -Win().width : Win().width, 0));
    area->addChild(node, previous ? 2 : 0);
    return node;
}

// Opacity of the right-hand page from the left page's x: half the distance, at most 255. At x = 0
// it is 0, at -300 it is 150, and from -510 on it is 255, so the lower page fades in as the upper
// one leaves.
int RecordPage::RecordUI::NeighbourOpacity(float x) {
    if (x < -510) {
        return 255;
    }
    const int value = std::abs(static_cast<int>(x * 0.5f));
    return value > 255 ? 255 : value;
}

// Moves the right-hand page more slowly than the left one, over 300 units. With a width of 1000,
// left x = 0 gives 300, -500 gives 150 and -1000 gives 0, so it comes to rest just as the left
// page leaves the window.
float RecordPage::RecordUI::NeighbourX(float x, float width) { return (width + x) * 300 / width; }

void RecordPage::RecordUI::UpdateBackgroundAction(const std::string& left, const std::string& right) {
    engine::Node* area = Part("Node_3");
    engine::Node* l = area ? area->getChildByName(left) : nullptr;
    engine::Node* r = area ? area->getChildByName(right) : nullptr;
    if (!l || !r) {
        return;
    }
    r->setPositionX(NeighbourX(l->getPositionX(), Win().width));
    if (!r->getChildren().empty()) {
        // The first child is the picture that PictureNode put in the wrapper; cascading lets the
        // fade reach the picture's own children.
        engine::Node* first = r->getChildren().front();
        first->setCascadeOpacityEnabled(true);
        first->setOpacity(static_cast<std::uint8_t>(NeighbourOpacity(l->getPositionX())));
    }
}

bool RecordPage::RecordUI::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    // A start of -1 marks the touch as no drag, and the move and end handlers then ignore it.
    // Pages therefore cannot be dragged during a turn, a take or a pending request.
    if (m_animating || m_recorder == 0 || m_requested >= 0) {
        m_touchStartX = -1;
    } else {
        m_touchStartX = touch->getLocation().x;
        // Both neighbours are built now because the drag's direction is not known yet. The first
        // and last page have one on one side only.
        if (m_index > 0) {
            CreateBackground(true);
        }
        if (m_index < static_cast<int>(m_pages.size()) - 1) {
            CreateBackground(false);
        }
    }
    return SwallowTouchLayerColor::onTouchBegan(touch, event);
}

void RecordPage::RecordUI::onTouchMoved(engine::Touch* touch, engine::Event*) {
    engine::Node* area = Part("Node_3");
    if (m_touchStartX < 0 || !area) {
        return;
    }
    const float x = touch->getLocation().x;
    const float dx = touch->getDelta().x;
    const int last = static_cast<int>(m_pages.size()) - 1;
    // Right of the starting point the previous page is pulled in over the content, and the next
    // page is put back outside in case the finger went the other way before. Left of it the
    // content itself moves and uncovers the next page.
    if (x > m_touchStartX && m_index > 0) {
        engine::Node* next = area->getChildByName("Node_Next");
        engine::Node* prev = area->getChildByName("Node_Prev");
        if (next) next->setPositionX(Win().width);
        if (prev) prev->setPositionX(prev->getPositionX() + dx);
        UpdateBackgroundAction("Node_Prev", "Node_Content");
    } else if (x < m_touchStartX && m_index < last) {
        engine::Node* prev = area->getChildByName("Node_Prev");
        engine::Node* content = area->getChildByName("Node_Content");
        if (prev) prev->setPositionX(-Win().width);
        if (content) content->setPositionX(content->getPositionX() + dx);
        UpdateBackgroundAction("Node_Content", "Node_Next");
    }
}

void RecordPage::RecordUI::onTouchEnded(engine::Touch* touch, engine::Event*) {
    engine::Node* area = Part("Node_3");
    if (m_touchStartX < 0 || !area) {
        return;
    }
    const float x = touch->getLocation().x;
    const float start = m_touchStartX;
    m_touchStartX = -1;
    const int last = static_cast<int>(m_pages.size()) - 1;
    // Settles a drag to the right; the unused neighbour goes first. On page 3, a drag longer than
    // kSwipe sets m_target to 2 and brings Node_Prev to 0. A shorter one keeps 3 and sends
    // Node_Prev back to -width.
    if (x > start && m_index > 0) {
        area->removeChildByName("Node_Next");
        m_movingLeft = area->getChildByName("Node_Prev");
        m_movingRight = area->getChildByName("Node_Content");
        const bool turn = x - start > kSwipe;
        m_target = turn ? m_index - 1 : m_index;
        PlayAction(turn ? 0 : -Win().width);
    } else if (x < start && m_index < last) {
        area->removeChildByName("Node_Prev");
        m_movingLeft = area->getChildByName("Node_Content");
        m_movingRight = area->getChildByName("Node_Next");
        const bool turn = x - start < -kSwipe;
        m_target = turn ? m_index + 1 : m_index;
        PlayAction(turn ? -Win().width : 0);
    } else {
        // The finger ended where it began, or pulled past either end of the book: nothing turns,
        // so both neighbours made at touch begin are removed.
        area->removeChildByName("Node_Next");
        area->removeChildByName("Node_Prev");
    }
}

// An interrupted touch is settled like a lifted finger, so no half-dragged page stays on screen.
void RecordPage::RecordUI::onTouchCancelled(engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); }

// Slides the left page to x, with m_movingLeft, m_movingRight and m_target already set by the
// caller. A real turn takes 0.5 seconds and plays the page sound; falling back to the same page
// takes 0.2 seconds in silence.
void RecordPage::RecordUI::PlayAction(float x) {
    if (!m_movingLeft) {
        return;
    }
    const bool change = m_target != m_index;
    if (change) {
        SoundConfigUtil::PlayEffect(kPageSound, nullptr);
    }
    m_animating = true;
    m_movingLeft->runAction(engine::Sequence::create(
        {engine::MoveTo::create(change ? 0.5f : 0.2f, engine::Vec2(x, 0)),
         engine::CallFunc::create([this] { ActionEnd(); })}));
}

void RecordPage::RecordUI::ActionEnd() {
    m_animating = false;
    engine::Node* area = Part("Node_3");
    // The members are cleared first, so update stops placing the right page from pointers to nodes
    // that are about to be removed or reused.
    engine::Node* left = m_movingLeft;
    engine::Node* right = m_movingRight;
    m_movingLeft = nullptr;
    m_movingRight = nullptr;
    if (!area) {
        return;
    }
    // The page fell back: the content stays as it was and only the neighbours go. No sound is
    // stopped and nothing is uploaded.
    if (m_target == m_index) {
        area->removeChildByName("Node_Next");
        area->removeChildByName("Node_Prev");
        return;
    }
    // Going back keeps the left page, going forward the right one. The kept page becomes
    // Node_Content at z 1 and x 0, which is what the next drag expects.
    engine::Node* kept = m_target < m_index ? left : right;
    engine::Node* gone = m_target < m_index ? right : left;
    if (kept) {
        kept->setName("Node_Content");
        kept->setLocalZOrder(1);
        kept->setPositionX(0);
    }
    if (gone) {
        // It may be the node whose action is ending now: it goes at the end of the pass.
        gone->setVisible(false);
        // Without a name the leaving node can no longer be found as Node_Content while it waits to
        // be removed.
        gone->setName("");
        gone->runAction(engine::RemoveSelf::create());
    }
    if (m_recorder == 1) {
        OnClickStop();
    }
    // The old page's path must be copied before m_index changes, because CurrentRecord looks it up
    // by that index. Mode 1 then stops that sound before starting the new page's take.
    const RecordPage::record_info* before = CurrentRecord();
    const std::string previous = before ? before->localPath : std::string();
    m_index = m_target;
    if (m_mode == 1) {
        SetArrowState();
        if (!previous.empty()) {
            SoundConfigUtil::StopEffect(previous);
        }
        PlayCurrentRecord();
    } else {
        SetRecordState(0);
    }
    SetPage();
    if (m_page) {
        // Only a finished turn gets here, so takes are handed over for upload as the reader moves
        // through the book.
        m_page->UploadRecord();
    }
}

void RecordPage::RecordUI::OnClickLeft() {
    if (m_animating || m_index <= 0) {
        return;
    }
    // Set before the pages are prepared, so a second press cannot start another turn. PlayAction
    // then takes the same path as a swipe that was long enough.
    m_animating = true;
    m_target = m_index - 1;
    m_movingLeft = CreateBackground(true);
    m_movingRight = Part("Node_3/Node_Content");
    PlayAction(0);
}

void RecordPage::RecordUI::OnClickRight() {
    if (m_animating || m_index >= static_cast<int>(m_pages.size()) - 1) {
        return;
    }
    m_animating = true;
    m_target = m_index + 1;
    m_movingRight = CreateBackground(false);
    m_movingLeft = Part("Node_3/Node_Content");
    PlayAction(-Win().width);
}

// ---- back, share and results ----

void RecordPage::RecordUI::OnClickBack() {
    if (m_animating || m_recorder == 0 || m_requested >= 0) {
        return;
    }
    if (m_recorder == 1) {
        OnClickStop();
    }
    if (!m_result) {
        if (m_page) {
            m_page->Back();
        }
        return;
    }
    ResultUI* popup = m_result;
    // 0 means that an upload was showing: the upload is cancelled and the popup stays open.
    // Otherwise the popup is leaving, and the pointer must be dropped so that a new one can be
    // made.
    if (popup->OnBack() == 0) {
        if (m_page) {
            m_page->CancelUploadAllRecord();
        }
    } else {
        m_result = nullptr;
    }
}

void RecordPage::RecordUI::onBack() {
    if (m_original) {
        OnOriginalBack();
        return;
    }
    OnClickBack();
}

// With the result popup open, going back closes it and uncovers the recording controls again.
void RecordPage::RecordUI::ResumeRecord() { OnClickBack(); }

void RecordPage::RecordUI::OnClickShare() {
    if (m_animating || m_recorder == 0 || m_requested >= 0) {
        return;
    }
    if (m_recorder == 1) {
        OnClickStop();
    }
    const int state = GetRecordState();
    // State 1 shares straight away. Other states open the popup, where the state is also the
    // number of the panel to show.
    if (state == 1) {
        Share();
        return;
    }
    if (!m_result) {
        m_result = ResultUI::CreateUI(this, state);
        if (m_result) {
            if (engine::Node* holder = Part("Node_4")) {
                holder->addChild(m_result);
            } else {
                addChild(m_result, kPopupZ);
            }
        }
    }
}

// Unlike the share button, this opens the popup for state 1 too. A popup already open is kept, so
// a second one is not stacked on it.
void RecordPage::RecordUI::FirstCompleted() {
    if (m_result) {
        return;
    }
    m_result = ResultUI::CreateUI(this, GetRecordState());
    if (m_result) {
        if (engine::Node* holder = Part("Node_4")) {
            holder->addChild(m_result);
        } else {
            addChild(m_result, kPopupZ);
        }
    }
}

void RecordPage::RecordUI::UploadRecordSuccess() {
    if (m_result) {
        m_result->UploadSuccess();
    }
}

void RecordPage::RecordUI::UploadRecordFail() {
    if (m_result) {
        m_result->UploadFail();
    }
}

void RecordPage::RecordUI::UploadRecord() {
    if (m_page) {
        m_page->UploadAllRecord();
    }
}

void RecordPage::RecordUI::Share() {
    if (m_page) {
        m_page->Share();
    }
}

void RecordPage::RecordUI::ChangeWorks() {
    // Closes the popup the ordinary way, which also stops a playing take. Only if that worked does
    // the screen change to listening from the first page.
    OnClickBack();
    // A popup that stays (a take being recorded, an upload being cancelled) keeps the screen as it is.
    if (m_result) {
        return;
    }
    m_mode = 1;
    m_index = 0;
    ResetContent();
    Show(m_root, "Node_1", false);
    Show(m_root, "Node_2", true);
    SetPage();
    SetArrowState();
    PlayCurrentRecord();
}

// ---- hints ----

void RecordPage::RecordUI::OnTouch() {
    // With a hint already there, a touch just restarts its wait; otherwise a new one is made with
    // its click sound off.
    if (m_hint) {
        m_hintTime = 0;
        return;
    }
    m_hint = reading::GuideUI::CreateUI(this, 0);
    if (m_hint) {
        m_hint->SetClickSound(false);
        addChild(m_hint, kHintZ);
    }
}

// Picks where the hint should point, topmost layer first: narration popup, result popup, then the
// screen. In recording mode the order is record button, stop button, next page, share. (-100,
// -100) means nowhere to point.
engine::Vec2 RecordPage::RecordUI::GetGuidePos() const {
    const engine::Vec2 none(-100, -100);
    if (m_original) {
        return m_original->GetGuidePos();
    }
    if (m_result) {
        return m_result->GetGuidePos();
    }
    engine::Node* share = Part("Button_2");
    if (m_mode == 1) {
        return share ? WorldOf(share) : none;
    }
    engine::Node* controls = Part("Node_1");
    if (!controls) {
        return none;
    }
    engine::Node* record = Part("Node_1/Button_3");
    if (record && record->isVisible()) {
        return WorldOf(record);
    }
    engine::Node* stop = Part("Node_1/Node_1");
    if (stop && stop->isVisible() && m_recorder == 0) {
        return WorldOf(Part("Node_1/Node_1/Button_1"));
    }
    if (m_index != static_cast<int>(m_pages.size()) - 1) {
        // The page has a take and others follow: this gives the origin instead of a button. With 5
        // pages, index 2 gives (0, 0), while index 4 points to the share button.
        return engine::Vec2(0, 0);
    }
    return share ? WorldOf(share) : none;
}

// ---- the result popup ----

RecordPage::RecordUI::ResultUI* RecordPage::RecordUI::ResultUI::CreateUI(RecordUI* owner, int state) {
    return MadeLayer(new (std::nothrow) ResultUI(owner, state));
}

bool RecordPage::RecordUI::ResultUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_root = Load("lv_zhuangtai.csb");
    if (m_root) {
        addChild(m_root);
    }
    return true;
}

void RecordPage::RecordUI::ResultUI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    if (m_entered || !m_root) {
        return;
    }
    m_entered = true;
    auto share = [this] {
        if (m_owner) m_owner->Share();
    };
    auto works = [this] {
        if (m_owner) m_owner->ChangeWorks();
    };
    auto record = [this] {
        if (m_owner) m_owner->ResumeRecord();
    };
    auto upload = [this] { Upload(); };
    // One row for each panel from 1 to 6, holding the actions of its Button_1 and Button_2. An
    // empty entry means that the panel has no second button to wire. Each action tests the owner
    // when clicked, since OnBack clears it.
    const std::function<void()> buttons[6][2] = {{share, works},   {upload, nullptr}, {record, upload},
                                                 {record, share},  {share, nullptr},  {upload, nullptr}};
    for (int i = 1; i <= 6; ++i) {
        const std::string panel = "Node_" + std::to_string(i);
        if (engine::Node* node = m_root->getChildByName(panel)) {
            // All panels are moved to the same place; UpdateState then leaves just one of them
            // visible.
            node->setPosition(engine::Vec2(0, 0));
        }
        for (int b = 0; b < 2; ++b) {
            if (buttons[i - 1][b]) {
                OnClick(m_root, panel + "/Button_" + std::to_string(b + 1), buttons[i - 1][b]);
            }
        }
    }
    UpdateState(m_state);
}

void RecordPage::RecordUI::ResultUI::UpdateState(int state) {
    for (int i = 1; i <= 6; ++i) {
        Show(m_root, "Node_" + std::to_string(i), i == state);
    }
    // The two images split the panels between them: Image_1 goes with 1, 2 and 5, Image_2 with 3,
    // 4 and 6.
    Show(m_root, "Image_1", state == 1 || state == 2 || state == 5);
    Show(m_root, "Image_2", state == 3 || state == 4 || state == 6);
}

int RecordPage::RecordUI::ResultUI::GetPanel() const {
    for (int i = 1; i <= 6; ++i) {
        engine::Node* panel = m_root ? m_root->getChildByName("Node_" + std::to_string(i)) : nullptr;
        if (panel && panel->isVisible()) {
            return i;
        }
    }
    return 0;
}

void RecordPage::RecordUI::ResultUI::Upload() {
    // The loading state is set before the request, so an answer that arrived during the call would
    // still find it and clear it.
    AddLoading();
    if (m_owner) {
        m_owner->UploadRecord();
    }
}

void RecordPage::RecordUI::ResultUI::AddLoading() {
    // Set even if the loading layout is missing, because OnBack and GetGuidePos use the flag, not
    // the node, to tell that an upload is running.
    m_loading = true;
    if (getChildByName("Node_Loading")) {
        return;
    }
    engine::Node* loading = Load("huiben_jiazai.csb");
    if (!loading) {
        return;
    }
    loading->setName("Node_Loading");
    loading->setPosition(engine::Vec2(Win().width / 2, Win().height / 2));
    addChild(loading, 10);
    // The timeline file is found through the search path, so the folder is pushed for this one
    // load and popped at once, whether or not the timeline was made.
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::ui::Timeline* timeline = engine::ui::LayoutLoader::createTimeline("huiben_jiazai.csb");
    ResourceUtil::PopImageSearchPath();
    if (timeline) {
        loading->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
}

void RecordPage::RecordUI::ResultUI::RemoveLoading() {
    m_loading = false;
    removeChildByName("Node_Loading");
}

void RecordPage::RecordUI::ResultUI::UploadSuccess() {
    RemoveLoading();
    // Moves on to the panel that has nothing left to upload: 2 becomes 1, with share and works,
    // and 3 becomes 5, with share alone. Other states keep their panel.
    if (m_state == 2) {
        m_state = 1;
    } else if (m_state == 3) {
        m_state = 5;
    }
    UpdateState(m_state);
}

void RecordPage::RecordUI::ResultUI::UploadFail() {
    RemoveLoading();
    // Shows panel 6 but leaves m_state alone. If state 2 fails and the retry succeeds,
    // UploadSuccess still starts from 2 and reaches panel 1.
    UpdateState(6);
}

// Returns 0 when it only took the loading display away and the popup stays, 1 when the popup is
// leaving. RecordUI relies on this to choose between cancelling the upload and dropping its
// pointer.
int RecordPage::RecordUI::ResultUI::OnBack() {
    if (m_loading) {
        RemoveLoading();
        return 0;
    }
    // Also asked from its own buttons: it leaves at the end of the pass.
    m_owner = nullptr;
    setVisible(false);
    runAction(engine::RemoveSelf::create());
    return 1;
}

engine::Vec2 RecordPage::RecordUI::ResultUI::GetGuidePos() const {
    const engine::Vec2 none(-100, -100);
    if (m_loading) {
        return none;
    }
    // The button to point at for panels 1 to 6, always the one that shares or uploads. Panels 3
    // and 4 have the record action on Button_1, so Button_2 is used there.
    static const int kButton[] = {1, 1, 2, 2, 1, 1};
    const int panel = GetPanel();
    if (panel == 0) {
        return none;
    }
    engine::Node* button =
        m_root->getChildByPath("Node_" + std::to_string(panel) + "/Button_" + std::to_string(kButton[panel - 1]));
    return button ? WorldOf(button) : none;
}

// ---- the narration popup ----

RecordPage::RecordUI::OriginalUI* RecordPage::RecordUI::OriginalUI::CreateUI(RecordUI* owner, const std::string& text,
                                                                            const std::string& sound) {
    return MadeLayer(new (std::nothrow) OriginalUI(owner, text, sound));
}

bool RecordPage::RecordUI::OriginalUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_root = Load("luyin_tc1.csb");
    if (!m_root) {
        return true;
    }
    addChild(m_root);
    if (auto* text = Find<engine::ui::Text>(m_root, "tanceng1/Text_1")) {
        text->setString(m_text);
    }
    if (auto* play = Find<engine::ui::Widget>(m_root, "tanceng1/Button_1")) {
        play->addClickEventListener([this, play](engine::Ref*) {
            // Disabled until OnPlayDone, so the narration cannot be started again over itself.
            play->setEnabled(false);
            SoundConfigUtil::PlayEffect(m_sound, this);
        });
    }
    OnClick(m_root, "tanceng1/Button_5", [this] {
        if (m_owner) m_owner->OnOriginalBack();
    });
    return true;
}

void RecordPage::RecordUI::OriginalUI::OnPlayDone(const std::string&) {
    if (auto* play = Find<engine::ui::Widget>(m_root, "tanceng1/Button_1")) {
        play->setEnabled(true);
    }
}

void RecordPage::RecordUI::OriginalUI::onExit() {
    // This layer is the callback of the sound it plays, so the sound is cancelled before the layer
    // leaves the scene.
    SoundConfigUtil::CancelEffect(m_sound);
    SwallowTouchLayerColor::onExit();
}

engine::Vec2 RecordPage::RecordUI::OriginalUI::GetGuidePos() const {
    engine::Node* button = Find<engine::Node>(m_root, "tanceng1/Button_5");
    return button ? WorldOf(button) : engine::Vec2(-100, -100);
}

// ---- the loading bar ----

RecordPage::RecordUI::LoadingUI* RecordPage::RecordUI::LoadingUI::CreateUI() {
    return MadeLayer(new (std::nothrow) LoadingUI());
}

bool RecordPage::RecordUI::LoadingUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_root = Load("loading.csb");
    if (m_root) {
        addChild(m_root);
    }
    return true;
}

void RecordPage::RecordUI::LoadingUI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    UpdateProgress(0);
}

// The value is used as it comes for both bar and label, so 45 sets the bar to 45 and the text to
// "45%". Callers should keep it between 0 and 100.
void RecordPage::RecordUI::LoadingUI::UpdateProgress(int percent) {
    if (auto* bar = Find<engine::ui::LoadingBar>(m_root, "LoadingBar_1")) {
        bar->setPercent(static_cast<float>(percent));
    }
    if (auto* text = Find<engine::ui::Text>(m_root, "Text_1")) {
        text->setString(std::to_string(percent) + "%");
    }
}

// ---- the entry window ----

RecordPage::EnterUI* RecordPage::EnterUI::CreateLayer(RecordPage* page) { return MadeLayer(new (std::nothrow) EnterUI(page)); }

bool RecordPage::EnterUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    engine::Node* root = Load("tanceng2.csb");
    if (!root) {
        return true;
    }
    // The layout lies at z 1, so the cover picture that onEnter adds later at z 0 stays behind the
    // buttons.
    addChild(root, 1);
    OnClick(root, "Button_1", [this] {
        if (m_page) m_page->Works();
    });
    OnClick(root, "Button_2", [this] {
        if (m_page) m_page->Record();
    });
    OnClick(root, "Button_3", [this] {
        if (m_page) m_page->Share();
    });
    OnClick(root, "Button_4", [this] {
        if (m_page) m_page->Back();
    });
    return true;
}

void RecordPage::EnterUI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    // The cover is added once, on the first entry that has a page to read from; entering again
    // does not stack another picture.
    if (m_entered || !m_page) {
        return;
    }
    m_entered = true;
    const std::vector<RecordPage::page_info> pages = m_page->ReadPages();
    IconNode* picture = IconNode::create();
    picture->SetIconSize(static_cast<int>(Win().width), static_cast<int>(Win().height));
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // A book without pages, or a first page without a picture path, leaves the background empty
    // and the buttons still work.
    if (!pages.empty() && !pages[0].img.empty()) {
        picture->LoadFromLocal(pages[0].img);
    }
    picture->setPosition(engine::Vec2(Win().width / 2, Win().height / 2));
    addChild(picture, 0);
}

}  // namespace reading
}  // namespace tolvane

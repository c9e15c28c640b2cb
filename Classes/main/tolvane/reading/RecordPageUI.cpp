/*
 * Runs the window where a story is listened to, recorded and uploaded page by page, with its
 * tutorial layer and the works window. Entering it registers it with its RecordPage, whose calls
 * back report the host's recording and the uploads. Clicks, page turns and these calls change a
 * few fields: the page index, the outstanding request, recording, listening and the narration
 * state. SetButtons derives the visible controls from them, so it has to run after a change. A
 * frame updater moves the rings, the text and the tutorial's delay. Once all records have a take,
 * a closing page for uploading and sharing follows the story.
 */
#include "tolvane/reading/RecordPageUI.h"

#include <algorithm>
#include <cmath>
#include <new>

#include "engine/actions/ActionInstant.h"
#include "engine/base/Director.h"
#include "engine/base/KeyValueStore.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/nodes/ProgressTimer.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/PageView.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "tolvane/reading/LayoutParts.h"
#include "tolvane/reading/MadeLayer.h"
#include "util/AnimUtil.h"
#include "util/IconNode.h"
#include "util/JniUtil.h"
#include "util/ResourceUtil.h"
#include "util/SpriteUtil.h"

namespace tolvane {
namespace reading {

namespace {

const char* const kFolder = "tolvane/reading/record";
const char* const kFailKey = "record_page_hide_fail";
// The window's layout is added with the default order, so the tutorial draws over it.
constexpr int kGuideZ = 100;
constexpr float kTextWidth = 910;
// ShowText raises shorter texts to this height, so a one-line tip still fills its item.
constexpr float kTextMinHeight = 110;

using parts::Find;
using parts::OnClick;
using parts::Show;
using parts::Win;
using parts::WorldOf;

engine::Node* Load(const char* file) { return parts::Load(kFolder, file); }

// The layout with its timeline playing from frame 0, looping; the timeline through `timeline` when asked.
engine::Node* Animated(const char* file, engine::ui::Timeline** timeline = nullptr) {
    engine::Node* node = Load(file);
    if (!node) {
        return nullptr;
    }
    // When the layout or its timeline cannot be made, `timeline` is left as it was. A caller has
    // to preset it to null and test it before use, as PlayLastSound does.
    if (engine::ui::Timeline* action = engine::ui::LayoutLoader::createTimeline(file)) {
        node->runAction(action);
        action->gotoFrameAndPlay(0, true);
        if (timeline) {
            *timeline = action;
        }
    }
    return node;
}

}  // namespace

// ---- the recording window ----

RecordPage::UI* RecordPage::UI::CreateUI(RecordPage* page) { return MadeLayer(new (std::nothrow) UI(page)); }

RecordPage::UI::~UI() {
    // Null when the base init failed, as the updater is made after it. Shutdown comes first so
    // that it no longer drives a window being destroyed; release then gives up the reference that
    // new gave.
    if (m_updater) {
        m_updater->Shutdown();
        m_updater->release();
    }
}

bool RecordPage::UI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_root = Load("huiben_peiyin1.csb");
    if (m_root) {
        addChild(m_root);
    }
    m_updater = new FrameUpdater<UI>();
    return true;
}

engine::Node* RecordPage::UI::Part(const std::string& path) const { return Find<engine::Node>(m_root, path); }

// With m_page null CurrentRecord finds nothing, so the recording and listening handlers return
// early; the other handlers test m_page themselves.
void RecordPage::UI::Forget() { m_page = nullptr; }

void RecordPage::UI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    if (!m_root || !m_page) {
        return;
    }
    // Done at each entry, because onExit withdraws the screen and shuts the updater down. What
    // follows the m_entered test happens once: a second pass would append the story to the lists
    // again.
    m_page->SetScreen(this);
    m_updater->SetTarget(this);
    ScheduleFrameUpdater(m_updater, kUpdateInterval);
    if (m_entered) {
        return;
    }
    m_entered = true;
    // Read once for both the four lists and the picture pages, so one index serves them all.
    const std::vector<RecordPage::page_info> story = m_page->ReadPages();
    for (const RecordPage::page_info& page : story) {
        m_tips.push_back(page.sound);
        m_mintimes.push_back(page.mintime);
        m_maxtimes.push_back(page.maxtime);
        m_texts.push_back(page.tip);
    }
    OnClick(m_root, "btnBack", [this] {
        if (m_page) m_page->Back();
    });
    OnClick(m_root, "btnStartTip", [this] { OnClickStartTip(); });
    OnClick(m_root, "btnPlayTip", [this] { OnClickPlayTip(); });
    OnClick(m_root, "btnPauseTip", [this] { OnClickPauseTip(); });
    OnClick(m_root, "btnRecord", [this] { OnClickRecord(); });
    OnClick(m_root, "record/btn", [this] { OnClickStopRecord(); });
    OnClick(m_root, "btnPlayVoice", [this] { OnClickPlayVoice(); });
    OnClick(m_root, "voice/btn", [this] { OnClickStopVoice(); });
    OnClick(m_root, "btnShare", [this] {
        if (m_page) m_page->Share();
    });
    OnClick(m_root, "btnUpload", [this] { OnClickUpload(); });
    OnClick(m_root, "btnCancelUpload", [this] { OnClickCancelUpload(); });
    OnClick(m_root, "txtContainer/bg", [this] {
        if (engine::Node* box = Part("txtContainer")) box->setVisible(!box->isVisible());
    });
    // These start hidden; SetButtons and the upload handlers bring them out when their state calls
    // for it.
    for (const char* hidden : {"btnPlayTip", "btnPauseTip", "record", "voice", "btnCancelUpload", "txtContainer",
                               "successBG", "blackBG", "uploading", "imgFail"}) {
        Show(m_root, hidden, false);
    }
    if (auto* txt = Find<engine::ui::Text>(m_root, "txtContainer/txt")) {
        txt->setFontSize(44);
    }
    AnimUtil::PlayNodeAnim(Part("uploading"));
    if (auto* list = Find<engine::ui::ListView>(m_root, "listview")) {
        list->setScrollBarEnabled(false);
        list->setBackGroundColorType(engine::ui::Layout::BackGroundColorType::NONE);
    }
    if (auto* pages = Find<engine::ui::PageView>(m_root, "pageview")) {
        pages->removeAllPages();
        pages->setCustomScrollThreshold(50);
        pages->setUsingCustomScrollThreshold(true);
        for (const RecordPage::page_info& info : story) {
            pages->addPage(parts::PicturePage(pages->getContentSize(), info.img));
        }
        pages->addEventListener([this](engine::Ref*, engine::ui::PageView::EventType) { OnTurn(); });
    }
    InitVoice();
}

void RecordPage::UI::onExit() {
    m_updater->Shutdown();
    // The sounds were started with this window as their listener, so they are cancelled before it
    // leaves.
    StopSounds();
    if (m_page) {
        m_page->RemoveScreen(this);
    }
    SwallowTouchLayerColor::onExit();
}

void RecordPage::UI::InitVoice() {
    auto* pages = Find<engine::ui::PageView>(m_root, "pageview");
    if (!pages || !m_page) {
        return;
    }
    // Records and pages pair up one to one; what has no partner goes.
    CUtlVector<RecordPage::record_info>& records = m_page->GetRecords();
    // With 8 pictures and 6 records the last two pictures go; with 6 pictures and 8 records the
    // last two records go. Both are cut from the end, so the remaining indexes keep their meaning.
    const int shown = static_cast<int>(pages->getPages().size());
    while (records.Count() > shown) {
        records.Remove(records.Count() - 1);
    }
    while (static_cast<int>(pages->getPages().size()) > records.Count()) {
        pages->removePageAtIndex(static_cast<ssize_t>(pages->getPages().size()) - 1);
    }
    const size_t count = static_cast<size_t>(records.Count());
    for (std::vector<std::string>* list : {&m_tips, &m_texts}) {
        // The min lets resize only shorten: a list that is already short is not padded with empty
        // entries.
        list->resize(std::min(list->size(), count));
    }
    for (std::vector<int>* list : {&m_mintimes, &m_maxtimes}) {
        list->resize(std::min(list->size(), count));
    }
    // Must follow the pairing: the closing page has no record, and the loop above would remove it
    // as a surplus picture.
    AddLastPage();
    m_index = static_cast<int>(pages->getCurrentPageIndex());
    ShowPage();
    PlayTip();
    // The tutorial opens only while the first page has no take and no earlier run was finished.
    // The narration is already playing by then, which is why its start, pause and resume buttons
    // all complete step 0.
    if (records.Count() > 0 && records[0].localPath.empty() &&
        !engine::KeyValueStore::getInstance()->getBoolForKey(kGuideKey, false)) {
        StartGuide();
    }
}

bool RecordPage::UI::AllUploaded() const { return m_page && m_page->GetRecordState() == 1; }

// The closing page sits one past the story: with 8 story pages it has index 8, while the story
// uses 0 to 7.
bool RecordPage::UI::IsLastPage() const { return m_lastPage && m_index == GetPageCount(); }

const RecordPage::record_info* RecordPage::UI::CurrentRecord() const {
    return m_page && !IsLastPage() ? m_page->RecordAt(m_index) : nullptr;
}

void RecordPage::UI::AddLastPage() {
    auto* pages = Find<engine::ui::PageView>(m_root, "pageview");
    // Called at the start and after each successful take. The m_lastPage test keeps it to one
    // closing page, and an empty story gets none.
    if (m_lastPage || !pages || !m_page || m_page->GetRecords().Count() == 0) {
        return;
    }
    const CUtlVector<RecordPage::record_info>& records = m_page->GetRecords();
    for (int i = 0; i < records.Count(); ++i) {
        // One record without a local take is enough to hold the closing page back; whether the
        // takes are uploaded does not matter here.
        if (records[i].localPath.empty()) {
            return;
        }
    }
    engine::ui::Layout* page = engine::ui::Layout::create();
    page->setContentSize(Win());
    m_lastAnim = Animated("tolvane_reading_anim_tolvane.csb", &m_lastTimeline);
    if (m_lastAnim) {
        m_lastAnim->setPosition(engine::Vec2(Win().width / 2, Win().height / 2 + 100));
        page->addChild(m_lastAnim);
        // A look at every touch: the animation answers one on its picture, the page view still turns.
        auto* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(false);
        listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            OnTouchLastPage(touch->getLocation());
            return false;
        };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                       m_lastAnim);
    }
    pages->addPage(page);
    m_lastPage = page;
}

void RecordPage::UI::OnTouchLastPage(const engine::Vec2& world) {
    engine::Node* picture = m_lastAnim ? m_lastAnim->findChildByName("Sprite_2") : nullptr;
    if (IsLastPage() && picture && picture->hitTest(world)) {
        PlayLastSound();
    }
}

void RecordPage::UI::PlayLastSound() {
    // The same animation serves both cases: one sound when everything is uploaded, another while
    // uploads are still open. The timeline restarts so that it runs along with the sound.
    SoundConfigUtil::PlayEffect(AllUploaded() ? kLastSound : kUploadSound, nullptr);
    if (m_lastTimeline) {
        m_lastTimeline->gotoFrameAndPlay(0, true);
    }
}

void RecordPage::UI::ShowPage() {
    const bool last = IsLastPage();
    if (auto* number = Find<engine::ui::Text>(m_root, "txtPage")) {
        number->setVisible(!last);
        // The index counts from 0, so the first of 8 pages reads "1/8". On the closing page this
        // would give "9/8", but the text is hidden there.
        number->setString(std::to_string(m_index + 1) + "/" + std::to_string(GetPageCount()));
    }
    Show(m_root, "left", false);
    Show(m_root, "right", false);
    ShowText();
    SetButtons();
}

int RecordPage::UI::ScrollLines(float textHeight) {
    // The first three lines need no scrolling: a text five lines high gives 2, one of three lines
    // gives 0. A shorter text gives a negative number, which FollowNarration treats as nothing to
    // scroll.
    return static_cast<int>(std::lround(textHeight / kLineHeight)) - 3;
}

float RecordPage::UI::FollowNarration(int lines, float p, float scroll) {
    // Also keeps the divisions below away from zero.
    if (lines < 1) {
        return scroll;
    }
    const float n = static_cast<float>(lines);
    // p is the played part of the narration and scroll the scrolled part of the text, both 0 to 1.
    // The text moves one step of 1/n once p leads by more than `ahead`. With 6 lines and scroll 0
    // the lead needed is 1/7, so p = 0.15 moves it to 0.167. At scroll 0.667 the lead needed
    // shrinks to 1/18, so p = 0.73 moves it to 0.833. The min stops it at the end of the text.
    const float ahead = scroll < 3 / n ? 1 / (n + 1) : 1 / (2 * (n + 3));
    return p - scroll > ahead ? std::min(1.0f, scroll + 1 / n) : scroll;
}

void RecordPage::UI::ShowText() {
    m_scroll = 0;
    auto* list = Find<engine::ui::ListView>(m_root, "listview");
    // The closing page has no entry in m_texts, so the index is checked before the list is read.
    const bool story = !IsLastPage() && m_index >= 0 && m_index < GetPageCount();
    const std::string text = story ? m_texts[static_cast<size_t>(m_index)] : std::string();
    if (list) {
        list->removeAllItems();
        if (story) {
            engine::Label* label = engine::Label::createWithSystemFont(text, "", 30, engine::Size(kTextWidth, 0));
            // Update looks the label up by this name to work out how far to scroll.
            label->setName("lbl");
            label->setTextColor(engine::Color4B(79, 52, 28, 255));
            label->setLineBreakWithoutSpace(true);
            // The label is made with height 0 so that it takes the height of its text; only then
            // can a short one be told and raised. The item copies the size afterwards, so this has
            // to come first.
            if (label->getContentSize().height < kTextMinHeight) {
                label->setDimensions(kTextWidth, kTextMinHeight);
            }
            label->setAnchorPoint(engine::Vec2(0, 0));
            engine::ui::Layout* item = engine::ui::Layout::create();
            item->setContentSize(label->getContentSize());
            item->addChild(label);
            list->pushBackCustomItem(item);
        }
        list->jumpToTop();
    }
    if (auto* txt = Find<engine::ui::Text>(m_root, "txtContainer/txt")) {
        txt->setString(text);
        // The first page's text is centred, that of the others runs from the left.
        txt->setTextHorizontalAlignment(m_index == 0 ? engine::TextHAlignment::CENTER : engine::TextHAlignment::LEFT);
    }
}

void RecordPage::UI::SetButtons() {
    const bool last = IsLastPage();
    // Null on the closing page, which thereby hides the record and narration buttons in one go.
    const RecordPage::record_info* record = CurrentRecord();
    const bool take = record && !record->localPath.empty();
    if (auto* button = Find<engine::ui::Widget>(m_root, "btnRecord")) {
        button->setVisible(record && !m_recording && !m_listening);
        // m_requested stays set from the click until the host reports success or failure. The
        // button is therefore visible but disabled before the recording starts and again after it
        // stops, so two takes cannot overlap.
        button->setEnabled(m_requested < 0);
    }
    Show(m_root, "record", m_recording);
    Show(m_root, "btnPlayVoice", take && !m_listening && !m_recording);
    Show(m_root, "voice", m_listening);
    // The narration state picks one of three buttons: 0 is idle, 1 playing, 2 paused.
    Show(m_root, "btnStartTip", record && m_tipState == 0);
    Show(m_root, "btnPauseTip", record && m_tipState == 1);
    Show(m_root, "btnPlayTip", record && m_tipState == 2);
    const bool uploaded = AllUploaded();
    Show(m_root, "btnShare", last && uploaded);
    Show(m_root, "btnUpload", last && !uploaded);
    Show(m_root, "successBG", last && uploaded);
    Show(m_root, "whiteBG", !last);
}

// ---- the narration ----

void RecordPage::UI::SetTipState(int state) {
    m_tipState = state;
    if (state == 0) {
        // The follow position goes back together with the list; otherwise the next narration would
        // count from where the last one ended.
        m_scroll = 0;
        if (auto* list = Find<engine::ui::ListView>(m_root, "listview")) {
            list->scrollToTop(1.0f, false);
        }
    }
    SetButtons();
}

void RecordPage::UI::PlayTip() {
    // False on the closing page or without a record; the file is then empty and the state falls
    // back to idle.
    const bool story = CurrentRecord() && m_index < static_cast<int>(m_tips.size());
    m_tipFile = story ? m_tips[static_cast<size_t>(m_index)] : std::string();
    if (m_tipFile.empty()) {
        SetTipState(0);
        return;
    }
    SetTipState(1);
    // A narration that cannot play reports its end on a later pass.
    SoundConfigUtil::PlayEffect(m_tipFile, this);
}

void RecordPage::UI::StopSounds() {
    if (m_tipState != 0) {
        // The state is reset here rather than left to OnPlayDone, so callers can start another
        // sound or a recording right after this returns.
        SoundConfigUtil::CancelEffect(m_tipFile);
        SetTipState(0);
    }
    if (m_listening) {
        SoundConfigUtil::CancelEffect(m_voiceFile);
        m_listening = false;
        SetButtons();
    }
}

void RecordPage::UI::OnClickStartTip() {
    // The narration may not start while a take is asked for or running, as the microphone would
    // pick it up.
    if (m_recording || m_requested >= 0 || m_tipState != 0) {
        return;
    }
    StopSounds();
    PlayTip();
    MoveGuide(0, 0);
}

void RecordPage::UI::OnClickPauseTip() {
    if (m_tipState != 1) {
        return;
    }
    SoundConfigUtil::PauseEffect(m_tipFile);
    SetTipState(2);
    MoveGuide(0, 0);
}

void RecordPage::UI::OnClickPlayTip() {
    if (m_tipState != 2) {
        return;
    }
    SoundConfigUtil::ResumeEffect(m_tipFile);
    SetTipState(1);
    MoveGuide(0, 0);
}

void RecordPage::UI::OnPlayDone(const std::string& file) {
    // Both the state and the file must match, so the late end of a sound that is no longer current
    // changes nothing.
    if (m_listening && file == m_voiceFile) {
        m_listening = false;
        SetButtons();
        MoveGuide(4, 0);
    } else if (m_tipState != 0 && file == m_tipFile) {
        SetTipState(0);
    }
}

// ---- recording and listening ----

void RecordPage::UI::OnClickRecord() {
    const RecordPage::record_info* record = CurrentRecord();
    // An outstanding request blocks a new one even when its recording has already been stopped:
    // the result still has to arrive. The size test guards both time lists, which are filled and
    // cut together.
    if (!record || m_requested >= 0 || m_recording || m_index >= static_cast<int>(m_maxtimes.size())) {
        return;
    }
    // The microphone should not hear the book.
    StopSounds();
    // Set before the host is asked, because StartRecord ignores a start that has no request. It
    // keeps the page the take is for, even if m_index moves on meanwhile.
    m_requested = m_index;
    m_stoppedByTurn = false;
    AskTake(static_cast<float>(m_maxtimes[static_cast<size_t>(m_index)]),
            static_cast<float>(m_mintimes[static_cast<size_t>(m_index)]));
    SetButtons();
    MoveGuide(1, 0);
}

void RecordPage::UI::StartRecord() {
    // A start with no request outstanding does not belong to this window and is ignored.
    if (m_requested < 0) {
        return;
    }
    if (m_stoppedByTurn) {
        // The page turned before the host began: the take ends at once and still belongs to its page.
        StopVoiceRecord();
        return;
    }
    m_recording = true;
    m_recordTime = 0;
    SetButtons();
}

void RecordPage::UI::OnClickStopRecord() {
    if (!m_recording) {
        return;
    }
    // Only the running state ends here. m_requested stays until RecordSuccess or RecordFail, so
    // listening and a new take are refused until then.
    m_recording = false;
    StopVoiceRecord();
    SetButtons();
    MoveGuide(2, 0);
}

void RecordPage::UI::RecordSuccess() {
    // Kept aside because the flag is cleared before the tutorial is asked below.
    const bool turned = m_stoppedByTurn;
    m_requested = -1;
    m_recording = false;
    m_stoppedByTurn = false;
    // Reads localPath, so the closing page appears in this call only if the new take is already in
    // its record.
    AddLastPage();
    SetButtons();
    // Covers a take that ended without the stop button. After OnClickStopRecord the tutorial is
    // already at step 3 and this does nothing. A take cut off by a page turn does not move it.
    if (!turned) {
        MoveGuide(2, 0);
    }
}

void RecordPage::UI::RecordFail() {
    m_requested = -1;
    m_recording = false;
    m_stoppedByTurn = false;
    SetButtons();
    // Without a take the tutorial cannot go on to listening (the microphone refused, say): it gets out of the
    // way and shows again next time.
    if (m_guide && m_guideStep >= 1 && m_guideStep <= 3) {
        CloseGuide(false);
    }
}

void RecordPage::UI::OnClickPlayVoice() {
    const RecordPage::record_info* record = CurrentRecord();
    // Refused until the host's result is in, as the take's file may still be in the making.
    if (!record || record->localPath.empty() || m_recording || m_requested >= 0) {
        return;
    }
    StopSounds();
    m_voiceFile = record->localPath;
    m_listening = true;
    SetButtons();
    SoundConfigUtil::PlayEffect(m_voiceFile, this);
    MoveGuide(3, kListenGuideDelay);
}

void RecordPage::UI::OnClickStopVoice() {
    if (m_listening) {
        // The end comes back through OnPlayDone.
        SoundConfigUtil::StopEffect(m_voiceFile);
    }
}

void RecordPage::UI::Update(float dt) {
    if (m_recording) {
        m_recordTime += dt;
        const float length = m_requested >= 0 && m_requested < static_cast<int>(m_maxtimes.size())
                                 ? static_cast<float>(m_maxtimes[static_cast<size_t>(m_requested)])
                                 : 0.0f;
        if (!m_recordRing) {
            m_recordRing = SpriteUtil::createRadialRing(Find<engine::Sprite>(m_root, "record/container/spr"));
        }
        if (m_recordRing) {
            // The ring runs down from full: 5 seconds into a maximum of 20 leaves 75.
            m_recordRing->setPercentage(length > 0 ? 100 - std::min(m_recordTime, length) / length * 100 : 0);
        }
        // The page's maximum time ends the take by itself. A maximum of 0, or an index outside the
        // list, gives length 0 and stops it at the first update.
        if (m_recordTime >= length) {
            OnClickStopRecord();
        }
    }
    if (m_listening) {
        unsigned int position = 0;
        unsigned int length = 0;
        // Without a known length there is nothing to divide by, so the ring waits until the player
        // reports one.
        if (SoundConfigUtil::GetSoundPlayInfo(m_voiceFile, position, length) && length > 0) {
            if (!m_voiceRing) {
                m_voiceRing = SpriteUtil::createRadialRing(Find<engine::Sprite>(m_root, "voice/container/spr"));
            }
            if (m_voiceRing) {
                const float part = static_cast<float>(std::min(position, length)) / static_cast<float>(length);
                m_voiceRing->setPercentage(100 - part * 100);
            }
        }
    }
    if (m_tipState == 1) {
        unsigned int position = 0;
        unsigned int length = 0;
        auto* list = Find<engine::ui::ListView>(m_root, "listview");
        engine::Node* label = list ? list->findChildByName("lbl") : nullptr;
        if (label && SoundConfigUtil::GetSoundPlayInfo(m_tipFile, position, length) && length > 0) {
            const float p = static_cast<float>(position) / static_cast<float>(length);
            const float next = FollowNarration(ScrollLines(label->getContentSize().height), p, m_scroll);
            // Scrolling starts only when the target changes; starting it at each update would
            // restart the one-second movement again and again.
            if (next != m_scroll) {
                m_scroll = next;
                list->scrollToPercentVertical(m_scroll * 100, 1.0f, false);
            }
        }
    }
    // A delay below 0 means that no step is waiting. A delay of 0 shows the step at the next
    // update, not at once.
    if (m_guide && m_guideDelay >= 0) {
        m_guideDelay -= dt;
        if (m_guideDelay <= 0) {
            m_guideDelay = -1;
            ShowGuideStep();
        }
    }
}

// ---- page turns and uploads ----

void RecordPage::UI::OnTurn() {
    auto* pages = Find<engine::ui::PageView>(m_root, "pageview");
    const int index = pages ? static_cast<int>(pages->getCurrentPageIndex()) : m_index;
    // Page events can arrive without a change of page; going on would cut off the sounds and start
    // an upload for nothing.
    if (index == m_index || !m_page) {
        return;
    }
    StopSounds();
    if (m_recording || m_requested >= 0) {
        // Two cases: a running take is stopped here, while one that the host has not begun yet is
        // only marked, and StartRecord stops it when it begins.
        m_stoppedByTurn = true;
        if (m_recording) {
            m_recording = false;
            StopVoiceRecord();
        }
    }
    m_index = index;
    ShowPage();
    m_lastShown = IsLastPage();
    if (m_lastShown) {
        PlayLastSound();
    }
    MoveGuide(5, 0);
    // Each turn gives the page a chance to upload the takes made so far. The narration of the new
    // page waits for its button; only the opening page plays by itself.
    m_page->UploadRecord();
}

void RecordPage::UI::OnClickUpload() {
    if (!m_page) {
        return;
    }
    // The cover goes up before the page is asked, so that a result reported during that call can
    // still take it down.
    Show(m_root, "blackBG", true);
    Show(m_root, "uploading", true);
    Show(m_root, "btnCancelUpload", true);
    m_page->UploadAllRecord();
}

void RecordPage::UI::OnClickCancelUpload() {
    Show(m_root, "blackBG", false);
    Show(m_root, "uploading", false);
    Show(m_root, "btnCancelUpload", false);
    if (m_page) {
        m_page->CancelUploadAllRecord();
    }
}

void RecordPage::UI::UploadRecordSuccess() {
    Show(m_root, "blackBG", false);
    Show(m_root, "uploading", false);
    Show(m_root, "btnCancelUpload", false);
    // If this completed the uploads, the closing page changes from the upload button to sharing.
    SetButtons();
}

void RecordPage::UI::UploadRecordFail() {
    Show(m_root, "uploading", false);
    Show(m_root, "btnCancelUpload", false);
    // The dark cover stays under the failure picture until HideFail takes both away after
    // kFailSeconds.
    Show(m_root, "blackBG", true);
    Show(m_root, "imgFail", true);
    scheduleOnce([this](float) { HideFail(); }, kFailSeconds, kFailKey);
}

void RecordPage::UI::HideFail() {
    Show(m_root, "blackBG", false);
    Show(m_root, "imgFail", false);
}

void RecordPage::UI::FirstCompleted() { SetButtons(); }

// ---- the tutorial ----

void RecordPage::UI::StartGuide() {
    m_guide = GuideUI::CreateUI();
    if (!m_guide) {
        return;
    }
    addChild(m_guide, kGuideZ);
    m_guideStep = 0;
    m_guideDelay = -1;
    ShowGuideStep();
}

void RecordPage::UI::MoveGuide(int from, float delay) {
    // `from` is the step that the user's action completes; an action belonging to another step is
    // ignored. So is one made while the next step is still waiting: a take that ends before
    // kListenGuideDelay has passed leaves the tutorial at step 4, to be completed by listening
    // again.
    if (!m_guide || m_guideStep != from || m_guideDelay >= 0) {
        return;
    }
    m_guide->Hide();
    m_guideStep = from + 1;
    m_guideDelay = delay;
}

void RecordPage::UI::ShowGuideStep() {
    if (!m_guide) {
        return;
    }
    switch (m_guideStep) {
    case 0:
        m_guide->ShowHand(WorldOf(Part("btnStartTip")));
        break;
    case 1:
    // Step 1 is for starting the take and step 2 for stopping it. The hand goes by btnRecord's
    // place in both, even while that button is hidden by the recording.
    case 2:
        m_guide->ShowHand(WorldOf(Part("btnRecord")));
        break;
    case 3:
    case 4:
        m_guide->ShowHand(WorldOf(Part("btnPlayVoice")));
        break;
    case 5:
        m_guide->ShowTip(engine::Vec2(0, 0));
        break;
    // Reached at step 6, after the page turn that step 5 asks for; the tutorial then counts as
    // done and does not open again.
    default:
        CloseGuide(true);
        break;
    }
}

void RecordPage::UI::CloseGuide(bool done) {
    if (done) {
        engine::KeyValueStore::getInstance()->setBoolForKey(kGuideKey, true);
    }
    if (m_guide) {
        // It may be deciding a touch now: it goes at the end of the pass.
        m_guide->Hide();
        m_guide->setVisible(false);
        m_guide->runAction(engine::RemoveSelf::create());
        // Cleared at once although the layer is removed later, so MoveGuide and ShowGuideStep do
        // nothing from here on.
        m_guide = nullptr;
    }
    m_guideDelay = -1;
}

// ---- the tutorial's layer ----

RecordPage::GuideUI* RecordPage::GuideUI::CreateUI() { return MadeLayer(new (std::nothrow) GuideUI()); }

bool RecordPage::GuideUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    setColor(engine::Color3B(0, 0, 0));
    // The layer is fully transparent: it is there to hold touches, not to darken the window.
    setOpacity(0);
    m_hand = Animated("anniu_yindao.csb");
    m_tip = Animated("tishi.csb");
    for (engine::Node* node : {m_hand, m_tip}) {
        if (node) {
            addChild(node);
        }
    }
    Hide();
    return true;
}

void RecordPage::GuideUI::Hide() {
    for (engine::Node* node : {m_hand, m_tip}) {
        if (node) {
            node->setVisible(false);
            node->setPositionY(kHiddenY);
        }
    }
    m_shown = false;
}

void RecordPage::GuideUI::ShowHand(const engine::Vec2& position) {
    // Has to come before the position is set, since Hide moves both nodes to kHiddenY. It also
    // clears the other kind, so hand and tip do not show together.
    Hide();
    if (m_hand) {
        m_hand->setPosition(position);
        m_hand->setVisible(true);
    }
    m_shown = true;
    m_kind = 1;
}

void RecordPage::GuideUI::ShowTip(const engine::Vec2& position) {
    Hide();
    if (m_tip) {
        m_tip->setPosition(position);
        m_tip->setVisible(true);
    }
    m_shown = true;
    m_kind = 2;
}

bool RecordPage::GuideUI::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    if (m_shown) {
        // The hand or the tip has a picture that serves as an opening: a touch on it is declined
        // and goes on to what lies below. Other touches go to the base layer, as do all those
        // between two steps, when m_shown is false.
        engine::Node* opening = m_kind == 1 ? (m_hand ? m_hand->findChildByName("Sprite_1") : nullptr)
                                            : (m_tip ? m_tip->findChildByName("Image_2") : nullptr);
        if (opening && opening->hitTest(touch->getLocation())) {
            return false;
        }
    }
    return SwallowTouchLayerColor::onTouchBegan(touch, event);
}

// ---- the works window ----

RecordPage::WorksUI* RecordPage::WorksUI::CreateUI(RecordPage* page) {
    return MadeLayer(new (std::nothrow) WorksUI(page));
}

void RecordPage::WorksUI::onEnter() {
    WorksWindow::onEnter();
    // Runs at every entry, after the base's own, not just at the first.
    UpdateTurn();
}

}  // namespace reading
}  // namespace tolvane

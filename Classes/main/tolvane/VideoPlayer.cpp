/*
 * Plays a video in a scene of its own, with a control panel on top. VideoPlayer nodes borrow one
 * shared engine player; the panel listens to that player's events and polls its position through a
 * frame updater once it is ready. The panel's bars follow a small state machine, m_state, driven
 * by taps, two timers and the ends of the slides. m_stopped pauses the polling, and m_seek holds a
 * seek that the player has not reached yet. Call SetVideoPlayer before loading a URL, or the panel
 * can miss the ready event that starts its updates.
 */
#include "tolvane/VideoPlayer.h"

#include <cstdio>
#include <new>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/media/VideoPlayer.h"
#include "engine/ui/widgets/CheckBox.h"
#include "engine/ui/widgets/Slider.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "util/ResourceUtil.h"

namespace tolvane {

namespace {

// Each key names one scheduled callback of the panel, so the show delay and the hide timer can be
// cancelled separately.
const char* const kDelayKey = "video_bar_delay";
const char* const kHideKey = "video_bar_hide";

// Gives null for a null root, an unknown path or a node of another type, so callers just skip a
// control the layout lacks.
template <class T>
T* Find(engine::Node* root, const std::string& path) {
    return root ? dynamic_cast<T*>(root->getChildByPath(path)) : nullptr;
}

void Show(engine::Node* root, const std::string& path, bool visible) {
    if (engine::Node* node = Find<engine::Node>(root, path)) {
        node->setVisible(visible);
    }
}

float HeightOf(engine::Node* node) { return node ? node->getContentSize().height : 0.0f; }

}  // namespace

std::string FormatTime(int seconds) {
    // 3725 seconds gives 1 hour, 125 / 60 = 2 minutes and 5 seconds: "01:02:05".
    char text[32];
    std::snprintf(text, sizeof text, "%.2d:%.2d:%.2d", seconds / 3600, seconds % 3600 / 60, seconds % 60);
    return text;
}

// ---- the player ----

engine::ui::VideoPlayer* VideoPlayer::SharedPlayer() {
    static engine::ui::VideoPlayer* shared = nullptr;
    if (!shared) {
        shared = engine::ui::VideoPlayer::create();
        // This reference keeps the player alive while it has no parent, as between
        // removeFromParent and addChild in init.
        shared->retain();
        shared->setFullScreenEnabled(true);
        shared->setRotation(0);
        engine::Director* director = engine::Director::getInstance();
        const engine::Size size = director->getVisibleSize();
        const engine::Vec2 origin = director->getVisibleOrigin();
        shared->setContentSize(size);
        shared->setPosition(engine::Vec2(origin.x + size.width / 2, origin.y + size.height / 2));
    }
    return shared;
}

// The scene owns the new player; the pointer handed back holds no reference of its own. If the
// player cannot be made, the pointer is null but the scene is still returned, so check the pointer
// before use.
engine::Scene* VideoPlayer::createScene(IDelegate* delegate, VideoPlayer*& player) {
    engine::Scene* scene = engine::Scene::create();
    player = new (std::nothrow) VideoPlayer(delegate);
    if (player && !player->init()) {
        delete player;
        player = nullptr;
    }
    if (player) {
        player->autorelease();
        scene->addChild(player);
    }
    return scene;
}

bool VideoPlayer::init() {
    if (!engine::Node::init()) {
        return false;
    }
    // The one engine player moves into the newest node.
    m_player = SharedPlayer();
    // A node can have only one parent, so the shared player must leave its former node first. That
    // older node keeps its m_player pointer and would now control the same playback.
    m_player->removeFromParent();
    addChild(m_player, 1);
    // The clear colour is global to the director; onExit sets it back to opaque black.
    engine::Director::getInstance()->setClearColor(engine::Color4F(0, 0, 0, 0));
    return true;
}

void VideoPlayer::onExit() {
    engine::Director::getInstance()->setClearColor(engine::Color4F(0, 0, 0, 1));
    engine::Node::onExit();
}

void VideoPlayer::PlayURL(const std::string& url) {
    m_player->setURL(url);
    m_player->play();
}

void VideoPlayer::AddControlPanel(VideoPlayerPanel* panel) {
    if (panel) {
        // Order 2 draws the panel above the engine player, which init adds at order 1.
        addChild(panel, 2);
    }
}

// ---- the panel ----

VideoPlayerPanel* VideoPlayerPanel::create(IDelegate* delegate) {
    VideoPlayerPanel* panel = new (std::nothrow) VideoPlayerPanel(delegate);
    if (!panel) {
        return nullptr;
    }
    if (!panel->init()) {
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    return panel;
}

VideoPlayerPanel::~VideoPlayerPanel() {
    if (m_updater) {
        m_updater->Shutdown();
        m_updater->release();
    }
    if (m_player) {
        // The listener captures this panel, and the shared player outlives it, so a listener left
        // in place would call into a destroyed object.
        m_player->addEventListener(nullptr);
        m_player->release();
    }
}

bool VideoPlayerPanel::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    setOpacity(0);
    ResourceUtil::PuseImageSearchPath("tolvane/videoplayer");
    m_root = engine::ui::LayoutLoader::createNode("vrp_shipin.csb");
    ResourceUtil::PopImageSearchPath();
    // A layout that fails to load does not fail the panel: the root stays null and the lookups
    // find nothing.
    if (m_root) {
        addChild(m_root);
    }
    return true;
}

void VideoPlayerPanel::onEnter() {
    SwallowTouchLayerColor::onEnter();
    // A node can enter a scene more than once. Running the rest again would add the listeners
    // twice and push the bars out by another bar height.
    if (m_entered || !m_root) {
        return;
    }
    m_entered = true;
    auto bind = [this](const std::string& path, void (VideoPlayerPanel::*handler)()) {
        if (auto* widget = Find<engine::ui::Widget>(m_root, path)) {
            widget->setTouchEnabled(true);
            widget->addClickEventListener([this, handler](engine::Ref*) { (this->*handler)(); });
        }
    };
    bind("Image_4", &VideoPlayerPanel::OnClickBackground);
    bind("Image_2/Button_1", &VideoPlayerPanel::OnClickExit);
    bind("Image_2/Button_3", &VideoPlayerPanel::OnClickShare);
    bind("Image_2/Button_4", &VideoPlayerPanel::OnClickCollection);
    bind("Image_2/Button_2", &VideoPlayerPanel::OnClickLock);
    if (auto* play = Find<engine::ui::CheckBox>(m_root, "Image_1/CheckBox_1")) {
        // The box is selected while the video is paused, so SELECTED is passed on as paused =
        // true.
        play->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType type) {
            OnCheckPlayButton(type == engine::ui::CheckBox::EventType::SELECTED);
        });
    }
    if (auto* slider = Find<engine::ui::Slider>(m_root, "Image_1/Slider_1")) {
        slider->setPercent(0);
        slider->addEventListener([this, slider](engine::Ref*, engine::ui::Slider::EventType type) {
            if (type == engine::ui::Slider::EventType::ON_PERCENTAGE_CHANGED) {
                OnSliderChanged(slider->getPercent());
            }
        });
    }
    // Out of view until they slide in.
    if (engine::Node* top = m_root->getChildByName("Image_2")) {
        // The bar moves by its own height, the same distance PlayBarAnimation slides it back, so
        // it ends exactly where the layout put it.
        top->setPositionY(top->getPositionY() + HeightOf(top));
    }
    if (engine::Node* bottom = m_root->getChildByName("Image_1")) {
        bottom->setPositionY(bottom->getPositionY() - HeightOf(bottom));
    }
    // The first slide-in starts at once, without the 0.5 s delay that a tap has.
    OnDelayDone();
}

void VideoPlayerPanel::onExit() {
    if (m_updater) {
        m_updater->Shutdown();
    }
    m_updating = false;
    // From here on the panel hears no player events until SetVideoPlayer is called again.
    if (m_player) {
        m_player->addEventListener(nullptr);
    }
    SwallowTouchLayerColor::onExit();
}

void VideoPlayerPanel::SetVideoPlayer(engine::ui::VideoPlayer* player) {
    if (m_player) {
        m_player->addEventListener(nullptr);
        m_player->release();
    }
    m_player = player;
    if (m_player) {
        m_player->retain();
        m_player->addEventListener(
            [this](engine::Ref*, engine::ui::VideoPlayer::EventType type) { OnPlayerEvent(static_cast<int>(type)); });
    }
}

void VideoPlayerPanel::SetTitle(const std::string& text) {
    if (auto* title = Find<engine::ui::Text>(m_root, "Image_2/Text_2")) {
        title->setString(text);
    }
}

void VideoPlayerPanel::RemoveShareButton() {
    if (engine::Node* share = Find<engine::Node>(m_root, "Image_2/Button_3")) {
        share->removeFromParent();
    }
}

void VideoPlayerPanel::UpdateCollectionButton(bool on) {
    if (auto* button = Find<engine::ui::Widget>(m_root, "Image_2/Button_4")) {
        button->setBright(!on);
    }
}

void VideoPlayerPanel::UpdatePlayButton(bool playing) {
    if (auto* play = Find<engine::ui::CheckBox>(m_root, "Image_1/CheckBox_1")) {
        play->setSelected(!playing);
    }
    // Paused, the bars stay; playing, they hide 5 s later.
    if (playing) {
        StartHideTimer();
    } else {
        StopHideTimer();
    }
}

void VideoPlayerPanel::UpdateSlider(float percent) {
    if (auto* slider = Find<engine::ui::Slider>(m_root, "Image_1/Slider_1")) {
        slider->setPercent(static_cast<int>(percent));
    }
}

void VideoPlayerPanel::UpdateTimeText(int current, int total) {
    if (auto* now = Find<engine::ui::Text>(m_root, "Image_1/Text_1")) {
        now->setString(FormatTime(current));
    }
    if (auto* length = Find<engine::ui::Text>(m_root, "Image_1/Text_1_0")) {
        length->setString(FormatTime(total));
    }
}

// The top bar's own node, Image_2, stays visible because it holds the lock button, the only way
// for the user to unlock. The slide states and timers go on as before.
void VideoPlayerPanel::LockBars(bool lock) {
    m_locked = lock;
    for (const char* path : {"Image_2/Button_1", "Image_2/Button_3", "Image_2/Button_4", "Image_2/Text_2", "Image_1"}) {
        Show(m_root, path, !lock);
    }
    if (auto* button = Find<engine::ui::Widget>(m_root, "Image_2/Button_2")) {
        button->setBright(!lock);
    }
}

// The moves are relative, so each slide-in needs one slide-out after it; two calls with the same
// value would leave the bars a bar height off. With a top bar 80 high, showing moves it by -80 and
// hiding by +80.
void VideoPlayerPanel::PlayBarAnimation(bool show) {
    engine::Node* top = m_root ? m_root->getChildByName("Image_2") : nullptr;
    engine::Node* bottom = m_root ? m_root->getChildByName("Image_1") : nullptr;
    const float sign = show ? 1.0f : -1.0f;
    if (top) {
        top->runAction(engine::MoveBy::create(kSlide, engine::Vec2(0, -sign * HeightOf(top))));
    }
    if (bottom) {
        bottom->runAction(engine::MoveBy::create(kSlide, engine::Vec2(0, sign * HeightOf(bottom))));
    }
    // The panel times the end of the slide itself, so the state advances even if a bar is missing.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kSlide), engine::CallFunc::create([this] { PlayBarAnimationDone(); })}));
}

void VideoPlayerPanel::OnDelayDone() {
    m_state = kSlidingIn;
    PlayBarAnimation(true);
}

// Serves both the end of a slide and the hide timer, and m_state tells them apart. The slide-in
// ends in kShown and starts the 5 s timer; the timer finds kShown and starts the slide-out; its
// end gives kHidden.
void VideoPlayerPanel::PlayBarAnimationDone() {
    switch (m_state) {
    case kSlidingIn:
        m_state = kShown;
        StartHideTimer();
        break;
    case kShown:
        m_state = kSlidingOut;
        PlayBarAnimation(false);
        break;
    case kSlidingOut:
        m_state = kHidden;
        break;
    default:
        break;
    }
}

void VideoPlayerPanel::StartHideTimer() {
    // Only shown bars hide by themselves.
    if (m_state != kShown) {
        return;
    }
    // Dropping the old timer restarts the full wait: started at 0 s and again at 3 s, the bars
    // hide at 8 s.
    unschedule(kHideKey);
    scheduleOnce([this](float) { PlayBarAnimationDone(); }, kHide, kHideKey);
}

void VideoPlayerPanel::StopHideTimer() { unschedule(kHideKey); }

// A tap on hidden bars starts the delay, and a second tap within it cancels the showing. Taps
// during a slide are ignored, since a second relative move would overlap the first.
void VideoPlayerPanel::OnClickBackground() {
    switch (m_state) {
    case kHidden:
        m_state = kWaiting;
        scheduleOnce([this](float) { OnDelayDone(); }, kShowDelay, kDelayKey);
        break;
    case kWaiting:
        unschedule(kDelayKey);
        m_state = kHidden;
        break;
    case kShown:
        // Without this the timer could fire during or after the slide-out and step the state a
        // second time.
        StopHideTimer();
        m_state = kSlidingOut;
        PlayBarAnimation(false);
        break;
    default:
        break;
    }
}

void VideoPlayerPanel::OnClickExit() {
    if (m_state != kShown) {
        return;
    }
    m_stopped = true;
    Exit();
    if (m_player) {
        m_player->stop();
    }
}

void VideoPlayerPanel::Exit() {
    // The stop that exit asks for reports itself too: the delegate hears of one exit.
    if (m_exited) {
        return;
    }
    m_exited = true;
    if (m_delegate) {
        m_delegate->OnExitVideoPlayer();
    }
}

void VideoPlayerPanel::OnClickShare() {
    if (m_player) {
        m_player->pause();
    }
    m_stopped = true;
    UpdatePlayButton(false);
    if (m_delegate) {
        m_delegate->ShareVideo();
    }
}

void VideoPlayerPanel::OnClickCollection() {
    auto* button = Find<engine::ui::Widget>(m_root, "Image_2/Button_4");
    if (!button) {
        return;
    }
    // Bright means not yet a favourite: a click on a bright button dims it and reports true, a
    // click on a dim one reports false.
    const bool bright = button->isBright();
    button->setBright(!bright);
    if (m_delegate) {
        m_delegate->CollectionVideo(bright);
    }
}

void VideoPlayerPanel::OnClickLock() { LockBars(!m_locked); }

void VideoPlayerPanel::OnCheckPlayButton(bool paused) {
    Msg("========== OnCheckPlayButton %d\n", paused ? 0 : 1);
    if (m_player) {
        if (paused) {
            m_player->pause();
        } else {
            m_player->resume();
        }
    }
    // Update does nothing while this is set, so the slider and times hold still during a pause.
    m_stopped = paused;
    UpdatePlayButton(!paused);
}

void VideoPlayerPanel::OnSliderChanged(int percent) {
    const int length = m_player ? m_player->getDuration() : 0;
    // 25 percent of a 200 s video gives 50 s. The division is done in float, as 25 / 100 in ints
    // would be 0.
    m_seek = static_cast<float>(percent) / 100.0f * static_cast<float>(length);
    UpdateTimeText(static_cast<int>(m_seek), length);
    if (m_player) {
        m_player->seekTo(m_seek);
    }
}

void VideoPlayerPanel::Update(float /*dt*/) {
    if (m_stopped || !m_player) {
        return;
    }
    const int position = m_player->getCurrentTime();
    const int length = m_player->getDuration();
    // Zero means that no seek is pending. Otherwise the controls wait until the player reports the
    // target's whole second, 50 for a target of 50.5, so that an old position does not overwrite
    // the one the user chose.
    if (m_seek != 0) {
        if (static_cast<int>(m_seek) != position) {
            return;
        }
        m_seek = 0;
    }
    auto* slider = Find<engine::ui::Slider>(m_root, "Image_1/Slider_1");
    if (slider && length > 0) {
        const int percent = position * 100 / length;
        // Playback moves the slider only forward: 50 s of 200 s gives 25, which is set only if the
        // slider is below that. The length check above avoids a division by zero while the
        // duration is unknown.
        if (percent > slider->getPercent()) {
            slider->setPercent(percent);
        }
    }
    UpdateTimeText(position, length);
    if (length > 0 && position >= length) {
        m_player->stop();
        m_stopped = true;
    }
}

// The type is an int because the header only forward-declares the engine player and so cannot name
// its nested enum.
void VideoPlayerPanel::OnPlayerEvent(int type) {
    using Event = engine::ui::VideoPlayer::EventType;
    switch (static_cast<Event>(type)) {
    case Event::PLAYING:
        m_stopped = false;
        UpdatePlayButton(true);
        break;
    case Event::PAUSED:
        m_stopped = true;
        break;
    case Event::STOPPED:
    // The end of the video and a stop both close the player; m_exited keeps the delegate from
    // being told twice.
    case Event::COMPLETED:
        m_stopped = true;
        Exit();
        break;
    case Event::READY:
        if (m_player) {
            UpdateTimeText(m_player->getCurrentTime(), m_player->getDuration());
            m_player->play();
        }
        m_stopped = false;
        // A later ready event reuses the updater, which the destructor releases.
        if (!m_updater) {
            m_updater = new FrameUpdater<VideoPlayerPanel>();
        }
        m_updater->SetTarget(this);
        ScheduleFrameUpdater(m_updater, 0.5f);
        m_updating = true;
        break;
    }
}

}  // namespace tolvane

/*
 * Runs a full-screen video player whose start and end both wait for the screen to turn. Entering
 * asks the host activity for landscape; the answer, through nativeOnResume, builds the player and
 * its bars and starts playing. Leaving asks for portrait and removes the layer once that answer
 * comes. In between, a frame updater moves the progress bar, hides idle bars, reports a watch and
 * carries out an exit requested at the list's end. Likes, collects and watches go out through
 * FableUploadData, and their replies change the shared video list. The list and id must be given
 * before the landscape answer, or nothing plays.
 */
#include "fable/VideoPlayerLayer.h"

#include <algorithm>
#include <cstdio>

#include "base/Spew.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/base/Scheduler.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/platform/FileUtils.h"
#include "engine/platform/GLView.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/media/VideoPlayer.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/CheckBox.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/Text.h"
#include "fable/FableWidgets.h"
#include "fable/DownloadManager.h"
#include "fable/VideoReply.h"
#include "java/JavaCalls.h"
#include "util/JniUtil.h"
#include "util/ResourceUtil.h"
#include "util/SimpleTipsUtil.h"

namespace {

using fable_widgets::Path;
using fable_widgets::Show;
using fable_widgets::SetText;

// The orientation answer names no player, so this is how it finds one. It is a plain pointer to
// the player initialised last.
VideoPlayerLayer* g_livePlayer = nullptr;
const engine::Color4F kTipColour(0, 0, 0, 1);

// Does nothing for a null node or one that is no widget, so the result of a failed lookup can be
// passed straight in. The action receives the pressed widget.
void OnClick(engine::Node* node, std::function<void(engine::ui::Widget*)> action) {
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(node)) {
        widget->addClickEventListener([action, widget](engine::Ref*) { action(widget); });
    }
}

void Tip(const char* text) { SimpleTipsUtil::CreateTips(text, 0, nullptr, kTipColour); }

}  // namespace

VideoPlayerLayer* VideoPlayerLayer::create(IDelegate* delegate) {
    VideoPlayerLayer* layer = new VideoPlayerLayer();
    layer->m_delegate = delegate;
    if (!layer->init()) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool VideoPlayerLayer::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    m_updater = new FrameUpdater<VideoPlayerLayer>();
    m_updater->SetTarget(this);
    g_livePlayer = this;
    return true;
}

VideoPlayerLayer::~VideoPlayerLayer() {
    // A newer player may have registered before this one dies, and its entry must stay.
    if (g_livePlayer == this) {
        g_livePlayer = nullptr;
    }
    // An upload still under way would otherwise report to a destroyed layer.
    FableUploadData::GetInstance()->RemoveCallback(this);
    // The updater is missing when the base init failed and create deletes the layer, hence the
    // test.
    if (m_updater) {
        m_updater->Shutdown();
        m_updater->release();
    }
    if (m_touch) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(m_touch);
        m_touch->release();
    }
    if (m_root) {
        m_root->release();
    }
}

VideoPlayerLayer* VideoPlayerLayer::GetLivePlayer() { return g_livePlayer; }

// The result says whether the call to the activity went through, not that the screen has turned;
// that is learned later in OnResume.
int VideoPlayerLayer::requestOrientation(const std::string& orientation) {
    return java::JavaCalls::getInstance().callWith(GetHostActivityClass(), "requestOrientation",
                                                   "(Ljava/lang/String;)V", orientation)
               ? 1
               : 0;
}

// Minutes are not split into hours: 3725 seconds give 62:05. Negative times count as 00:00.
std::string VideoPlayerLayer::GetTimeString(int seconds) {
    if (seconds < 0) {
        seconds = 0;
    }
    char text[32];
    std::snprintf(text, sizeof text, "%02d:%02d", seconds / 60, seconds % 60);
    return text;
}

void VideoPlayerLayer::OnResume(const std::string& orientation) {
    if (orientation != "landscape" && orientation != "portrait") {
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    // The sizes are just logged; the view plays no part in what follows.
    if (engine::GLView* view = director->getOpenGLView()) {
        const engine::Size frame = view->getFrameSize();
        Msg("nativeOnResume %s: frame %.0fx%.0f, visible %.0fx%.0f\n", orientation.c_str(), frame.width,
            frame.height, visible.width, visible.height);
    }
    VideoPlayerLayer* player = GetLivePlayer();
    if (!player) {
        Msg("nativeOnResume: no player\n");
        return;
    }
    if (orientation == "landscape") {
        player->InitVideo();
    } else {
        // Exit decides by itself whether this portrait is the one that was asked for.
        player->Exit();
    }
}

void nativeOnResume(const std::string& orientation) {
    engine::Director* director = engine::Director::getInstance();
    // The live player is looked up when the work runs, on the engine thread.
    if (director->isEngineThread()) {
        VideoPlayerLayer::OnResume(orientation);
    } else {
        // The work runs after this call has returned, so the lambda carries its own copy of the
        // string.
        director->getScheduler()->performFunctionInEngineThread(
            [orientation] { VideoPlayerLayer::OnResume(orientation); });
    }
}

// The wait is an action of this node and ends with it, which is what lets the callers capture this
// in their work.
void VideoPlayerLayer::After(float seconds, std::function<void()> work) {
    runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::CallFunc::create(std::move(work))}));
}

void VideoPlayerLayer::onEnter() {
    After(0.05f, [this] { DelayInit(); });
    engine::Layer::onEnter();
}

void VideoPlayerLayer::onExit() {
    // Shutdown is also called when leaving, at the end of Update and in the destructor, so it has
    // to bear being repeated.
    if (m_updater) {
        m_updater->Shutdown();
    }
    FableUploadData::GetInstance()->RemoveCallback(this);
    engine::Layer::onExit();
    // InitVideo set the clear colour's alpha to 0; the screens that follow get opaque black again.
    engine::Director::getInstance()->setClearColor(engine::Color4F(0, 0, 0, 1));
}

void VideoPlayerLayer::DelayInit() { requestOrientation("landscape"); }

// Just stores the list and the id. Playing starts in InitVideo, once the screen is in landscape.
void VideoPlayerLayer::Play(const CUtlVector<NiPointer<VideoData>>& list, int id) {
    m_list.SetDataList(list);
    m_currentId = id;
}

// Null when the current id is not in the list given to Play.
NiPointer<VideoData> VideoPlayerLayer::Current() const { return m_list.GetData(m_currentId); }

void VideoPlayerLayer::InitVideo() {
    // m_leaving covers a landscape answer that arrives after the user has already gone back.
    if (m_videoBuilt || m_leaving) {
        return;  // a second answer builds nothing more
    }
    m_videoBuilt = true;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();

    m_player = engine::ui::VideoPlayer::create();
    m_player->setContentSize(visible);
    m_player->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_player->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    m_player->setFullScreenEnabled(true);
    m_player->addEventListener([this](engine::Ref*, engine::ui::VideoPlayer::EventType type) {
        VideoPlayerEvent(static_cast<int>(type));
    });
    // Order 1 keeps the video below the controls, which are added with order 2.
    addChild(m_player, 1);
    director->setClearColor(engine::Color4F(0, 0, 0, 0));

    ResourceUtil::PuseImageSearchPath(kLayoutFolder);
    engine::Node* root = engine::ui::LayoutLoader::createNode(kLayoutFile);
    ResourceUtil::PopImageSearchPath();
    if (root) {
        m_root = root;
        m_root->retain();
        addChild(m_root, 2);
        OnClick(Path(m_root, "imgBottom", "btnPlay"), [this](engine::ui::Widget*) { OnClickPlay(); });
        OnClick(Path(m_root, "imgBottom", "btnPause"), [this](engine::ui::Widget*) { OnClickPause(); });
        OnClick(Path(m_root, "imgBottom", "btnPrev"), [this](engine::ui::Widget*) { OnClickPrev(); });
        OnClick(Path(m_root, "imgBottom", "btnNext"), [this](engine::ui::Widget*) { OnClickNext(); });
        Show(Path(m_root, "imgBottom", "btnPlay"), false);
        auto* bar = dynamic_cast<engine::ui::LoadingBar*>(Path(m_root, "imgBottom", "loadingBar"));
        if (bar) {
            bar->setPercent(0);
        }
        if (engine::Node* slider = Path(m_root, "imgBottom", "imgSlider"); slider && bar) {
            // The bar's left edge, whatever its anchor: at x 300, 400 wide and anchored at 0.5 it
            // begins at 300 - 200 = 100.
            slider->setPositionX(bar->getPositionX() - bar->getContentSize().width * bar->getAnchorPoint().x);
        }
        OnClick(m_root->getChildByName("btnPlay"), [this](engine::ui::Widget*) { OnClickPlay(); });
        Show(m_root->getChildByName("btnPlay"), false);
        OnClick(Path(m_root, "imgTop", "btnBack"), [this](engine::ui::Widget* button) {
            button->setEnabled(false);  // a second press does nothing
            OnClickBack();
        });
        if (auto* praise = dynamic_cast<engine::ui::CheckBox*>(Path(m_root, "imgTop", "btnPraise"))) {
            praise->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType type) {
                OnCheckPraise(type == engine::ui::CheckBox::EventType::SELECTED);
            });
        }
        if (auto* collect = dynamic_cast<engine::ui::CheckBox*>(Path(m_root, "imgTop", "btnCollect"))) {
            collect->addEventListener([this](engine::Ref*, engine::ui::CheckBox::EventType type) {
                OnCheckCollect(type == engine::ui::CheckBox::EventType::SELECTED);
            });
        }
        OnClick(Path(m_root, "imgTop", "btnDownload"), [this](engine::ui::Widget*) { OnClickDownload(); });

        if (engine::Node* top = m_root->getChildByName("imgTop")) {
            m_touch = engine::EventListenerTouchOneByOne::create();
            m_touch->retain();
            // The buttons need these touches as well, so the listener does not swallow them.
            m_touch->setSwallowTouches(false);
            m_touch->onTouchBegan = [this](engine::Touch* touch, engine::Event*) { return OnTouchBegan(touch); };
            m_touch->onTouchMoved = [this](engine::Touch* touch, engine::Event*) { OnTouchMoved(touch); };
            m_touch->onTouchEnded = [this](engine::Touch* touch, engine::Event*) { OnTouchEnded(touch); };
            director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_touch, top);
        }
    } else {
        Warning("VideoPlayerLayer: no layout %s\n", kLayoutFile);
    }
    // Runs even when the layout could not be loaded, because the exit after the last video is
    // carried out in Update.
    ScheduleFrameUpdater(m_updater, kUpdateInterval);
    Play(m_currentId);
}

// An unknown id, or a call before the player is built, changes nothing: m_currentId moves on after
// both checks. A downloaded file is preferred to streaming from the service.
void VideoPlayerLayer::Play(int id) {
    NiPointer<VideoData> record = m_list.GetData(id);
    if (!record || !m_player) {
        return;
    }
    m_currentId = id;
    DownloadManager* videos = FableDownloadManager::GetVideoInstance();
    const std::string file = videos->GetPath(record->m_videoPath);
    if (engine::FileUtils::getInstance()->isFileExist(file)) {
        m_player->setFileName(file);
    } else {
        m_player->setURL(videos->GetFullUrl(record->m_videoPath));
    }
    // The source has to be set before playing starts, and UpdateTopBar reads m_currentId, so both
    // steps come after the assignments above.
    Play();
    UpdateTopBar();
}

// The large play button and the one in the bottom bar show together and the pause button is their
// opposite; Pause sets the reverse. Every start goes through here to keep them in step.
void VideoPlayerLayer::Play() {
    Show(m_root ? m_root->getChildByName("btnPlay") : nullptr, false);
    Show(Path(m_root, "imgBottom", "btnPlay"), false);
    Show(Path(m_root, "imgBottom", "btnPause"), true);
    if (m_player) {
        m_player->play();
    }
}

void VideoPlayerLayer::Pause() {
    Show(m_root ? m_root->getChildByName("btnPlay") : nullptr, true);
    Show(Path(m_root, "imgBottom", "btnPlay"), true);
    Show(Path(m_root, "imgBottom", "btnPause"), false);
    if (m_player) {
        m_player->pause();
    }
}

void VideoPlayerLayer::OnClickPlay() {
    if (m_player && !m_player->isPlaying()) {
        Play();
    }
}

void VideoPlayerLayer::OnClickPause() {
    if (m_player && m_player->isPlaying()) {
        Pause();
    }
}

void VideoPlayerLayer::OnClickPrev() {
    const int index = m_list.GetDataIndex(m_currentId);
    // The first video has no predecessor and the press does nothing; the list does not wrap round.
    if (index > 0) {
        Play(m_list.GetDataByIndex(index - 1)->m_id);
    }
}

void VideoPlayerLayer::OnClickNext() {
    const int index = m_list.GetDataIndex(m_currentId);
    if (index >= 0 && index + 1 < m_list.GetCount()) {
        Play(m_list.GetDataByIndex(index + 1)->m_id);
    }
}

void VideoPlayerLayer::VideoPlayerEvent(int type) {
    // Pausing, stopping and other events of the player need no answer here; its buttons are set by
    // Play and Pause.
    if (type != static_cast<int>(engine::ui::VideoPlayer::EventType::COMPLETED)) {
        return;
    }
    const int index = m_list.GetDataIndex(m_currentId);
    if (index >= 0 && index + 1 < m_list.GetCount()) {
        Play(m_list.GetDataByIndex(index + 1)->m_id);
    } else {
        // This still runs inside the player's own event, and leaving stops that player, so Update
        // does it on a later tick.
        m_exitRequested = true;
    }
}

void VideoPlayerLayer::UpdateTopBar() {
    NiPointer<VideoData> record = Current();
    if (!record || !m_root) {
        return;
    }
    engine::Node* top = m_root->getChildByName("imgTop");
    if (!top) {
        return;
    }
    SetText(top->getChildByName("txtTitle"), record->m_name);
    SetText(top->getChildByName("txtPraise"), std::to_string(record->m_praiseNum));
    SetText(top->getChildByName("txtCollection"), std::to_string(record->m_collectionNum));
    SetText(top->getChildByName("txtWatch"), std::to_string(record->m_watchNum) + "人观看");
    DownloadManager* videos = FableDownloadManager::GetVideoInstance();
    // The button is offered while no file exists under the video's local path.
    Show(top->getChildByName("btnDownload"),
         !engine::FileUtils::getInstance()->isFileExist(videos->GetPath(record->m_videoPath)));
    if (auto* praise = dynamic_cast<engine::ui::CheckBox*>(top->getChildByName("btnPraise"))) {
        // As in the grid, the boxes stay hidden until the user's own lists have been applied to
        // the record.
        praise->setVisible(record->m_praiseListLoaded);
        praise->setSelected(record->m_praised);
    }
    if (auto* collect = dynamic_cast<engine::ui::CheckBox*>(top->getChildByName("btnCollect"))) {
        collect->setVisible(record->m_collectionListLoaded);
        collect->setSelected(record->m_collected);
    }
}

void VideoPlayerLayer::UpdateProgressBar() {
    // The duration can be 0 before the player knows the video; this also keeps the division below
    // valid.
    if (!m_player || m_player->getDuration() <= 0) {
        return;
    }
    const int position = m_player->getCurrentTime();
    const int duration = m_player->getDuration();
    const float percent = static_cast<float>(position) * 100.0f / static_cast<float>(duration);
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(Path(m_root, "imgBottom", "loadingBar"));
    if (bar) {
        bar->setPercent(percent);
        if (engine::Node* slider = Path(m_root, "imgBottom", "imgSlider")) {
            const float left = bar->getPositionX() - bar->getContentSize().width * bar->getAnchorPoint().x;
            // With position 30 of 120 the percentage is 25, so on a bar starting at 100 and 400
            // wide the slider stands at 100 + 25 * 400 / 100 = 200.
            slider->setPositionX(left + percent * bar->getContentSize().width / 100.0f);
        }
    }
    SetText(Path(m_root, "imgBottom", "txtTime"), GetTimeString(position) + "/" + GetTimeString(duration));
}

// Moves the slider by dx and keeps it on the bar. On a bar from 100 to 500, 480 plus 30 stops at
// 500 and 100 percent, while 200 plus 100 gives (300 - 100) / 400 = 50 percent. The player is not
// touched; the percentage left in the bar is what OnTouchEnded seeks to.
void VideoPlayerLayer::SetProgressBar(float dx) {
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(Path(m_root, "imgBottom", "loadingBar"));
    engine::Node* slider = Path(m_root, "imgBottom", "imgSlider");
    if (!bar || !slider) {
        return;
    }
    const float width = bar->getContentSize().width;
    const float left = bar->getPositionX() - width * bar->getAnchorPoint().x;
    const float x = slider->getPositionX() + dx;
    if (x >= left + width) {
        slider->setPositionX(left + width);
        bar->setPercent(100);
    } else if (x <= left) {
        slider->setPositionX(left);
        bar->setPercent(0);
    } else {
        slider->setPositionX(x);
        bar->setPercent(width > 0 ? (x - left) / width * 100.0f : 0);
    }
}

// From 0 to 100. Without a bar it gives 0, so no watch is reported then.
float VideoPlayerLayer::GetProgressByBar() const {
    auto* bar = dynamic_cast<engine::ui::LoadingBar*>(Path(m_root, "imgBottom", "loadingBar"));
    return bar ? bar->getPercent() : 0;
}

void VideoPlayerLayer::ShowBar() {
    // A slide under way is left to finish, so the two bars cannot be sent in opposite directions
    // at once.
    if (m_barAnimating || !m_root) {
        return;
    }
    engine::Node* top = m_root->getChildByName("imgTop");
    engine::Node* bottom = m_root->getChildByName("imgBottom");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (top) {
        top->stopAllActions();
        // Both bars start 20 beyond their edge. With 720 visible and bars 80 high, the top one
        // slides from 740 to 640 and the bottom one from -100 to 0.
        top->setPosition(engine::Vec2(0, visible.height + 20));
        top->runAction(engine::Sequence::create(
            {engine::MoveTo::create(0.5f, engine::Vec2(0, visible.height - top->getContentSize().height)),
             engine::CallFunc::create([this] { m_barAnimating = false; })}));
    }
    if (bottom) {
        bottom->stopAllActions();
        bottom->setPosition(engine::Vec2(0, -bottom->getContentSize().height - 20));
        bottom->runAction(engine::MoveTo::create(0.5f, engine::Vec2(0, 0)));
    }
    m_idle = 0;
    // The end of the top bar's slide is what clears the flag. Without that bar it must stay false,
    // or showing and hiding would be blocked for good.
    m_barAnimating = top != nullptr;
    m_barsShown = true;
}

void VideoPlayerLayer::HideBar() {
    if (m_barAnimating || !m_root) {
        return;
    }
    engine::Node* top = m_root->getChildByName("imgTop");
    engine::Node* bottom = m_root->getChildByName("imgBottom");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    if (top) {
        top->stopAllActions();
        top->setPosition(engine::Vec2(0, visible.height - top->getContentSize().height));
        top->runAction(engine::Sequence::create({engine::MoveTo::create(0.5f, engine::Vec2(0, visible.height + 20)),
                                                 engine::CallFunc::create([this] { m_barAnimating = false; })}));
    }
    if (bottom) {
        bottom->stopAllActions();
        bottom->setPosition(engine::Vec2(0, 0));
        bottom->runAction(
            engine::MoveTo::create(0.5f, engine::Vec2(0, -bottom->getContentSize().height - 20)));
    }
    m_barAnimating = top != nullptr;
    // Changes when the slide starts, not when it ends; m_barAnimating covers the time between, so
    // OnTouchBegan does not bring the bars back halfway.
    m_barsShown = false;
}

bool VideoPlayerLayer::OnTouchBegan(engine::Touch* touch) {
    if (!m_barsShown && !m_barAnimating) {
        ShowBar();
        // Refusing the touch means its end is not reported, so a tap that brings the bars back
        // does not also pause the video.
        return false;
    }
    const engine::Vec2 at = touch->getLocation();
    engine::Node* top = m_root ? m_root->getChildByName("imgTop") : nullptr;
    engine::Node* bottom = m_root ? m_root->getChildByName("imgBottom") : nullptr;
    // The bottom bar rests at y 0, so its height is its upper limit; the top bar reaches up from
    // its own y. In the example of ShowBar, touches up to 80 and from 640 are refused.
    if ((bottom && at.y <= bottom->getContentSize().height) || (top && at.y >= top->getPositionY())) {
        return false;  // the bars' own buttons
    }
    // While this is set, Update neither hides the bars nor moves the slider back to the playing
    // position.
    m_touching = true;
    return true;
}

void VideoPlayerLayer::OnTouchMoved(engine::Touch* touch) {
    const float dx = touch->getDelta().x;
    // Compares the step since the last move event, not the whole way, so a slightly shaky tap
    // stays a tap. Once a step is large enough, the touch counts as a drag until it ends.
    if (dx > kDragThreshold || dx < -kDragThreshold) {
        m_dragging = true;
        SetProgressBar(dx);
    }
}

void VideoPlayerLayer::OnTouchEnded(engine::Touch*) {
    if (m_dragging) {
        if (m_player) {
            // The bar's percentage is turned back into a time: 25 percent of 120 seconds seeks to
            // 30.
            m_player->seekTo(GetProgressByBar() / 100.0f * static_cast<float>(m_player->getDuration()));
        }
        UpdateProgressBar();
        m_dragging = false;
    } else if (m_barsShown) {
        Pause();
    }
    m_idle = 0;
    m_touching = false;
}

void VideoPlayerLayer::Update(float dt) {
    if (!m_barAnimating && m_barsShown && !m_touching) {
        // Idle time grows just while the video plays, so a paused video keeps its bars.
        if (m_player && m_player->isPlaying()) {
            m_idle += dt;
        }
        if (m_idle >= kHideBarsAfter) {
            HideBar();
        }
    }
    if (!m_touching) {
        UpdateProgressBar();
    }
    // Judged by the bar, so dragging past the middle counts as well, while exactly 50 does not.
    // The flag goes up before the request is sent; otherwise every following tick would send
    // another. Without a delegate no request is made.
    if (GetProgressByBar() > 50 && !m_watchLogged) {
        m_watchLogged = true;
        if (m_delegate) {
            FableUploadData::GetInstance()->Load(this, std::to_string(m_currentId), FableUploadData::TYPE_WATCH,
                                                 MajorType());
        }
    }
    if (m_exitRequested) {
        m_exitRequested = false;
        OnClickBack();
        if (m_updater) {
            m_updater->Shutdown();
        }
    }
}

void VideoPlayerLayer::OnCheckPraise(bool on) {
    if (!on) {
        Tip("已经点赞");
        if (auto* praise = dynamic_cast<engine::ui::CheckBox*>(Path(m_root, "imgTop", "btnPraise"))) {
            // The press has already switched the box off, so it is put back on: a like stands once
            // given.
            praise->setSelected(true);
        }
        return;
    }
    // The box stays on while the request runs; OnGotData switches it off again if no reply comes.
    FableUploadData::GetInstance()->Load(this, std::to_string(m_currentId), FableUploadData::TYPE_PRAISE, MajorType());
}

// Stricter than the grid, whose list passes an unticked collect on to its owner: here an existing
// collect is kept.
void VideoPlayerLayer::OnCheckCollect(bool on) {
    if (!on) {
        Tip("已经收藏");
        if (auto* collect = dynamic_cast<engine::ui::CheckBox*>(Path(m_root, "imgTop", "btnCollect"))) {
            collect->setSelected(true);
        }
        return;
    }
    FableUploadData::GetInstance()->Load(this, std::to_string(m_currentId), FableUploadData::TYPE_COLLECT, MajorType());
}

void VideoPlayerLayer::OnClickDownload() {
    Msg("click  Download\n");
    NiPointer<VideoData> record = Current();
    if (!record) {
        return;
    }
    // No callback is given, so the player is not told when the download ends. Hiding the button
    // below prevents a second press meanwhile.
    FableDownloadManager::GetVideoInstance()->Add(record->m_videoPath, nullptr);
    Tip("已加入下载列表");
    Show(Path(m_root, "imgTop", "btnDownload"), false);
}

void VideoPlayerLayer::OnGotData(const std::vector<char>* bytes, const std::string& /*data*/,
                                 FableUploadData::TYPE type) {
    const bool like = type == FableUploadData::TYPE_PRAISE;
    const bool collect = type == FableUploadData::TYPE_COLLECT;
    if (!bytes) {
        // The service did not take it: the box goes back off.
        if (like || collect) {
            Tip(like ? "点赞失败,请稍后再试" : "收藏失败,请稍后再试");
            if (auto* box = dynamic_cast<engine::ui::CheckBox*>(Path(m_root, "imgTop", like ? "btnPraise" : "btnCollect"))) {
                box->setSelected(false);
            }
        }
        return;
    }
    Msg("VideoPlayerLayer: reply to kind %d, %zu bytes\n", static_cast<int>(type), bytes->size());
    rapidjson::Document doc;
    if (!fable::ReadReply(bytes, doc)) {
        return;
    }
    // The reply is applied to the library's shared list, while UpdateTopBar reads m_list. New
    // counts appear in the bar because of records that both lists hold in common, so m_list must
    // be filled with the library's own records.
    VideoDataManager* list = VideoDataManagerSingleton::Instance();
    // Without a running library nothing can be applied and the result counts as a failure.
    const int applied = list ? list->Parse(doc, type) : 0;
    if (like || collect) {
        if (applied == 1) {
            UpdateTopBar();
            Tip(like ? "点赞成功" : "收藏成功");
        } else {
            Tip(like ? "点赞失败,请稍后再试" : "收藏失败,请稍后再试");
        }
    } else if (type == FableUploadData::TYPE_WATCH && applied == 1) {
        UpdateTopBar();
    }
}

void VideoPlayerLayer::OnClickBack() {
    if (m_leaving) {
        return;
    }
    // Set first, so a second press, Close or the exit requested by Update cannot start the way out
    // twice.
    m_leaving = true;
    if (m_updater) {
        m_updater->Shutdown();
    }
    if (m_root) {
        // Off the screen but still held by m_root, so a reply that arrives during the exit can
        // look up its widgets.
        m_root->removeFromParent();
    }
    if (m_player) {
        m_player->setVisible(false);
        m_player->stop();
    }
    // The layer is hidden but stays in the scene: the wait below runs as its action, and the
    // portrait answer must still find it as the live player.
    setVisible(false);
    After(0.05f, [this] { DelayExit(); });
}

void VideoPlayerLayer::Close() { OnClickBack(); }

void VideoPlayerLayer::DelayExit() {
    // Raised before the request, so that an answer arriving during the call is already accepted by
    // Exit.
    m_portraitAsked = true;
    requestOrientation("portrait");
}

void VideoPlayerLayer::Exit() {
    if (!m_portraitAsked) {
        return;  // a portrait nobody asked for
    }
    // Lowered at once, so a repeated portrait answer does not schedule a second removal.
    m_portraitAsked = false;
    After(0.05f, [this] { FinalExit(); });
}

void VideoPlayerLayer::FinalExit() {
    // The parent may hold the last reference, and removeFromParent would then destroy the layer in
    // the middle of this method.
    retain();
    const int tag = getTag();
    IDelegate* delegate = m_delegate;
    removeFromParent();
    if (delegate) {
        // Called after the layer has left its parent, with the tag that tells the delegate which
        // player closed.
        delegate->OnVideoPlayerLayerExit(tag);
    }
    release();
}

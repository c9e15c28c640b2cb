/*
 * Shows a word animation with the time left and, when the game starts, a countdown animation.
 * PlayCountdownAnim runs the countdown; its last frame leads to OnCountdownEnd, which sends the
 * word animation out and tells the delegate that the countdown has played. The last frame of that
 * exit brings the second notice. Nodes and timelines are checked before use, since a layout may
 * not have loaded.
 */
#include "magiccube/MagicCubeStartAnim.h"

#include <cstdio>

#include "engine/base/Director.h"
#include "engine/ui/layout/Timeline.h"
#include "game/ReleaseAfterPass.h"
#include "magiccube/CubeAnimKit.h"
#include "util/SoundConfigUtil.h"

namespace magiccube {

namespace {

constexpr const char* kEnter = "enter";
constexpr const char* kExit = "exit";

std::string TwoDigits(long value) {
    // The width of two is a minimum: 5 gives "05", while 100 keeps its three digits.
    char text[24];
    std::snprintf(text, sizeof text, "%02ld", value);
    return text;
}

}  // namespace

MagicCubeStartAnim* MagicCubeStartAnim::CreateAnim(IDelegate* delegate) {
    MagicCubeStartAnim* anim = create();
    if (anim) {
        anim->m_delegate = delegate;
    }
    return anim;
}

MagicCubeStartAnim::~MagicCubeStartAnim() { ReleaseTimelines(); }

bool MagicCubeStartAnim::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    initWithColor(engine::Color4B(0, 0, 0, 0), win.width, win.height);
    m_wordNode = cubekit::AddAtCentre(this, kWordFolder, kWordLayout, &m_wordTimeline);
    m_countdownNode = cubekit::AddAtCentre(this, kCountdownFolder, kCountdownLayout, &m_countdownTimeline);
    // Hidden until PlayCountdownAnim shows it.
    if (m_countdownNode) {
        m_countdownNode->setVisible(false);
    }
    return true;
}

void MagicCubeStartAnim::onEnter() {
    SwallowTouchLayerColor::onEnter();
    if (m_wordNode && m_wordTimeline) {
        m_wordTimeline->play(kEnter, false);
    }
}

void MagicCubeStartAnim::onExit() {
    ReleaseTimelines();
    SwallowTouchLayerColor::onExit();
}

// Runs when the layer leaves the scene and again in the destructor, which covers a layer that
// never entered one.
void MagicCubeStartAnim::ReleaseTimelines() {
    cubekit::ReleaseTimeline(m_wordTimeline);
    cubekit::ReleaseTimeline(m_countdownTimeline);
}

bool MagicCubeStartAnim::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) { return false; }

// 3725 seconds show as 01, 02 and 05. A negative value leaves the last time standing.
void MagicCubeStartAnim::UpdateTiem(long seconds) {
    if (seconds < 0 || m_wordNode == nullptr) {
        return;
    }
    engine::Node* image = m_wordNode->findChildByName("Image_1");
    cubekit::SetText(image, "Text_2", TwoDigits(seconds / 3600));
    cubekit::SetText(image, "Text_2_0", TwoDigits(seconds % 3600 / 60));
    cubekit::SetText(image, "Text_2_0_0", TwoDigits(seconds % 60));
}

void MagicCubeStartAnim::PlayCountdownAnim() {
    // Comes before the check, so the sound plays even without the countdown layout.
    SoundConfigUtil::PlayEffect(kCountdownSound, nullptr);
    if (m_countdownNode == nullptr || m_countdownTimeline == nullptr) {
        return;
    }
    m_countdownNode->setVisible(true);
    m_countdownTimeline->setLastFrameCallFunc([this] { OnCountdownEnd(); });
    // Starts from frame 0 without looping, so the end is reached once for each call.
    m_countdownTimeline->gotoFrameAndPlay(0, false);
}

void MagicCubeStartAnim::OnCountdownEnd() {
    // The delegate may take this animation away: it lives to the end of the pass.
    HoldUntilPassEnd(this);
    if (m_countdownTimeline) {
        // The callback has done its work; left in place, it could run again on a later pass over
        // the last frame.
        m_countdownTimeline->clearLastFrameCallFunc();
    }
    if (m_countdownNode) {
        m_countdownNode->setVisible(false);
    }
    if (m_wordTimeline) {
        m_wordTimeline->setLastFrameCallFunc([this] {
            HoldUntilPassEnd(this);
            m_wordTimeline->clearLastFrameCallFunc();
            if (m_delegate) m_delegate->OnStartAnimPlayDone();
        });
        m_wordTimeline->play(kExit, false);
    }
    // Told last, when the exit is already under way, because the delegate may remove this layer
    // and onExit then releases both timelines.
    if (m_delegate) {
        m_delegate->OnCountdownAnimPlayDone();
    }
}

}  // namespace magiccube

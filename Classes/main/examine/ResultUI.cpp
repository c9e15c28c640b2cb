/*
 * Builds the panel that ends a round and passes the child's choice on to the delegate. CreateUI
 * fixes the order: init loads the layout without needing a delegate, the delegate is stored next,
 * and only then do PlayEffect and InitContent run, since both read the result from it and do
 * nothing without one. Both leave early for an exam, InitContent only after binding the buttons,
 * so an exam's panel is silent but its buttons still work.
 */
#include "examine/ResultUI.h"

#include <new>

#include "base/Spew.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "examine/ExamineBoardUtil.h"
#include "game/ReleaseAfterPass.h"
#include "util/AnimUtil.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"

ResultUI* ResultUI::CreateUI(IDelegate* delegate) {
    ResultUI* panel = new (std::nothrow) ResultUI();
    if (!panel || !panel->init()) {
        // A missing layout leaves nothing to show; the caller closes the session.
        Warning("ResultUI: the result panel could not be created\n");
        // Not autoreleased yet, so a failed panel is deleted directly; deleting null does nothing.
        delete panel;
        return nullptr;
    }
    panel->autorelease();
    panel->m_delegate = delegate;
    panel->PlayEffect();
    panel->InitContent();
    return panel;
}

// Stops every sound effect, not just the panel's own, so the round's sound does not outlast the
// panel.
ResultUI::~ResultUI() { SoundConfigUtil::StopAllEffects(); }

bool ResultUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    ResourceUtil::PuseImageSearchPath("teaching/result");
    m_root = engine::ui::LayoutLoader::createNode("fankui.csb");
    ResourceUtil::PopImageSearchPath();
    if (!m_root) {
        return false;
    }
    addChild(m_root);
    m_root->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const engine::Size window = engine::Director::getInstance()->getWinSize();
    m_root->setPosition(engine::Vec2(window.width * 0.5f, window.height * 0.5f));
    // Grows from nothing to full size about the window's centre, which is why the anchor is the
    // middle.
    m_root->setScale(0);
    m_root->runAction(engine::EaseBounceOut::create(engine::ScaleTo::create(0.5f, 1.0f)));
    return true;
}

// A passed round with 100 plays quiz_success, a passed one with 80 question_result_success;
// another result keeps the failure sound.
void ResultUI::PlayEffect() {
    if (!m_delegate) {
        return;
    }
    if (m_delegate->GetResult() == kResultExam) {
        return;
    }
    const char* sound = "sound/quiz_fail.mp3";
    if (m_delegate->GetResult() == 1) {
        sound = m_delegate->GetScore() > 99 ? "sound/quiz_success.mp3" : "sound/question_result_success.mp3";
    }
    SoundConfigUtil::PlayEffect(sound, nullptr);
}

void ResultUI::InitContent() {
    if (!m_root || !m_delegate) {
        return;
    }
    // The member pointer lets one lambda serve all three buttons; a button the layout lacks is
    // skipped.
    auto bind = [this](const char* name, void (IDelegate::*send)(), bool stopSounds) {
        if (auto* button = ExamineBoardUtil::Find<engine::ui::Widget>(m_root, name)) {
            button->addClickEventListener([this, send, stopSounds](engine::Ref*) {
                if (!m_delegate) {
                    return;
                }
                if (stopSounds) {
                    SoundConfigUtil::StopAllEffects();
                }
                // The session may close, taking the panel with it.
                HoldUntilPassEnd(this);
                (m_delegate->*send)();
            });
        }
    };
    bind("btnAgain", &IDelegate::SendAgain, false);
    bind("btnBack", &IDelegate::SendBack, false);
    bind("btnWrong", &IDelegate::SendViewWrong, true);

    const int score = m_delegate->GetScore();
    const int result = m_delegate->GetResult();
    if (result == kResultExam) {
        return;  // an exam's panel keeps its texts and art as laid out
    }
    if (auto* text = ExamineBoardUtil::Find<engine::ui::Text>(m_root, "txtScore")) {
        text->setString(std::to_string(score));
    }
    if (auto* text = ExamineBoardUtil::Find<engine::ui::Text>(m_root, "txtTime")) {
        text->setString(std::to_string(m_delegate->GetTime()) + "秒");
    }
    AnimUtil::PlayNodeAnim(m_root);
    if (engine::Node* fail = ExamineBoardUtil::FindNode(m_root, "fail")) {
        fail->setVisible(result != 1);
    }
    if (engine::Node* efforts = ExamineBoardUtil::FindNode(m_root, "efforts")) {
        // The score splits passed rounds between two nodes: 99 shows "efforts", 100 shows
        // "success", and a failed round shows neither.
        efforts->setVisible(result == 1 && score < 100);
    }
    engine::Node* success = ExamineBoardUtil::FindNode(m_root, "success");
    if (!success) {
        return;
    }
    success->setVisible(result == 1 && score > 99);
    for (const char* name : {"FileNode_3", "FileNode_3_0", "FileNode_3_0_0"}) {
        engine::Node* holder = ExamineBoardUtil::FindNode(success, name);
        if (!holder) {
            continue;
        }
        holder->removeAllChildren();
        // The path covers both loads and is popped at the end of each turn, so pushes and pops
        // stay balanced.
        ResourceUtil::PuseImageSearchPath("teaching/result");
        engine::Node* firework = engine::ui::LayoutLoader::createNode("yanhua.csb");
        engine::ui::Timeline* timeline = engine::ui::LayoutLoader::createTimeline("yanhua.csb");
        if (firework && timeline) {
            timeline->gotoFrameAndPlay(0, true);
            firework->runAction(timeline);
        }
        // Without its timeline the firework is still added, only unanimated.
        if (firework) {
            holder->addChild(firework);
        }
        ResourceUtil::PopImageSearchPath();
    }
}

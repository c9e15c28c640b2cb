/*
 * Plays numbered mascot layouts and chooses which one follows. AnimPimo loads one layout, runs its
 * timeline and reports the last frame or a touch to its delegate, AnimPimoManager, which puts a
 * fresh AnimPimo in the container for each animation. What follows an end depends on the mode set
 * by the last Play, and a frame updater counts the time for the idle mode. Shutdown takes the
 * nodes that point back to the manager out of the container, so it must come before deletion.
 */
#include "classroom/AnimPimo.h"

#include <string>

#include "base/Spew.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Widget.h"
#include "examine/ExamineBoardUtil.h"
#include "util/ResourceUtil.h"
#include "vesk/Vesk.h"

bool AnimPimo::Init(IDelegate* delegate, int number, bool loop) {
    m_delegate = delegate;
    m_number = number;
    const std::string file = "anim_" + std::to_string(number) + ".csb";
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* layout = engine::ui::LayoutLoader::createNode(file);
    engine::ui::Timeline* timeline = layout ? engine::ui::LayoutLoader::createTimeline(file) : nullptr;
    // The path comes off before the checks below, so a failed load leaves the search path as it
    // was.
    ResourceUtil::PopImageSearchPath();
    if (!layout || !timeline) {
        Warning("AnimPimo: %s is missing or has no timeline\n", file.c_str());
        return false;
    }
    m_layout = layout;
    addChild(layout);
    if (auto* box = ExamineBoardUtil::Find<engine::ui::Widget>(layout, "touch_box")) {
        box->setTouchEnabled(true);
        box->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::BEGAN && m_delegate) {
                m_delegate->OnTouchFunc(m_number);
            }
        });
    }
    m_talkCount = -1;
    // The search ends at the first bubble not found, so talk_0, talk_1 and talk_3 give a count of
    // 1: the highest index reached, not the number of bubbles.
    for (int i = 0; i <= kMaxTalk; ++i) {
        engine::Node* talk = ExamineBoardUtil::FindNode(layout, "talk_" + std::to_string(i));
        if (!talk) {
            break;
        }
        talk->setVisible(false);
        m_talkCount = i;
    }
    layout->runAction(timeline);
    if (!loop) {
        timeline->setLastFrameCallFunc([this] {
            if (m_delegate) {
                m_delegate->OnLastFunc(m_number);
            }
        });
    }
    timeline->gotoFrameAndPlay(0, loop);
    if (m_talkCount >= 0) {
        // A hundred values for each bubble keep the odds equal: with m_talkCount 2 the draw is 0
        // to 299, and 257 / 100 shows talk_2.
        const int r = Vesk::RandomLong(0, m_talkCount * 100 + 99);
        if (engine::Node* talk = ExamineBoardUtil::FindNode(layout, "talk_" + std::to_string(r / 100))) {
            talk->setVisible(true);
        }
    }
    return true;
}

AnimPimoManager::AnimPimoManager(engine::Node* container, IDelegate* listener)
    : m_container(container), m_listener(listener), m_updater(new FrameUpdater<AnimPimoManager>()) {
    m_updater->SetTarget(this);
    ScheduleFrameUpdater(m_updater, kTick);
}

AnimPimoManager::~AnimPimoManager() {
    m_updater->Shutdown();
    m_updater->release();
}

AnimPimo* AnimPimoManager::GetCurrent() const {
    if (!m_container || m_container->getChildren().empty()) {
        return nullptr;
    }
    return dynamic_cast<AnimPimo*>(m_container->getChildren().back());
}

void AnimPimoManager::Show(int number, bool loop) {
    if (!m_container) {
        return;
    }
    // The animation being replaced may be the one reporting its end right now.
    for (engine::Node* child : m_container->getChildren()) {
        child->retain();
        child->autorelease();
    }
    m_container->removeAllChildren();
    AnimPimo* pimo = AnimPimo::create();
    pimo->Init(this, number, loop);
    m_container->addChild(pimo);
    m_elapsed = 0;
}

void AnimPimoManager::Play(int number, bool loop) {
    m_mode = kSingle;
    m_main = number;
    m_loop = loop;
    Show(number, loop);
}

void AnimPimoManager::Play(int main, const CUtlVector<int>& extras, int interval) {
    m_mode = kIdle;
    m_main = main;
    m_list = extras;
    m_bag.RemoveAll();
    m_interval = interval;
    Show(main, true);
}

void AnimPimoManager::Play(const CUtlVector<int>& sequence) {
    m_mode = kSequence;
    m_list = sequence;
    if (m_list.Count() > 0) {
        Show(m_list[0], false);
    }
}

void AnimPimoManager::Update(float dt) {
    if (m_mode != kIdle) {
        return;
    }
    m_elapsed += dt;
    if (m_elapsed >= static_cast<float>(m_interval)) {
        // Reset here too, because RandomPlay returns without showing anything when there are no
        // extras and would otherwise be called on each tick.
        m_elapsed = 0;
        RandomPlay();
    }
}

void AnimPimoManager::RandomPlay() {
    if (m_list.Count() == 0) {
        return;
    }
    // The bag is refilled once it has run out: with 2, 4, 5 three draws give each once, and the
    // fourth may repeat the third.
    if (m_bag.Count() == 0) {
        m_bag = m_list;
    }
    const int at = Vesk::RandomLong(0, m_bag.Count() - 1);
    const int number = m_bag[at];
    m_bag.Remove(at);
    Show(number, false);
}

void AnimPimoManager::OnLastFunc(int number) {
    switch (m_mode) {
    case kIdle:
        if (number != m_main) {
            Show(m_main, true);
        }
        break;
    case kSingle:
        if (!m_loop && m_listener) {
            m_listener->OnAnimComplete(number);
        }
        break;
    case kSequence: {
        if (m_listener) {
            m_listener->OnAnimComplete(number);
        }
        // The listener may have called Play, so the list searched here can be a new one: after 12
        // of the sequence 11, 12 the home scene starts an idle loop with the extra 3, 12 is not
        // found and nothing more is shown. Find takes the first match, so the numbers of a
        // sequence must differ.
        const int at = m_list.Find(number);
        if (at >= 0 && at + 1 < m_list.Count()) {
            Show(m_list[at + 1], false);
        }
        break;
    }
    default:
        break;
    }
}

void AnimPimoManager::OnTouchFunc(int number) {
    if (m_mode == kIdle && number == m_main) {
        RandomPlay();
    }
}

void AnimPimoManager::Shutdown() {
    m_updater->Shutdown();
    if (m_container) {
        m_container->removeAllChildren();
    }
    m_container = nullptr;
    m_listener = nullptr;
}

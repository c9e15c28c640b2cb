/*
 * Lays a touch-catching overlay over the picture-book screens and plays the tap ripple on it. The
 * type given at creation decides everything: on entering, types 1 to 3 build a tutorial unless the
 * key-value store marks it as seen, and type 0 builds an empty container that `SetPos` fills with
 * a hint. A tap is reported to the delegate first, then closes a tutorial or clears the hint. A
 * tutorial already seen reports the same way and removes itself at once, so the owner gets its
 * signal in either case.
 */
#include "tolvane/reading/GuideUI.h"

#include <new>

#include "engine/actions/ActionInstant.h"
#include "engine/base/KeyValueStore.h"
#include "engine/event/Touch.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "util/AnimUtil.h"
#include "util/ResourceUtil.h"

namespace tolvane {
namespace reading {

namespace {

const char* const kGuideFolder = "tolvane/reading2/guide";
const char* const kClickFolder = "tolvane/reading2/click";
const char* const kGuideSound = "tolvane/reading2/guide/guide3.mp3";
const char* const kClickSound = "tolvane/reading2/click/click.mp3";

// Types without a key, such as 0, count as not guided and saving them does nothing.
const char* SeenKey(int type) {
    switch (type) {
    case 1:
        return "GUIDE_READING_HOME";
    case 2:
        return "GUIDE_READING_CARD";
    case 3:
        return "GUIDE_READING_RECORD";
    default:
        return nullptr;
    }
}

// A layout of the guide folder with its timeline running on it, looping from frame 0.
engine::Node* LoopingLayout(const char* file) {
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    if (!node) {
        return nullptr;
    }
    // A file without a timeline still gives its node, which then simply stands still.
    if (engine::ui::Timeline* timeline = engine::ui::LayoutLoader::createTimeline(file)) {
        node->runAction(timeline);
        timeline->gotoFrameAndPlay(0, true);
    }
    return node;
}

}  // namespace

ClickAnimation* ClickAnimation::create() {
    ClickAnimation* node = new (std::nothrow) ClickAnimation();
    if (!node) {
        return nullptr;
    }
    if (!node->init()) {
        delete node;
        return nullptr;
    }
    node->autorelease();
    return node;
}

ClickAnimation::~ClickAnimation() {
    if (m_timeline) {
        m_timeline->release();
    }
}

bool ClickAnimation::init() {
    if (!engine::Node::init()) {
        return false;
    }
    // The layout is named without a folder, so the folder is on the search path while it loads.
    // Push and pop have to stay paired.
    ResourceUtil::PuseImageSearchPath(kClickFolder);
    engine::Node* layout = engine::ui::LayoutLoader::createNode("anim_dianjitx.csb");
    m_timeline = engine::ui::LayoutLoader::createTimeline("anim_dianjitx.csb");
    ResourceUtil::PopImageSearchPath();
    if (layout) {
        addChild(layout);
        if (m_timeline) {
            // This reference of its own keeps the pointer valid for `Play` even if the layout
            // drops the action. The destructor gives it back.
            m_timeline->retain();
            layout->runAction(m_timeline);
        }
    }
    // Parked far below the screen until the first `Play` moves it to a tap.
    setPositionY(-1000);
    return true;
}

void ClickAnimation::Play(const engine::Vec2& position, bool withSound) {
    if (withSound) {
        SoundConfigUtil::PlayEffect(kClickSound, nullptr);
    }
    setPosition(position);
    if (m_timeline) {
        // Restarting at frame 0 without looping lets a quick second tap cut the running ripple
        // short and begin anew at the new place.
        m_timeline->gotoFrameAndPlay(0, false);
    }
}

GuideUI* GuideUI::CreateUI(IDelegate* delegate, int type) {
    GuideUI* ui = new (std::nothrow) GuideUI();
    if (!ui) {
        return nullptr;
    }
    if (!ui->init()) {
        delete ui;
        return nullptr;
    }
    ui->autorelease();
    // Type and delegate are set after `init`, so `init` can't depend on them; `onEnter` is the
    // first to use them.
    ui->m_type = type;
    ui->m_delegate = delegate;
    return ui;
}

bool GuideUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    setName(kName);
    setColor(engine::Color3B(0, 0, 0));
    setOpacity(0);
    return true;
}

bool GuideUI::IsGuided() const {
    const char* key = SeenKey(m_type);
    return key && engine::KeyValueStore::getInstance()->getBoolForKey(key, false);
}

void GuideUI::SaveGuided() const {
    if (const char* key = SeenKey(m_type)) {
        engine::KeyValueStore::getInstance()->setBoolForKey(key, true);
    }
}

void GuideUI::onEnter() {
    SwallowTouchLayerColor::onEnter();
    if (!m_clickAnimation) {
        m_clickAnimation = ClickAnimation::create();
        if (m_clickAnimation) {
            addChild(m_clickAnimation, 100);
        }
    }
    const bool tutorial = m_type >= 1 && m_type <= 3;
    if (tutorial && !IsGuided()) {
        // Marked when shown, not when closed: a tutorial that is interrupted doesn't come back
        // next time.
        SaveGuided();
        ResourceUtil::PuseImageSearchPath(kGuideFolder);
        if (m_type == 1) {
            if (engine::Node* layout = engine::ui::LayoutLoader::createNode("yindao1.csb")) {
                addChild(layout);
                AnimUtil::PlayNodeAnim(layout);
            }
        } else if (m_type == 2) {
            if (engine::Node* layout = LoopingLayout("yindao2.csb")) {
                addChild(layout);
                AnimUtil::PlayNodeAnim(layout);
            }
        } else {
            m_content = engine::ui::LayoutLoader::createNode("yindao3.csb");
            if (m_content) {
                addChild(m_content);
                AnimUtil::PlayNodeAnim(m_content);
            }
        }
        ResourceUtil::PopImageSearchPath();
        if (m_type == 3) {
            // Passing this object as the callback leads to `OnPlayDone`, which halts the animation
            // when the voice ends.
            SoundConfigUtil::PlayEffect(kGuideSound, this);
        }
        return;
    }
    if (m_type == 0) {
        if (!m_content) {
            m_content = engine::Node::create();
            addChild(m_content);
        }
        return;
    }
    // Seen before, or no tutorial of this kind: gone at once.
    if (m_delegate) {
        m_delegate->OnTouch();
    }
    removeFromParent();
}

// Clearing both pointers lets a later `onEnter` build the ripple and the type 0 container afresh.
void GuideUI::onExit() {
    SoundConfigUtil::CancelAllEffects();
    if (m_clickAnimation) {
        m_clickAnimation->removeFromParent();
        m_clickAnimation = nullptr;
    }
    if (m_content) {
        m_content->removeFromParent();
        m_content = nullptr;
    }
    SwallowTouchLayerColor::onExit();
}

bool GuideUI::onTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // Taps between the closing one and the actual removal are swallowed, and the delegate isn't
    // told twice.
    if (m_closing) {
        return true;
    }
    if (m_delegate) {
        m_delegate->OnTouch();
    }
    if (m_clickAnimation) {
        m_clickAnimation->Play(touch->getLocation(), m_clickSound);
    }
    if (m_type >= 1 && m_type <= 3) {
        // A listener that leaves inside its own touch would not swallow it: the tutorial goes after this
        // dispatch, and the tap reaches nothing beneath.
        m_closing = true;
        setVisible(false);
        runAction(engine::RemoveSelf::create());
        return true;
    }
    if (m_content) {
        // Any tap takes the hint away but keeps the container, so `SetPos` can show a new one.
        // Returning false then lets the touch go on to the screen beneath.
        m_content->removeAllChildren();
    }
    return false;
}

// Shows a hint if none is up. A negative coordinate means no hint, exactly (0, 0) asks for the
// swipe layout, and a point such as (300, 200) gets the two tapping layouts placed there. While
// the container has children the call changes nothing, so repeated calls don't stack hints.
void GuideUI::SetPos(const engine::Vec2& position) {
    if (position.x < 0 || position.y < 0 || !m_content || !m_content->getChildren().empty()) {
        return;
    }
    ResourceUtil::PuseImageSearchPath(kGuideFolder);
    if (position.x == 0 && position.y == 0) {
        if (engine::Node* swipe = LoopingLayout("huiben0912_yindao.csb")) {
            m_content->addChild(swipe);
        }
    } else {
        for (const char* file : {"bowen.csb", "shou.csb"}) {
            if (engine::Node* node = LoopingLayout(file)) {
                node->setPosition(position);
                m_content->addChild(node);
                AnimUtil::PlayNodeAnim(node);
            }
        }
    }
    ResourceUtil::PopImageSearchPath();
}

void GuideUI::StopAnimation(engine::Node* node) {
    if (!node) {
        return;
    }
    // The timeline is looked up as the action whose tag equals the node's own tag; without one,
    // nothing happens.
    if (auto* timeline = dynamic_cast<engine::ui::Timeline*>(node->getActionByTag(node->getTag()))) {
        timeline->gotoFrameAndPause(0);
    }
}

void GuideUI::OnPlayDone(const std::string& /*file*/) {
    if (m_type == 3 && m_content) {
        StopAnimation(m_content->getChildByName("FileNode_6"));
    }
}

}  // namespace reading
}  // namespace tolvane

/*
 * Runs a guide by moving step nodes between two parents: m_root stores the steps, and the one on
 * display is a child of the guide itself. Init must come before DoNextStep, because without m_root
 * DoStep returns false and the task is completed at once. Init wraps a step that has a hole in a
 * cover of the same name, so DoStep finds wrapped and plain steps alike.
 */
#include "stage/teaching/TeacherGuideStep.h"

#include <algorithm>

#include "engine/2d/Layer.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "game/ReleaseAfterPass.h"
#include "util/ResourceUtil.h"
#include "util/TaskUtil.h"

namespace {

std::string StepName(int n) { return "step_" + std::to_string(n); }

// Moves a child from one parent to another, keeping its timers, actions and listeners.
void MoveNode(engine::Node* node, engine::Node* to) {
    // Removal drops the old parent's reference, so this one keeps the node alive until the new
    // parent has it.
    node->retain();
    node->removeFromParentAndCleanup(false);
    to->addChild(node, node->getLocalZOrder());
    node->release();
}

engine::LayerColor* Cover(float x, float y, float width, float height) {
    engine::LayerColor* layer =
        engine::LayerColor::create(engine::Color4B(0, 0, 0, 128), std::max(0.0f, width), std::max(0.0f, height));
    layer->setPosition(x, y);
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // The bounding box is in the parent's space, so the touch is converted to it first. A strip
    // clamped to zero size claims nothing, and returning false lets the touch go on to what lies
    // below.
    listener->onTouchBegan = [layer](engine::Touch* touch, engine::Event*) {
        engine::Node* parent = layer->getParent();
        const engine::Vec2 at = parent ? parent->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
        const engine::Rect box = layer->getBoundingBox();
        return box.size.width > 0 && box.size.height > 0 && box.containsPoint(at);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
    return layer;
}

}  // namespace

TeacherGuideStep::TeacherGuideStep(IDelegate* delegate, int taskId) : m_delegate(delegate), m_taskId(taskId) {}

TeacherGuideStep::~TeacherGuideStep() {
    if (m_root) {
        m_root->release();
    }
}

// The strips meet without overlapping, so the shade is even. On a 960x640 screen, a 50x40 hole at
// (100, 200) gives 960x200 below, 960x400 from y 240, 100x40 on the left and 810x40 from x 150.
engine::Node* TeacherGuideStep::CalculateHoleLayer(const engine::Vec2& p, const engine::Size& s,
                                                   const engine::Size& screen) {
    engine::Node* cover = engine::Node::create();
    cover->addChild(Cover(0, 0, screen.width, p.y));
    cover->addChild(Cover(0, p.y + s.height, screen.width, screen.height - p.y - s.height));
    cover->addChild(Cover(0, p.y, p.x, s.height));
    cover->addChild(Cover(p.x + s.width, p.y, screen.width - (p.x + s.width), s.height));
    return cover;
}

TeacherGuideStep* TeacherGuideStep::StartFor(IDelegate* delegate, int taskId, engine::Node* layout) {
    if (TaskUtil::IsTaskDone(taskId)) {
        return nullptr;
    }
    TeacherGuideStep* guide = new TeacherGuideStep(delegate, taskId);
    guide->Init();
    guide->DoNextStep();
    // A guide without steps is already done here; it is returned without a parent.
    if (layout && !guide->IsDone()) {
        layout->addChild(guide);
    }
    return guide;
}

void TeacherGuideStep::Init() {
    if (m_root || m_done) {
        return;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* root = engine::ui::LayoutLoader::createNode(std::to_string(m_taskId) + ".csb");
    ResourceUtil::PopImageSearchPath();
    if (!root) {
        return;
    }
    const engine::Size screen = engine::Director::getInstance()->getWinSize();
    for (int n = 1;; ++n) {
        engine::Node* step = root->getChildByName(StepName(n));
        if (!step) {
            break;
        }
        engine::Node* hole = step->getChildByName("hole");
        if (!hole) {
            continue;
        }
        hole->setVisible(false);
        engine::Node* cover = CalculateHoleLayer(hole->getPosition(), hole->getContentSize(), screen);
        cover->setName(StepName(n));
        const int z = step->getLocalZOrder();
        // The step leaves root before its cover joins under the same name and z order, so a lookup
        // by name finds just the cover.
        MoveNode(step, cover);
        root->addChild(cover, z);
    }
    m_root = root;
    m_root->retain();
}

bool TeacherGuideStep::DoStep(int n) {
    if (!m_root) {
        return false;
    }
    // Runs even when step n is missing, so the last step is back in m_root before Done releases
    // it. For n = 1 it looks for "step_0" and normally finds nothing.
    if (engine::Node* previous = getChildByName(StepName(n - 1))) {
        MoveNode(previous, m_root);
    }
    engine::Node* step = m_root->getChildByName(StepName(n));
    if (!step) {
        return false;
    }
    MoveNode(step, this);
    return true;
}

void TeacherGuideStep::DoNextStep() {
    if (m_done) {
        return;
    }
    ++m_step;
    if (!DoStep(m_step)) {
        Done();
    }
}

void TeacherGuideStep::Done() {
    if (m_done) {
        return;
    }
    // Set before the calls below, so a nested Done or DoNextStep returns at once.
    m_done = true;
    HoldUntilPassEnd(this);
    TaskUtil::CompleteTask(m_taskId);
    if (getParent()) {
        removeFromParent();
    }
    if (m_root) {
        m_root->release();
        m_root = nullptr;
    }
}

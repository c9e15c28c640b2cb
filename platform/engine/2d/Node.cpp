/*
 * Maintains a scene tree: child ownership, sibling order, inherited opacity and colour, transforms
 * between spaces, and the hooks that start and stop a node's work. Timers, actions and listeners
 * are held by the Director's scheduler, action manager and event dispatcher under the node's
 * pointer, so the methods for them forward there and the destructor withdraws the node from all
 * three. Adding links a child first and then enters it if the parent is running; removing runs the
 * exit hooks first and unlinks afterwards. Sibling order rests on z-order and arrival number,
 * which must both be set before insertChild runs.
 */
#include "engine/2d/Node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/Touch.h"

namespace engine {

namespace {

std::uint64_t nextOrderOfArrival() {
    // One counter serves all nodes, so a number taken later is larger whichever parent the node
    // belongs to.
    static std::uint64_t counter = 0;
    return ++counter;
}

Scheduler* scheduler() { return Director::getInstance()->getScheduler(); }
ActionManager* actionManager() { return Director::getInstance()->getActionManager(); }
EventDispatcher* eventDispatcher() { return Director::getInstance()->getEventDispatcher(); }

constexpr float kDegreesToRadians = 3.14159265358979323846f / 180.0f;

}  // namespace

Node::Node() : _orderOfArrival(nextOrderOfArrival()) {}

Node::~Node() {
    for (Node* child : _children) {
        // A child may outlive its parent if something else retains it, so its back pointer is
        // cleared before the reference is dropped. No exit hooks run here.
        child->_parent = nullptr;
        child->release();
    }
    _children.clear();
    safeRelease(_userObject);
    // The three managers know this node by its address, and the update timer's lambda captures it,
    // so these entries must go before the memory does.
    eventDispatcher()->removeEventListenersForTarget(this);
    scheduler()->unscheduleAllForTarget(this);
    actionManager()->removeAllActionsFromTarget(this);
}

// --- tree ---------------------------------------------------------------------------------------------------

void Node::addChild(Node* child) { addChild(child, child ? child->_localZOrder : 0); }

void Node::addChild(Node* child, int localZOrder) {
    // A child that already has a parent is left where it is, not moved; it has to be removed
    // first.
    if (!child || child == this || child->_parent) return;  // a node has one parent
    child->retain();
    child->_localZOrder = localZOrder;
    // The new number puts the child last among equal z-orders. It is set before insertChild, which
    // compares it.
    child->_orderOfArrival = nextOrderOfArrival();
    child->_parent = this;
    insertChild(child);
    // A parent that does not cascade passes 255, and white below, which leave the child's own
    // values unchanged.
    child->updateDisplayedOpacity(_cascadeOpacity ? _displayedOpacity : 255);
    child->updateDisplayedColor(_cascadeColor ? _displayedColor : Color3B::WHITE);
    // If this node is not running yet, the child is entered later by this node's own onEnter.
    if (_running) {
        child->onEnter();
        child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, int tag) {
    // The tag is set before adding, so the enter hooks already see it. A child that has a parent
    // will be refused and keeps its old tag.
    if (child && !child->_parent) child->setTag(tag);
    addChild(child, localZOrder);
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (child && !child->_parent) child->setName(name);
    addChild(child, localZOrder);
}

void Node::insertChild(Node* child) {
    // The binary search needs the list to be sorted already. With z-orders 0, 0, 5, a newly added
    // child of z-order 0 goes to index 2, after its equals.
    auto pos = std::upper_bound(_children.begin(), _children.end(), child, [](const Node* a, const Node* b) {
        return a->_localZOrder < b->_localZOrder ||
               (a->_localZOrder == b->_localZOrder && a->_orderOfArrival < b->_orderOfArrival);
    });
    _children.insert(pos, child);
}

Node* Node::getChildByTag(int tag) const {
    // INVALID_TAG is what untagged nodes carry, so searching for it would return the first of
    // those.
    if (tag == INVALID_TAG) return nullptr;
    for (Node* child : _children) {
        if (child->_tag == tag) return child;
    }
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : _children) {
        if (child->_name == name) return child;
    }
    return nullptr;
}

Node* Node::findChildByName(const std::string& name) const {
    if (name.empty()) return nullptr;
    for (Node* child : _children) {
        if (child->_name == name) return child;
        // The subtree of an earlier child is searched before the next sibling, so a deep match
        // there wins over a later direct child.
        if (Node* found = child->findChildByName(name)) return found;
    }
    return nullptr;
}

Node* Node::getChildByPath(const std::string& path) const {
    const Node* node = this;
    std::size_t start = 0;
    // For "A/B" the first pass looks up "A" and sets start to 2, the second looks up "B" and sets
    // it to 4, past the size of 3, which ends the loop. An empty path or a doubled slash gives an
    // empty step, for which the lookup above returns null.
    while (node && start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        node = node->getChildByName(path.substr(start, end - start));
        start = end + 1;
    }
    return const_cast<Node*>(node);
}

void Node::removeFromParent() { removeFromParentAndCleanup(true); }

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (_parent) _parent->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child || child->_parent != this) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    // The exit hooks may run app code; the child stays alive until it is out of the list.
    child->retain();
    if (_running) {
        // The hooks run while the child is still linked, so they can reach its parent and
        // siblings.
        child->onExitTransitionDidStart();
        child->onExit();
    }
    // Without cleanup, timers and actions stay registered but paused by onExit, and continue when
    // the node is entered again.
    if (cleanup) child->cleanup();
    auto it = std::find(_children.begin(), _children.end(), child);
    // A hook may already have removed the child, and that call dropped the list's reference;
    // checking again prevents a second release.
    if (it != _children.end() && child->_parent == this) {
        _children.erase(it);
        child->_parent = nullptr;
        child->release();  // the list's reference
    }
    child->release();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) removeChild(child, cleanup);
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildren() { removeAllChildrenWithCleanup(true); }

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Exit hooks may change the list, so a retained copy is walked, and a child that an earlier
    // hook removed is skipped by the parent check.
    std::vector<Node*> children = _children;
    for (Node* child : children) child->retain();
    for (Node* child : children) {
        if (child->_parent == this) detachChild(child, cleanup);
        child->release();
    }
}

// --- hooks --------------------------------------------------------------------------------------------------

namespace {

// Hooks may add or remove children; walk a retained copy.
template <typename F>
void forEachChildSafely(const std::vector<Node*>& children, Node* parent, F f) {
    std::vector<Node*> copy = children;
    for (Node* child : copy) child->retain();
    for (Node* child : copy) {
        // Skips a child that an earlier hook removed. A child added during the walk is not in the
        // copy, so it is not visited.
        if (child->getParent() == parent) f(child);
        child->release();
    }
}

}  // namespace

void Node::onEnter() {
    // Set before the walk, so that a child added by a hook is entered by addChild; the walk itself
    // would miss it.
    _running = true;
    forEachChildSafely(_children, this, [](Node* child) { child->onEnter(); });
    resume();
    if (_onEnterCallback) _onEnterCallback();
}

void Node::onEnterTransitionDidFinish() {
    forEachChildSafely(_children, this, [](Node* child) { child->onEnterTransitionDidFinish(); });
}

void Node::onExitTransitionDidStart() {
    forEachChildSafely(_children, this, [](Node* child) { child->onExitTransitionDidStart(); });
}

void Node::onExit() {
    // The callback runs while the node still counts as running and its timers are not yet paused.
    if (_onExitCallback) _onExitCallback();
    pause();
    // Cleared before the children exit, so a child added by one of their hooks is not entered.
    _running = false;
    forEachChildSafely(_children, this, [](Node* child) { child->onExit(); });
}

void Node::cleanup() {
    // Event listeners are left in place here; the destructor removes them.
    stopAllActions();
    unscheduleAllCallbacks();
    forEachChildSafely(_children, this, [](Node* child) { child->cleanup(); });
}

void Node::update(float) {}

void Node::setUserObject(Ref* object) { assignRetained(_userObject, object); }

// --- order and geometry -------------------------------------------------------------------------------------

void Node::setLocalZOrder(int z) {
    // Setting the same value keeps the node's place among its equals, since no new arrival number
    // is taken.
    if (z == _localZOrder) return;
    _localZOrder = z;
    _orderOfArrival = nextOrderOfArrival();
    if (_parent) {
        auto& siblings = _parent->_children;
        // The sort key has changed, so the node is taken out and inserted again. This moves only
        // the pointer: no hooks run and no reference count changes.
        siblings.erase(std::find(siblings.begin(), siblings.end(), this));
        _parent->insertChild(this);
    }
}

void Node::setPosition(const Vec2& position) { _position = position; }

void Node::setAnchorPoint(const Vec2& anchor) { _anchorPoint = anchor; }

Vec2 Node::getAnchorPointInPoints() const {
    return Vec2(_anchorPoint.x * _contentSize.width, _anchorPoint.y * _contentSize.height);
}

void Node::setContentSize(const Size& size) { _contentSize = size; }

void Node::setScale(float scale) {
    setScaleX(scale);
    setScaleY(scale);
}

void Node::setScale(float scaleX, float scaleY) {
    setScaleX(scaleX);
    setScaleY(scaleY);
}

void Node::setScaleX(float scaleX) { _scaleX = scaleX; }

void Node::setScaleY(float scaleY) { _scaleY = scaleY; }

void Node::setRotation(float degrees) { _rotation = degrees; }

void Node::setOpacity(std::uint8_t opacity) {
    _opacity = opacity;
    std::uint8_t parentOpacity = 255;
    // Uses the parent's displayed value, which already includes the ancestors that cascade into
    // it.
    if (_parent && _parent->_cascadeOpacity) parentOpacity = _parent->_displayedOpacity;
    updateDisplayedOpacity(parentOpacity);
}

void Node::updateDisplayedOpacity(std::uint8_t parentOpacity) {
    // The product is computed as int, so 255 * 255 does not overflow, and the division rounds
    // down: 128 under a parent of 128 gives 16384 / 255 = 64.
    _displayedOpacity = static_cast<std::uint8_t>(_opacity * parentOpacity / 255);
    std::uint8_t passOn = _cascadeOpacity ? _displayedOpacity : 255;
    for (Node* child : _children) child->updateDisplayedOpacity(passOn);
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    _cascadeOpacity = enabled;
    // Setting the same opacity again pushes the new rule through the subtree; when cascading is
    // turned off, the children get 255 and return to their own opacity.
    setOpacity(_opacity);
}

void Node::setColor(const Color3B& color) {
    _color = color;
    Color3B parentColor = Color3B::WHITE;
    if (_parent && _parent->_cascadeColor) parentColor = _parent->_displayedColor;
    updateDisplayedColor(parentColor);
}

void Node::updateDisplayedColor(const Color3B& parentColor) {
    // Each channel is scaled separately and rounded down: 200 under a parent channel of 100 gives
    // 20000 / 255 = 78.
    _displayedColor = Color3B(static_cast<std::uint8_t>(_color.r * parentColor.r / 255),
                              static_cast<std::uint8_t>(_color.g * parentColor.g / 255),
                              static_cast<std::uint8_t>(_color.b * parentColor.b / 255));
    Color3B passOn = _cascadeColor ? _displayedColor : Color3B::WHITE;
    for (Node* child : _children) child->updateDisplayedColor(passOn);
}

void Node::setCascadeColorEnabled(bool enabled) {
    _cascadeColor = enabled;
    setColor(_color);
}

// --- spaces -------------------------------------------------------------------------------------------------

AffineTransform Node::getNodeToParentTransform() const {
    float radians = _rotation * kDegreesToRadians;
    float cs = std::cos(radians);
    float sn = std::sin(radians);
    Vec2 ap = _ignoreAnchorPointForPosition ? Vec2() : getAnchorPointInPoints();
    AffineTransform t;
    t.a = cs * _scaleX;
    // The minus sign makes positive angles clockwise with y pointing up: at 90 degrees and scale
    // 1, the point (1, 0) turns to (0, -1).
    t.b = -sn * _scaleX;
    t.c = sn * _scaleY;
    t.d = cs * _scaleY;
    // The offset is chosen so that the anchor lands on the position. For size 100 x 50, anchor
    // (0.5, 0.5), scale 2, no rotation and position (200, 100), tx is 200 - 2 * 50 = 100 and ty is
    // 100 - 2 * 25 = 50.
    t.tx = _position.x - (t.a * ap.x + t.c * ap.y);
    t.ty = _position.y - (t.b * ap.x + t.d * ap.y);
    return t;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // Climbs to the root, combining each ancestor's transform with the result so far; world space
    // is therefore the space the topmost node is placed in.
    for (const Node* p = _parent; p; p = p->_parent) t = p->getNodeToParentTransform().concat(t);
    return t;
}

AffineTransform Node::getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const { return getWorldToNodeTransform().apply(worldPoint); }

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const { return getNodeToWorldTransform().apply(nodePoint); }

Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    // The anchor is subtracted even when the node ignores it for positioning, so on a layer these
    // results are measured from its centre by default.
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

Vec2 Node::convertTouchToNodeSpace(const Touch* touch) const { return convertToNodeSpace(touch->getLocation()); }

Rect Node::getBoundingBox() const {
    return getNodeToParentTransform().apply(Rect(0, 0, _contentSize.width, _contentSize.height));
}

bool Node::hitTest(const Vec2& worldPoint) const {
    // A scale of 0 on the node or an ancestor leaves no inverse to map the point back with, so
    // such a node is never hit.
    if (!getNodeToWorldTransform().isInvertible()) return false;
    Vec2 p = convertToNodeSpace(worldPoint);
    return Rect(0, 0, _contentSize.width, _contentSize.height).containsPoint(p);
}

bool Node::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->_parent) {
        if (!n->_visible) return false;
    }
    return true;
}

void Node::collectDrawOrder(std::vector<Node*>* out) {
    std::size_t i = 0;
    // Relies on the sorted list: children with z-orders -1, 0 and 2 give -1, this node, 0, 2. The
    // second loop goes on from the same index, so no child is visited twice.
    for (; i < _children.size() && _children[i]->_localZOrder < 0; ++i) _children[i]->collectDrawOrder(out);
    out->push_back(this);
    for (; i < _children.size(); ++i) _children[i]->collectDrawOrder(out);
}

// --- timers -------------------------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    // The last argument starts the timer paused when the node is not running; resume in onEnter
    // sets it going.
    scheduler()->scheduleUpdate(this, [this](float dt) { update(dt); }, !_running);
}

void Node::unscheduleUpdate() { scheduler()->unscheduleUpdate(this); }

void Node::schedule(ScheduleCallback callback, const std::string& key) { schedule(std::move(callback), 0.0f, key); }

void Node::schedule(ScheduleCallback callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0.0f, key);
}

void Node::schedule(ScheduleCallback callback, float interval, unsigned int repeat, float delay,
                    const std::string& key) {
    scheduler()->schedule(std::move(callback), this, interval, repeat, delay, !_running, key);
}

void Node::scheduleOnce(ScheduleCallback callback, float delay, const std::string& key) {
    // Interval and repeat count are both 0, so the whole wait is carried by the delay.
    schedule(std::move(callback), 0.0f, 0, delay, key);
}

void Node::unschedule(const std::string& key) { scheduler()->unschedule(key, this); }

bool Node::isScheduled(const std::string& key) const { return scheduler()->isScheduled(key, this); }

void Node::unscheduleAllCallbacks() { scheduler()->unscheduleAllForTarget(this); }

void Node::pause() {
    // Affects this node alone. Children are paused by their own onExit, so calling this directly
    // leaves the subtree below active.
    scheduler()->pauseTarget(this);
    actionManager()->pauseTarget(this);
    eventDispatcher()->pauseEventListenersForTarget(this);
}

void Node::resume() {
    scheduler()->resumeTarget(this);
    actionManager()->resumeTarget(this);
    eventDispatcher()->resumeEventListenersForTarget(this);
}

// --- actions ------------------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) return nullptr;
    // An action given to a node outside the running scene is added paused and starts when onEnter
    // resumes the node.
    actionManager()->addAction(action, this, !_running);
    return action;
}

void Node::stopAllActions() { actionManager()->removeAllActionsFromTarget(this); }

// The action is identified by its pointer alone; the tag versions below also pass this node and so
// are limited to it.
void Node::stopAction(Action* action) { actionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) { actionManager()->removeActionByTag(tag, this); }

void Node::stopAllActionsByTag(int tag) { actionManager()->removeAllActionsByTag(tag, this); }

Action* Node::getActionByTag(int tag) const { return actionManager()->getActionByTag(tag, this); }

std::size_t Node::getNumberOfRunningActions() const { return actionManager()->getNumberOfRunningActionsInTarget(this); }

std::size_t Node::getNumberOfRunningActionsByTag(int tag) const {
    return actionManager()->getNumberOfRunningActionsInTargetByTag(this, tag);
}

}  // namespace engine

/*
 * Keeps one Element per target, found by list order or through a map, and steps its actions once
 * per pass. The manager holds one reference on each running action and one on each target that has
 * an element. Stopping an action only empties its slot, so indexes stay valid while update walks
 * the lists; sweep later drops empty slots and elements and releases their targets. Outside a pass
 * the sweep follows a removal at once, during a pass it waits for the end of update.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/2d/Node.h"
#include "engine/actions/Action.h"
#include "engine/base/Director.h"

namespace engine {

ActionManager::~ActionManager() { removeAllActions(); }

ActionManager::Element* ActionManager::find(const Node* target) const {
    auto it = _byTarget.find(target);
    return it == _byTarget.end() ? nullptr : it->second;
}

// The `paused` argument counts only when this call creates the element; a target that already has
// actions keeps its current state.
void ActionManager::addAction(Action* action, Node* target, bool paused) {
    ENGINE_ASSERT_ENGINE_THREAD();
    if (!action || !target || action->getTarget()) return;
    Element* element = find(target);
    if (!element) {
        element = new Element{target, {}, 0, paused};
        target->retain();
        _elements.push_back(element);
        _byTarget[target] = element;
    }
    Director* director = Director::getInstance();
    Director::Phase phase = director->getPhase();
    bool startedInPass = phase == Director::Phase::Clock || phase == Director::Phase::Input ||
                         phase == Director::Phase::Timers || phase == Director::Phase::Actions;
    action->retain();
    // Stamps the slot with the current pass so that update can give it a zero first step. Started
    // by a timer in pass 100, it steps by 0 in pass 100 and by the full dt in pass 101. The slot
    // is filled before startWithTarget, so the action is already counted and findable if its start
    // calls back here.
    element->slots.push_back(Slot{action, startedInPass ? director->getTotalFrames() : kNoPass});
    ++element->live;
    action->startWithTarget(target);
}

// The slot is emptied and the count lowered before stop() runs, so a call back into the manager
// from there finds the action already gone. The release comes last because it may destroy the
// action.
void ActionManager::stopSlot(Element* element, std::size_t index) {
    Action* action = element->slots[index].action;
    if (!action) return;
    element->slots[index].action = nullptr;
    --element->live;
    _dirty = true;
    action->stop();
    action->release();
}

void ActionManager::removeAllActions() {
    // Works on a copy because a removal outside a pass sweeps, which erases from _elements.
    std::vector<Element*> elements = _elements;
    for (Element* element : elements) removeAllActionsFromTarget(element->target);
}

template <typename Match>
void ActionManager::stopMatching(Node* target, bool all, Match match) {
    Element* element = find(target);
    if (!element) return;
    // The size is read anew each round, so an action added by a stop() during the loop is examined
    // too.
    for (std::size_t i = 0; i < element->slots.size(); ++i) {
        Action* a = element->slots[i].action;
        if (a && match(a)) {
            stopSlot(element, i);
            if (!all) break;
        }
    }
    if (!_updating) sweep();
}

// Outside a pass the manager's reference on the target is dropped before this returns; a caller
// without its own reference must not use the target afterwards.
void ActionManager::removeAllActionsFromTarget(Node* target) {
    stopMatching(target, true, [](Action*) { return true; });
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    stopMatching(action->getOriginalTarget(), false, [action](Action* a) { return a == action; });
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    stopMatching(target, false, [tag](Action* a) { return a->getTag() == tag; });
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (tag == Action::INVALID_TAG) return;
    stopMatching(target, true, [tag](Action* a) { return a->getTag() == tag; });
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    Element* element = find(target);
    if (!element || tag == Action::INVALID_TAG) return nullptr;
    for (const Slot& slot : element->slots) {
        if (slot.action && slot.action->getTag() == tag) return slot.action;
    }
    return nullptr;
}

std::size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Element* element = find(target);
    return element ? element->live : 0;
}

std::size_t ActionManager::getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const {
    Element* element = find(target);
    if (!element) return 0;
    return static_cast<std::size_t>(std::count_if(element->slots.begin(), element->slots.end(), [tag](const Slot& s) {
        return s.action && s.action->getTag() == tag;
    }));
}

std::size_t ActionManager::getNumberOfRunningActions() const {
    std::size_t total = 0;
    for (Element* element : _elements) total += element->live;
    return total;
}

// Without an element there is nowhere to keep the state, so pausing a target that has no actions
// has no effect on ones added later.
void ActionManager::pauseTarget(Node* target) {
    if (Element* element = find(target)) element->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Element* element = find(target)) element->paused = false;
}

bool ActionManager::isTargetPaused(const Node* target) const {
    Element* element = find(target);
    return element && element->paused;
}

void ActionManager::update(float dt) {
    const std::uint64_t pass = Director::getInstance()->getTotalFrames();
    _updating = true;
    const std::size_t count = _elements.size();  // targets that get actions during the step wait for the next pass
    for (std::size_t i = 0; i < count; ++i) {
        Element* element = _elements[i];
        const std::size_t slots = element->slots.size();
        // The slot count is fixed up front, so actions added by a step wait for the next pass.
        // `paused` is checked before each action: a step that pauses its own target holds back the
        // rest at once.
        for (std::size_t j = 0; j < slots && !element->paused; ++j) {
            Action* action = element->slots[j].action;
            if (!action) continue;
            float stepDt = element->slots[j].startPass == pass ? 0.0f : dt;
            element->slots[j].startPass = kNoPass;
            action->retain();  // the step may stop it
            action->step(stepDt);
            // If the step stopped the action, its slot is already null and must not be finished a
            // second time. Slots are addressed by index because an added action may reallocate the
            // vector.
            if (element->slots[j].action == action && action->isDone()) stopSlot(element, j);
            action->release();
        }
    }
    // Cleared before the sweep, so removals triggered by releasing targets sweep for themselves.
    _updating = false;
    sweep();
}

void ActionManager::sweep() {
    if (!_dirty) return;
    _dirty = false;
    std::vector<Node*> released;
    for (Element* element : _elements) {
        auto& slots = element->slots;
        slots.erase(std::remove_if(slots.begin(), slots.end(), [](const Slot& s) { return !s.action; }), slots.end());
    }
    // The predicate has side effects, which works because remove_if applies it exactly once to
    // each element. The survivors keep their order.
    auto end = std::remove_if(_elements.begin(), _elements.end(), [&](Element* element) {
        if (!element->slots.empty()) return false;
        _byTarget.erase(element->target);
        released.push_back(element->target);
        delete element;
        return true;
    });
    _elements.erase(end, _elements.end());
    // Last: a target released here may be destroyed and call back into the manager.
    for (Node* target : released) target->release();
}

}  // namespace engine

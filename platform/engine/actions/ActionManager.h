#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace engine {

class Action;
class Node;

// Steps every running action once per pass. A target with actions is retained until its last action ends or
// is stopped. Actions may stop themselves, other actions or their target's whole set from inside a step;
// what starts during a pass before the action step counts its time from that moment (its first step adds 0).
// Engine thread only.
class ActionManager {
public:
    ActionManager() = default;
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    // Starts `action` on `target` (retained while it runs); an action that already runs is left alone.
    void addAction(Action* action, Node* target, bool paused);

    void removeAllActions();
    void removeAllActionsFromTarget(Node* target);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);

    Action* getActionByTag(int tag, const Node* target) const;
    std::size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    std::size_t getNumberOfRunningActionsInTargetByTag(const Node* target, int tag) const;
    std::size_t getNumberOfRunningActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);
    bool isTargetPaused(const Node* target) const;

    void update(float dt);

private:
    struct Slot {
        Action* action;
        std::uint64_t startPass;  // the pass it started in, or kNoPass when it started between passes
    };
    struct Element {
        Node* target;
        std::vector<Slot> slots;  // a stopped action leaves a null slot until the next sweep
        std::size_t live = 0;
        bool paused = false;
    };
    static constexpr std::uint64_t kNoPass = UINT64_MAX;

    Element* find(const Node* target) const;
    void stopSlot(Element* element, std::size_t index);
    // Stops the target's actions that match: the first one only, or all; then sweeps outside a pass.
    template <typename Match>
    void stopMatching(Node* target, bool all, Match match);
    void sweep();

    std::vector<Element*> _elements;  // in the order targets got their first action
    std::unordered_map<const Node*, Element*> _byTarget;
    bool _updating = false;
    bool _dirty = false;
};

}  // namespace engine

#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Scheduler.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class Touch;

// `static T* create()` for a class with a protected default constructor and a virtual `bool init()`: the new
// object is initialised and autoreleased, or deleted when `init` fails.
#define ENGINE_CREATE_FUNC(Type)          \
    static Type* create() {               \
        Type* object = new Type();        \
        if (object->init()) {             \
            object->autorelease();        \
            return object;                \
        }                                 \
        delete object;                    \
        return nullptr;                   \
    }

// A node of the scene tree. It draws nothing; it keeps the geometry, order and state that an engine's node
// keeps, runs the enter and exit hooks, and owns its timers and actions while it is running.
//
// Children are retained and always kept in drawing order: ascending local z-order, equal values in the order
// they were given (adding, or changing the z-order, puts a child last among its equals). The last child is
// drawn on top. A node that is not running (not in the running scene) has its timers, actions and event
// listeners paused.
class Node : public Ref {
public:
    static constexpr int INVALID_TAG = -1;

    ENGINE_CREATE_FUNC(Node)
    virtual bool init() { return true; }

    // --- tree -----------------------------------------------------------------------------------------------
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int localZOrder);
    virtual void addChild(Node* child, int localZOrder, int tag);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);

    Node* getParent() const { return _parent; }
    // Virtual, like the two lookups below, so that a container whose children live in an inner node (a scroll
    // view's inner container) answers for them.
    virtual const std::vector<Node*>& getChildren() const { return _children; }
    std::size_t getChildrenCount() const { return getChildren().size(); }
    // Direct children only; the first in drawing order that matches.
    virtual Node* getChildByTag(int tag) const;
    virtual Node* getChildByName(const std::string& name) const;
    template <typename T>
    T getChildByName(const std::string& name) const {
        return dynamic_cast<T>(getChildByName(name));
    }
    // Depth first through the whole subtree (this node excluded), parents before their children.
    Node* findChildByName(const std::string& name) const;
    // Direct steps: "Image_2/Button_3".
    Node* getChildByPath(const std::string& path) const;

    // With cleanup (timers and actions of the subtree stop).
    virtual void removeFromParent();
    virtual void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren();
    virtual void removeAllChildrenWithCleanup(bool cleanup);

    bool isRunning() const { return _running; }

    // --- hooks ----------------------------------------------------------------------------------------------
    // Subclasses that override these call the base version.
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    // Stops actions and timers, here and below.
    virtual void cleanup();
    // Per-pass update after `scheduleUpdate`.
    virtual void update(float dt);
    // Called at the end of onEnter / start of onExit, for code that does not subclass.
    void setOnEnterCallback(std::function<void()> callback) { _onEnterCallback = std::move(callback); }
    void setOnExitCallback(std::function<void()> callback) { _onExitCallback = std::move(callback); }

    // --- identity -------------------------------------------------------------------------------------------
    const std::string& getName() const { return _name; }
    virtual void setName(const std::string& name) { _name = name; }
    int getTag() const { return _tag; }
    virtual void setTag(int tag) { _tag = tag; }
    void setUserData(void* data) { _userData = data; }
    void* getUserData() const { return _userData; }
    // Retained while set.
    void setUserObject(Ref* object);
    Ref* getUserObject() const { return _userObject; }
    // A short kind name for dumps ("Node", "Scene", ...).
    virtual std::string getDescription() const { return "Node"; }

    // --- order ----------------------------------------------------------------------------------------------
    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return _localZOrder; }
    std::uint64_t getOrderOfArrival() const { return _orderOfArrival; }

    // --- geometry -------------------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return _position; }
    void setPositionX(float x) { setPosition(Vec2(x, _position.y)); }
    void setPositionY(float y) { setPosition(Vec2(_position.x, y)); }
    float getPositionX() const { return _position.x; }
    float getPositionY() const { return _position.y; }

    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return _anchorPoint; }
    Vec2 getAnchorPointInPoints() const;
    // Scenes and layers place their lower-left corner at the position, whatever the anchor.
    void setIgnoreAnchorPointForPosition(bool ignore) { _ignoreAnchorPointForPosition = ignore; }
    bool isIgnoreAnchorPointForPosition() const { return _ignoreAnchorPointForPosition; }

    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return _contentSize; }

    virtual void setScale(float scale);
    void setScale(float scaleX, float scaleY);
    virtual void setScaleX(float scaleX);
    virtual void setScaleY(float scaleY);
    // scaleX (equal to scaleY unless they were set apart).
    float getScale() const { return _scaleX; }
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }

    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return _rotation; }

    virtual void setVisible(bool visible) { _visible = visible; }
    bool isVisible() const { return _visible; }

    // --- opacity and colour ---------------------------------------------------------------------------------
    // The displayed value is the node's own, times its parent's displayed value when the parent cascades.
    virtual void setOpacity(std::uint8_t opacity);
    std::uint8_t getOpacity() const { return _opacity; }
    std::uint8_t getDisplayedOpacity() const { return _displayedOpacity; }
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return _cascadeOpacity; }
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return _color; }
    const Color3B& getDisplayedColor() const { return _displayedColor; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return _cascadeColor; }

    // --- spaces ---------------------------------------------------------------------------------------------
    AffineTransform getNodeToParentTransform() const;
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const;
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Relative to the anchor point instead of the lower-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    Vec2 convertTouchToNodeSpace(const Touch* touch) const;
    // The node's rectangle in its parent's space.
    Rect getBoundingBox() const;
    // Whether a point in world space falls on the node; widgets refine this.
    virtual bool hitTest(const Vec2& worldPoint) const;
    // Visible itself and through every ancestor.
    bool isVisibleInTree() const;

    // --- timers ---------------------------------------------------------------------------------------------
    void scheduleUpdate();
    void unscheduleUpdate();
    void schedule(ScheduleCallback callback, const std::string& key);
    void schedule(ScheduleCallback callback, float interval, const std::string& key);
    void schedule(ScheduleCallback callback, float interval, unsigned int repeat, float delay,
                  const std::string& key);
    void scheduleOnce(ScheduleCallback callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();
    // Pauses or resumes this node's timers, actions and listeners (done by onExit / onEnter).
    void pause();
    void resume();

    // --- actions --------------------------------------------------------------------------------------------
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    std::size_t getNumberOfRunningActions() const;
    std::size_t getNumberOfRunningActionsByTag(int tag) const;

protected:
    Node();
    ~Node() override;

    // The subtree in drawing order (children below 0, the node, the rest), for dispatch and dumps.
    friend class EventDispatcher;
    void collectDrawOrder(std::vector<Node*>* out);

    void updateDisplayedOpacity(std::uint8_t parentOpacity);
    void updateDisplayedColor(const Color3B& parentColor);

private:
    void insertChild(Node* child);
    void detachChild(Node* child, bool cleanup);

    Node* _parent = nullptr;
    std::vector<Node*> _children;
    bool _running = false;

    std::string _name;
    int _tag = INVALID_TAG;
    void* _userData = nullptr;
    Ref* _userObject = nullptr;

    int _localZOrder = 0;
    std::uint64_t _orderOfArrival = 0;

    Vec2 _position;
    Vec2 _anchorPoint;
    bool _ignoreAnchorPointForPosition = false;
    Size _contentSize;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    float _rotation = 0.0f;
    bool _visible = true;

    std::uint8_t _opacity = 255;
    std::uint8_t _displayedOpacity = 255;
    bool _cascadeOpacity = false;
    Color3B _color;
    Color3B _displayedColor;
    bool _cascadeColor = false;

    std::function<void()> _onEnterCallback;
    std::function<void()> _onExitCallback;
};

}  // namespace engine

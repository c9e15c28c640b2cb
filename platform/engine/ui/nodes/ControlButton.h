#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/2d/Node.h"

namespace engine {

class EventListenerTouchOneByOne;
class Label;
class Scale9Sprite;
class Touch;

// A button made of a title label on a stretched background, with a background and a title colour per state.
// Its size is the title's plus the margins on each side (or the background's when that is larger). It
// takes (and swallows) a touch that goes down on it: TOUCH_DOWN, then TOUCH_UP_INSIDE or TOUCH_UP_OUTSIDE
// by where the finger is lifted, or TOUCH_CANCEL.
class ControlButton : public Node {
public:
    enum class State { NORMAL, HIGHLIGHTED, DISABLED, SELECTED };
    enum class EventType { TOUCH_DOWN, TOUCH_UP_INSIDE, TOUCH_UP_OUTSIDE, TOUCH_CANCEL };
    using Callback = std::function<void(Ref* sender, EventType event)>;

    // Null without a title or a background.
    static ControlButton* create(Label* title, Scale9Sprite* background);
    std::string getDescription() const override { return "ControlButton"; }

    Label* getTitleLabel() const { return _title; }
    void setBackgroundSpriteForState(Scale9Sprite* sprite, State state);
    Scale9Sprite* getBackgroundSpriteForState(State state) const;
    void setTitleColorForState(const Color3B& color, State state) { _titleColors[state] = color; }
    Color3B getTitleColorForState(State state) const;
    void setMargins(int width, int height);
    void addTargetWithActionForControlEvents(Callback callback, EventType event);

    void setEnabled(bool enabled);
    bool isEnabled() const { return _enabled; }
    bool isHighlighted() const { return _highlighted; }
    State getState() const;

protected:
    ControlButton() = default;
    ~ControlButton() override;

private:
    void layOut();
    void showState();
    void send(EventType event);

    Label* _title = nullptr;  // a child
    std::map<State, Scale9Sprite*> _backgrounds;  // children; the current one is visible
    std::map<State, Color3B> _titleColors;
    std::vector<std::pair<EventType, Callback>> _targets;
    EventListenerTouchOneByOne* _listener = nullptr;
    int _marginWidth = 0;
    int _marginHeight = 0;
    bool _enabled = true;
    bool _highlighted = false;
};

}  // namespace engine

#pragma once

#include "engine/2d/Layer.h"

namespace engine {
class Event;
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

// The translucent full-window layer under the app's modal windows: it claims and swallows every touch, so
// nothing beneath it reacts. Subclasses take the touches by overriding the handlers; one whose
// onTouchBegan returns false lets them through.
class SwallowTouchLayerColor : public engine::LayerColor {
public:
    ENGINE_CREATE_FUNC(SwallowTouchLayerColor)
    bool init() override;

    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    std::string getDescription() const override { return "SwallowTouchLayerColor"; }

protected:
    SwallowTouchLayerColor() = default;

    // The tail of a window's createUI: initialises the new window, autoreleases it and adds it to the running
    // scene. False, with the window deleted and nothing placed, when it is null or does not initialise.
    static bool PlaceOnRunningScene(SwallowTouchLayerColor* window);
};

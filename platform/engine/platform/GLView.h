#pragma once

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

enum class ResolutionPolicy {
    // The whole design area is shown, scaled by the smaller factor (bars where the shapes differ).
    SHOW_ALL,
    // Each axis scaled on its own.
    EXACT_FIT,
    // The frame is filled, scaled by the larger factor; the visible area is a centred part of the design.
    NO_BORDER,
};

// The window the engine would draw into: its frame in pixels and the design resolution the app lays out in.
// Nothing is drawn.
class GLView : public Ref {
public:
    // Frame 1920 x 1080 (a landscape phone) until the host sets it.
    static GLView* create(const std::string& name);
    static GLView* createWithFrameSize(const std::string& name, const Size& frameSize);

    const std::string& getViewName() const { return _name; }

    const Size& getFrameSize() const { return _frameSize; }
    // Re-applies the design resolution to the new frame.
    void setFrameSize(float width, float height);

    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    const Size& getDesignResolutionSize() const { return _designSize; }
    ResolutionPolicy getResolutionPolicy() const { return _policy; }

    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    float getScaleX() const { return _scaleX; }
    float getScaleY() const { return _scaleY; }
    // Where the design area lands in the frame, in pixels.
    Rect getViewPortRect() const { return _viewPort; }

    // A point of the frame (pixels, origin at the top left) in engine coordinates.
    Vec2 frameToEngine(const Vec2& framePoint) const;

private:
    GLView(const std::string& name, const Size& frameSize);
    void updateDesignResolution();

    std::string _name;
    Size _frameSize;
    Size _designSize;
    ResolutionPolicy _policy = ResolutionPolicy::SHOW_ALL;
    float _scaleX = 1.0f;
    float _scaleY = 1.0f;
    Rect _viewPort;
};

}  // namespace engine

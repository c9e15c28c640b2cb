/*
 * Maps between a frame in pixels and the design area the app lays out in. Construction and each
 * accepted change of frame, design size or policy go through one recalculation of the scales and
 * the viewport; the visible area and point conversion are worked out from those stored results on
 * demand.
 */
#include "engine/platform/GLView.h"

#include <algorithm>

namespace engine {

GLView* GLView::create(const std::string& name) { return createWithFrameSize(name, Size(1920, 1080)); }

GLView* GLView::createWithFrameSize(const std::string& name, const Size& frameSize) {
    return autoreleased(new GLView(name, frameSize));
}

GLView::GLView(const std::string& name, const Size& frameSize)
    : _name(name), _frameSize(frameSize), _designSize(frameSize) {
    updateDesignResolution();
}

void GLView::setFrameSize(float width, float height) {
    _frameSize = Size(width, height);
    updateDesignResolution();
}

void GLView::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // A size that is not positive leaves both the old design size and the old policy in force.
    if (width <= 0.0f || height <= 0.0f) return;
    _designSize = Size(width, height);
    _policy = policy;
    updateDesignResolution();
}

void GLView::updateDesignResolution() {
    if (_designSize.width <= 0.0f || _designSize.height <= 0.0f) return;
    float sx = _frameSize.width / _designSize.width;
    float sy = _frameSize.height / _designSize.height;
    // With a 1920 x 1080 frame and a 960 x 640 design the factors are 2 and 1.6875. SHOW_ALL takes
    // 1.6875 and its viewport starts at x 150; NO_BORDER takes 2 and its viewport starts at y
    // -100.
    switch (_policy) {
        case ResolutionPolicy::SHOW_ALL: sx = sy = std::min(sx, sy); break;
        case ResolutionPolicy::NO_BORDER: sx = sy = std::max(sx, sy); break;
        case ResolutionPolicy::EXACT_FIT: break;
    }
    _scaleX = sx;
    _scaleY = sy;
    float w = _designSize.width * sx;
    float h = _designSize.height * sy;
    _viewPort = Rect((_frameSize.width - w) / 2, (_frameSize.height - h) / 2, w, h);
}

Size GLView::getVisibleSize() const {
    if (_policy != ResolutionPolicy::NO_BORDER || _scaleX <= 0.0f) return _designSize;
    return Size(_frameSize.width / _scaleX, _frameSize.height / _scaleY);
}

Vec2 GLView::getVisibleOrigin() const {
    if (_policy != ResolutionPolicy::NO_BORDER) return Vec2();
    Size visible = getVisibleSize();
    // A 960 x 640 design of which 960 x 540 is visible starts at (0, 50).
    return Vec2((_designSize.width - visible.width) / 2, (_designSize.height - visible.height) / 2);
}

Vec2 GLView::frameToEngine(const Vec2& p) const {
    if (_scaleX <= 0.0f || _scaleY <= 0.0f) return Vec2();
    float x = (p.x - _viewPort.origin.x) / _scaleX;
    // Frame y grows downwards and engine y upwards, so the scaled offset is taken from the design
    // height.
    float y = _designSize.height - (p.y - _viewPort.origin.y) / _scaleY;
    return Vec2(x, y);
}

}  // namespace engine

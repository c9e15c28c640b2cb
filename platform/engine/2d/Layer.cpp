/*
 * Sets up window-sized layers and layers that carry one colour, using only state held by Node. The
 * three-argument initWithColor is where the coloured layer's creation paths end: it splits a
 * Color4B into node colour and opacity, and getColor4B joins them again.
 */
#include "engine/2d/Layer.h"

#include "engine/base/Director.h"

namespace engine {

Layer::Layer() {
    // With this flag the anchor is left out of the node's transform, so scaling and rotation also
    // turn about the lower-left corner.
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
}

bool Layer::init() {
    setContentSize(Director::getInstance()->getWinSize());
    return true;
}

LayerColor::LayerColor() = default;

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    if (!layer->initWithColor(color, width, height)) {
        delete layer;
        return nullptr;
    }
    return autoreleased(layer);
}

bool LayerColor::init() { return initWithColor(Color4B(0, 0, 0, 0)); }

bool LayerColor::initWithColor(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(color, win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    setColor(Color3B(color.r, color.g, color.b));
    setOpacity(color.a);
    setContentSize(Size(width, height));
    return true;
}

Color4B LayerColor::getColor4B() const {
    const Color3B& c = getColor();
    return Color4B(c.r, c.g, c.b, getOpacity());
}

}  // namespace engine

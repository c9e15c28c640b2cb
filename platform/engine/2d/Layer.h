#pragma once

#include "engine/2d/Node.h"

namespace engine {

// A window-sized node placed by its lower-left corner; the usual parent of a screen's content.
class Layer : public Node {
public:
    ENGINE_CREATE_FUNC(Layer)
    bool init() override;
    std::string getDescription() const override { return "Layer"; }

protected:
    Layer();
};

// A layer filled with one colour (its alpha is the node's opacity).
class LayerColor : public Layer {
public:
    ENGINE_CREATE_FUNC(LayerColor)
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    bool init() override;
    // May be called again on a live layer to change its colour and size.
    virtual bool initWithColor(const Color4B& color);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    std::string getDescription() const override { return "LayerColor"; }

    void changeWidthAndHeight(float width, float height) { setContentSize(Size(width, height)); }
    Color4B getColor4B() const;

protected:
    LayerColor();
};

}  // namespace engine

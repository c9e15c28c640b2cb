#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "engine/ui/image/TextureFile.h"

namespace engine {

// A picture stretched to any size with its corners kept (the cap insets mark the stretched middle). Its
// size is the preferred size, or the picture's until one is set.
class Scale9Sprite : public Node {
public:
    ENGINE_CREATE_FUNC(Scale9Sprite)
    // Null when the picture cannot be loaded.
    static Scale9Sprite* create(const std::string& file);
    static Scale9Sprite* create(const std::string& file, const Rect& rect, const Rect& capInsets);
    bool init() override;

    std::string getDescription() const override { return "Scale9Sprite"; }

    const std::string& getTextureFile() const { return _texture.name; }
    const Size& getOriginalSize() const { return _texture.size; }
    const Rect& getTextureRect() const { return _rect; }
    void setPreferredSize(const Size& size) { setContentSize(size); }
    const Size& getPreferredSize() const { return getContentSize(); }
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }
    void setInsetLeft(float v) { _insetLeft = v; }
    void setInsetRight(float v) { _insetRight = v; }
    void setInsetTop(float v) { _insetTop = v; }
    void setInsetBottom(float v) { _insetBottom = v; }
    float getInsetLeft() const { return _insetLeft; }
    float getInsetRight() const { return _insetRight; }
    float getInsetTop() const { return _insetTop; }
    float getInsetBottom() const { return _insetBottom; }

protected:
    Scale9Sprite() = default;

private:
    TextureFile _texture;
    Rect _rect;
    Rect _capInsets;
    float _insetLeft = 0, _insetRight = 0, _insetTop = 0, _insetBottom = 0;
};

}  // namespace engine

/*
 * Builds picture nodes whose content size follows the shown rectangle: loading a picture selects
 * all of it, and the create() with a rect then narrows that.
 */
#include "engine/ui/nodes/Sprite.h"

namespace engine {

Sprite* Sprite::create(const std::string& file) {
    auto* sprite = new Sprite();
    if (sprite->init() && sprite->initWithFile(file)) {
        sprite->autorelease();
        return sprite;
    }
    // Not yet autoreleased here, so deleting directly is the only release.
    delete sprite;
    return nullptr;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    Sprite* sprite = create(file);
    if (sprite) sprite->setTextureRect(rect);
    return sprite;
}

bool Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

bool Sprite::initWithFile(const std::string& file) { return setTexture(file); }

bool Sprite::setTexture(const std::string& file) {
    TextureFile texture = TextureFile::load(file);
    if (!texture.isLoaded()) return false;
    // Assigned only after the load check, so a failed load keeps the old picture and rectangle.
    _texture = texture;
    setTextureRect(Rect(0, 0, texture.size.width, texture.size.height));
    return true;
}

void Sprite::setTextureRect(const Rect& rect) {
    _rect = rect;
    setContentSize(rect.size);
}

}  // namespace engine

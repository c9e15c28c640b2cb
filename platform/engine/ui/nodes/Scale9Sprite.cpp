/*
 * Creates a stretchable picture node from a whole file or from a part of it.
 */
#include "engine/ui/nodes/Scale9Sprite.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create(const std::string& file) {
    TextureFile texture = TextureFile::load(file);
    if (!texture.isLoaded()) return nullptr;
    // The texture was loaded here to learn its size, so that the rectangle covers the whole
    // picture.
    return create(file, Rect(0, 0, texture.size.width, texture.size.height), Rect());
}

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& rect, const Rect& capInsets) {
    TextureFile texture = TextureFile::load(file);
    if (!texture.isLoaded()) return nullptr;
    Scale9Sprite* sprite = create();
    if (!sprite) return nullptr;
    sprite->_texture = texture;
    sprite->_rect = rect;
    sprite->_capInsets = capInsets;
    // Starts at the size of the chosen rectangle; setPreferredSize later overwrites this same
    // content size.
    sprite->setContentSize(rect.size);
    return sprite;
}

bool Scale9Sprite::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    return true;
}

}  // namespace engine

/*
 * Loads a button's pictures and picks the one that stands for its present state. Only the normal
 * picture affects the size: loading it calls updateContentSizeFromRenderer(), and
 * getVirtualRendererSize() answers with that picture's size or, without one, the custom size.
 */
#include "engine/ui/widgets/Button.h"

namespace engine {
namespace ui {

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType type) {
    Button* button = create();
    if (button) button->loadTextures(normalImage, selectedImage, disableImage, type);
    return button;
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    // The size follows the normal picture until one is set.
    _ignoreSize = true;
    return true;
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(selected, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& file, TextureResType) {
    _normal = TextureFile::load(file);
    updateContentSizeFromRenderer();
}

void Button::loadTexturePressed(const std::string& file, TextureResType) { _pressed = TextureFile::load(file); }

void Button::loadTextureDisabled(const std::string& file, TextureResType) { _disabled = TextureFile::load(file); }

const std::string& Button::getShownFile() const {
    // Disabled goes before pressed, and a state without a picture name falls through: a disabled,
    // highlighted button with no disabled file shows the pressed one, and the normal one if that
    // is missing too.
    if (!_enabled && !_disabled.name.empty()) return _disabled.name;
    if (_highlighted && !_pressed.name.empty()) return _pressed.name;
    return _normal.name;
}

// Without a picture the set size stands.
Size Button::getVirtualRendererSize() const { return _normal.isLoaded() ? _normal.size : _customSize; }

}  // namespace ui
}  // namespace engine

/*
 * Shows one picture whose size drives the widget's own. Loading a texture replaces the previous
 * one and then refreshes the content size; getVirtualRendererSize reports the picture's size, or
 * the custom size while no picture is loaded.
 */
#include "engine/ui/widgets/ImageView.h"

namespace engine {
namespace ui {

ImageView* ImageView::create(const std::string& file, TextureResType type) {
    ImageView* view = create();
    if (view) view->loadTexture(file, type);
    return view;
}

bool ImageView::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    return true;
}

void ImageView::loadTexture(const std::string& file, TextureResType) {
    _texture = TextureFile::load(file);
    updateContentSizeFromRenderer();
}

void ImageView::setScale9Enabled(bool enabled) {
    _scale9Enabled = enabled;
    // A stretched picture takes the size it is given.
    if (enabled) ignoreContentAdaptWithSize(false);
}

Size ImageView::getVirtualRendererSize() const { return _texture.isLoaded() ? _texture.size : _customSize; }

}  // namespace ui
}  // namespace engine

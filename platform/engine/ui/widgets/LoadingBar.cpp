/*
 * Keeps a fill percentage and a picture whose size drives the widget's, with the custom size
 * standing in while no picture is loaded. setPercent keeps the value within range: 150 is stored
 * as 100 and -5 as 0.
 */
#include "engine/ui/widgets/LoadingBar.h"

namespace engine {
namespace ui {

LoadingBar* LoadingBar::create(const std::string& texture, float percent) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(texture);
    bar->setPercent(percent);
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    return true;
}

void LoadingBar::loadTexture(const std::string& file, TextureResType) {
    _texture = TextureFile::load(file);
    updateContentSizeFromRenderer();
}

void LoadingBar::setPercent(float percent) {
    if (!(percent >= 0.0f)) percent = 0.0f;  // also NaN
    if (percent > 100.0f) percent = 100.0f;
    _percent = percent;
}

Size LoadingBar::getVirtualRendererSize() const { return _texture.isLoaded() ? _texture.size : _customSize; }

}  // namespace ui
}  // namespace engine

/*
 * Turns a finished click into a change of selection and reports it to one listener. The base class
 * handles the touch end first and sets `_releasedAsClick`, which decides whether the box flips at
 * all.
 */
#include "engine/ui/widgets/CheckBox.h"

namespace engine {
namespace ui {

CheckBox* CheckBox::create(const std::string& background, const std::string& cross, TextureResType type) {
    // The short form leaves the selected background and both disabled pictures empty.
    return create(background, "", cross, "", "", type);
}

CheckBox* CheckBox::create(const std::string& background, const std::string& backgroundSelected,
                           const std::string& cross, const std::string& backgroundDisabled,
                           const std::string& crossDisabled, TextureResType type) {
    CheckBox* box = create();
    if (box) box->loadTextures(background, backgroundSelected, cross, backgroundDisabled, crossDisabled, type);
    return box;
}

bool CheckBox::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    _ignoreSize = true;
    return true;
}

void CheckBox::loadTextures(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType) {
    // Only the background is loaded, because its size becomes the box's size; the others are kept
    // as names.
    _background = TextureFile::load(background);
    _backgroundSelected = backgroundSelected;
    _cross = cross;
    _backgroundDisabled = backgroundDisabled;
    _crossDisabled = crossDisabled;
    updateContentSizeFromRenderer();
}

void CheckBox::onTouchEnded(Touch* touch, Event* event) {
    // Handlers run by the base call or the listener may drop the last reference to the box, and
    // its members are still read afterwards.
    RefGuard keep(this);
    Widget::onTouchEnded(touch, event);
    if (!_releasedAsClick) return;
    _selected = !_selected;
    // Called through a copy, so a listener that replaces itself does not destroy the function
    // being run.
    EventCallback callback = _eventCallback;
    if (callback) callback(this, _selected ? EventType::SELECTED : EventType::UNSELECTED);
}

Size CheckBox::getVirtualRendererSize() const { return _background.isLoaded() ? _background.size : _customSize; }

}  // namespace ui
}  // namespace engine

/*
 * Turns a finger's position into a whole-number value and reports it through one listener. A touch
 * is first handled by the base widget, then its world position is mapped to a share of the
 * slider's width, clamped and stored. The listener hears of a value change only when a touch
 * caused it, while presses and releases are reported in any case.
 */
#include "engine/ui/widgets/Slider.h"

#include <cmath>

#include "engine/event/Touch.h"

namespace engine {
namespace ui {

bool Slider::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    _ignoreSize = true;
    return true;
}

void Slider::loadBarTexture(const std::string& file, TextureResType) {
    _bar = TextureFile::load(file);
    updateContentSizeFromRenderer();
}

void Slider::loadSlidBallTextures(const std::string& normal, const std::string&, const std::string&,
                                  TextureResType) {
    _ball = normal;
}

void Slider::loadProgressBarTexture(const std::string& file, TextureResType) { _progressBar = file; }

// Clamps silently: no event is fired here, so code that sets the value does not trigger its own
// listener.
void Slider::setPercent(int percent) {
    if (percent < 0) percent = 0;
    if (percent > _maxPercent) percent = _maxPercent;
    _percent = percent;
}

void Slider::setMaxPercent(int maxPercent) {
    // A maximum below 1 becomes 1, and the stored value is clamped again: 80 with a new maximum of
    // 50 becomes 50.
    _maxPercent = maxPercent > 0 ? maxPercent : 1;
    setPercent(_percent);
}

void Slider::fire(EventType type) {
    // Calls a copy, so a listener that replaces itself through `addEventListener` does not destroy
    // the function being run.
    EventCallback callback = _eventCallback;
    if (callback) callback(this, type);
}

void Slider::followTouch(const Vec2& worldPoint) {
    const float width = getContentSize().width;
    if (width <= 0) return;
    const float x = convertToNodeSpace(worldPoint).x;
    const int before = _percent;
    // With width 200 and maximum 100, x 50 gives 25; x 250 gives 125, which is clamped to 100.
    setPercent(static_cast<int>(std::lround(x / width * _maxPercent)));
    if (_percent != before) fire(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    RefGuard keep(this);
    fire(EventType::ON_SLIDEBALL_DOWN);
    followTouch(touch->getLocation());
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    RefGuard keep(this);
    Widget::onTouchMoved(touch, event);
    followTouch(touch->getLocation());
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    RefGuard keep(this);
    Widget::onTouchEnded(touch, event);
    fire(EventType::ON_SLIDEBALL_UP);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    RefGuard keep(this);
    Widget::onTouchCancelled(touch, event);
    fire(EventType::ON_SLIDEBALL_CANCEL);
}

Size Slider::getVirtualRendererSize() const { return _bar.isLoaded() ? _bar.size : _customSize; }

}  // namespace ui
}  // namespace engine

/*
 * Declares a slider whose state is a whole number kept between zero and a maximum, plus the
 * textures for its look. Touch handlers and setters share that number, and a single listener
 * receives what the touches do to it.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/ui/image/TextureFile.h"
#include "engine/ui/widgets/Widget.h"

namespace engine {
namespace ui {

// A bar with a ball that a finger drags; the percentage (0 to the maximum, 100 by default) follows the
// finger's x across the bar.
class Slider : public Widget {
public:
    // An accepted touch gives ON_SLIDEBALL_DOWN first, then ON_PERCENTAGE_CHANGED for each step to
    // a different value, which can include the press itself, and finally ON_SLIDEBALL_UP or
    // ON_SLIDEBALL_CANCEL.
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    ENGINE_CREATE_FUNC(Slider)
    bool init() override;

    std::string getDescription() const override { return "Slider"; }

    void loadBarTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void setPercent(int percent);
    int getPercent() const { return _percent; }
    void setMaxPercent(int maxPercent);
    int getMaxPercent() const { return _maxPercent; }
    // Holds one listener: a new one replaces the last, and an empty one turns the events off.
    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

protected:
    Slider() = default;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    Size getVirtualRendererSize() const override;

private:
    void followTouch(const Vec2& worldPoint);
    void fire(EventType type);

    TextureFile _bar;
    std::string _ball, _progressBar;
    // Stays within 0 and `_maxPercent`, since both setters clamp it.
    int _percent = 0;
    // At least 1.
    int _maxPercent = 100;
    EventCallback _eventCallback;
};

}  // namespace ui
}  // namespace engine

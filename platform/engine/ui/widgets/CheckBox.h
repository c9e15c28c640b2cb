#pragma once

#include <functional>
#include <string>

#include "engine/ui/image/TextureFile.h"
#include "engine/ui/widgets/Widget.h"

namespace engine {
namespace ui {

// A box that a tap turns on and off. The tap is told first as a touch end and a click, then the selection
// flips and the event listener hears SELECTED or UNSELECTED. `setSelected` tells nobody.
class CheckBox : public Widget {
public:
    enum class EventType { SELECTED, UNSELECTED };
    using EventCallback = std::function<void(Ref* sender, EventType type)>;

    ENGINE_CREATE_FUNC(CheckBox)
    static CheckBox* create(const std::string& background, const std::string& cross,
                            TextureResType type = TextureResType::LOCAL);
    static CheckBox* create(const std::string& background, const std::string& backgroundSelected,
                            const std::string& cross, const std::string& backgroundDisabled,
                            const std::string& crossDisabled, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    std::string getDescription() const override { return "CheckBox"; }

    void loadTextures(const std::string& background, const std::string& backgroundSelected, const std::string& cross,
                      const std::string& backgroundDisabled, const std::string& crossDisabled,
                      TextureResType type = TextureResType::LOCAL);
    const std::string& getBackgroundFile() const { return _background.name; }

    void setSelected(bool selected) { _selected = selected; }
    bool isSelected() const { return _selected; }
    void addEventListener(EventCallback callback) { _eventCallback = std::move(callback); }

protected:
    CheckBox() = default;
    void onTouchEnded(Touch* touch, Event* event) override;
    Size getVirtualRendererSize() const override;

private:
    TextureFile _background;
    std::string _backgroundSelected, _cross, _backgroundDisabled, _crossDisabled;
    bool _selected = false;
    EventCallback _eventCallback;
};

}  // namespace ui
}  // namespace engine

/*
 * Declares a bar widget that holds a picture, a fill percentage and the side settings that go with
 * them, all read back through getters.
 */
#pragma once

#include <functional>
#include <string>

#include "engine/ui/image/TextureFile.h"
#include "engine/ui/widgets/Widget.h"

namespace engine {
namespace ui {

// A bar filled to a percentage (0 to 100; values outside are clamped).
class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    ENGINE_CREATE_FUNC(LoadingBar)
    static LoadingBar* create(const std::string& texture, float percent = 0.0f);
    bool init() override;

    std::string getDescription() const override { return "LoadingBar"; }

    void loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return _texture.name; }
    // Stores the clamped value only; no listener is told.
    void setPercent(float percent);
    float getPercent() const { return _percent; }
    void setDirection(Direction direction) { _direction = direction; }
    Direction getDirection() const { return _direction; }
    void setScale9Enabled(bool enabled) { _scale9Enabled = enabled; }
    bool isScale9Enabled() const { return _scale9Enabled; }

protected:
    LoadingBar() = default;
    // Follows the loaded picture, so loadTexture can change the widget's size.
    Size getVirtualRendererSize() const override;

private:
    // Gives both the name returned by getTextureFile and the size reported by
    // getVirtualRendererSize.
    TextureFile _texture;
    // Stays between 0 and 100, since setPercent is the only writer.
    float _percent = 0.0f;
    Direction _direction = Direction::LEFT;
    bool _scale9Enabled = false;
};

}  // namespace ui
}  // namespace engine

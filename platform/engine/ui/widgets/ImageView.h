#pragma once

#include <string>

#include "engine/ui/image/TextureFile.h"
#include "engine/ui/widgets/Widget.h"

namespace engine {
namespace ui {

// A picture widget; its size is the picture's unless a custom size is set (or the picture is missing).
// Touch is off until enabled.
class ImageView : public Widget {
public:
    ENGINE_CREATE_FUNC(ImageView)
    static ImageView* create(const std::string& file, TextureResType type = TextureResType::LOCAL);
    bool init() override;

    std::string getDescription() const override { return "ImageView"; }

    void loadTexture(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getTextureFile() const { return _texture.name; }
    bool isTextureLoaded() const { return _texture.isLoaded(); }
    void setScale9Enabled(bool enabled);
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }

protected:
    ImageView() = default;
    Size getVirtualRendererSize() const override;

private:
    TextureFile _texture;
    bool _scale9Enabled = false;
    Rect _capInsets;
};

}  // namespace ui
}  // namespace engine

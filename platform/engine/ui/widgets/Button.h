/*
 * Holds the pictures, title and look settings of a push button on top of what Widget does for
 * touch and size. Pictures come in through the load calls and getShownFile() chooses among them by
 * state, while the title, zoom and nine-slice setters just store values for their getters.
 */
#pragma once

#include <string>

#include "engine/ui/image/TextureFile.h"
#include "engine/ui/widgets/Widget.h"

namespace engine {
namespace ui {

// A push button with three pictures (normal, pressed, disabled) and a title. Its size is the normal
// picture's until a size is set. Touch is on from the start.
class Button : public Widget {
public:
    // Supplies the create() without arguments that the picture version builds on; that version
    // requires a normal image, so the two calls stay distinct.
    ENGINE_CREATE_FUNC(Button)
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType type = TextureResType::LOCAL);
    bool init() override;

    std::string getDescription() const override { return "Button"; }

    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled = "",
                      TextureResType type = TextureResType::LOCAL);
    // The one load call that also refreshes the content size; the pressed and disabled ones only
    // replace their picture.
    void loadTextureNormal(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& file, TextureResType type = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return _normal.name; }
    const std::string& getPressedFile() const { return _pressed.name; }
    const std::string& getDisabledFile() const { return _disabled.name; }
    // The picture the button shows in its present state.
    const std::string& getShownFile() const;

    // Does not resize the button, however long the title is. The test kit's "text:" selectors
    // match this string.
    void setTitleText(const std::string& text) { _titleText = text; }
    const std::string& getTitleText() const { return _titleText; }
    void setTitleColor(const Color3B& color) { _titleColor = color; }
    const Color3B& getTitleColor() const { return _titleColor; }
    void setTitleFontSize(float size) { _titleFontSize = size; }
    float getTitleFontSize() const { return _titleFontSize; }
    void setTitleFontName(const std::string& name) { _titleFontName = name; }
    const std::string& getTitleFontName() const { return _titleFontName; }

    // The zoom while pressed (recorded; nothing is drawn).
    void setPressedActionEnabled(bool enabled) { _pressedActionEnabled = enabled; }
    bool isPressedActionEnabled() const { return _pressedActionEnabled; }
    void setZoomScale(float scale) { _zoomScale = scale; }
    float getZoomScale() const { return _zoomScale; }
    // Recorded like the zoom; the size calculation does not look at it or at the cap insets.
    void setScale9Enabled(bool enabled) { _scale9Enabled = enabled; }
    bool isScale9Enabled() const { return _scale9Enabled; }
    void setCapInsets(const Rect& insets) { _capInsets = insets; }
    const Rect& getCapInsets() const { return _capInsets; }

protected:
    Button() = default;
    // Depends on the normal picture alone, so a pressed or disabled picture of another size does
    // not make the button jump when its state changes.
    Size getVirtualRendererSize() const override;

private:
    TextureFile _normal;
    // An empty name here or in `_disabled` means that state has no picture of its own.
    TextureFile _pressed;
    TextureFile _disabled;
    std::string _titleText;
    Color3B _titleColor = Color3B::WHITE;
    float _titleFontSize = 14.0f;
    std::string _titleFontName;
    bool _pressedActionEnabled = false;
    float _zoomScale = 0.1f;
    bool _scale9Enabled = false;
    Rect _capInsets;
};

}  // namespace ui
}  // namespace engine

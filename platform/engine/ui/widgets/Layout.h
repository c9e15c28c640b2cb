#pragma once

#include <string>

#include "engine/ui/image/TextureFile.h"
#include "engine/ui/widgets/Widget.h"

namespace engine {
namespace ui {

// A panel: a rectangle with an optional background colour or picture that holds other nodes. Its anchor is
// the lower-left corner and touch is off until enabled. With a horizontal or vertical layout type the
// children are set in a row from the left or a column from the top, each at its own size, in child order,
// whenever children or the size change (or `requestDoLayout` is called). With clipping on, a touch outside
// the panel reaches none of the widgets inside it.
class Layout : public Widget {
public:
    enum class Type { ABSOLUTE, VERTICAL, HORIZONTAL, RELATIVE };
    enum class BackGroundColorType { NONE, SOLID, GRADIENT };

    ENGINE_CREATE_FUNC(Layout)
    bool init() override;

    std::string getDescription() const override { return "Panel"; }

    void setBackGroundColorType(BackGroundColorType type) { _colorType = type; }
    BackGroundColorType getBackGroundColorType() const { return _colorType; }
    void setBackGroundColor(const Color3B& color) { _backGroundColor = color; }
    void setBackGroundColor(const Color3B& start, const Color3B& end) {
        _backGroundColor = start;
        _backGroundEndColor = end;
    }
    const Color3B& getBackGroundColor() const { return _backGroundColor; }
    void setBackGroundColorOpacity(std::uint8_t opacity) { _backGroundOpacity = opacity; }
    std::uint8_t getBackGroundColorOpacity() const { return _backGroundOpacity; }
    void setBackGroundImage(const std::string& file, TextureResType type = TextureResType::LOCAL);
    const std::string& getBackGroundImageFile() const { return _backGroundImage.name; }
    void setBackGroundImageScale9Enabled(bool enabled) { _backGroundScale9 = enabled; }

    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }
    bool isClippingChildren() const override { return _clippingEnabled; }

    void setLayoutType(Type type);
    Type getLayoutType() const { return _layoutType; }
    void requestDoLayout() { doLayout(); }
    void forceDoLayout() { doLayout(); }

    using Node::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;

protected:
    Layout() = default;
    void onSizeChanged() override;
    // Places the children by the layout type.
    virtual void doLayout();

    bool _clippingEnabled = false;

private:
    BackGroundColorType _colorType = BackGroundColorType::NONE;
    Color3B _backGroundColor = Color3B::WHITE;
    Color3B _backGroundEndColor = Color3B::WHITE;
    std::uint8_t _backGroundOpacity = 255;
    TextureFile _backGroundImage;
    bool _backGroundScale9 = false;
    Type _layoutType = Type::ABSOLUTE;
};

}  // namespace ui
}  // namespace engine

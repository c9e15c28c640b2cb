#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "engine/ui/text/TextTypes.h"

namespace engine {

// A text node in a system font, a TTF font or a bitmap font, measured by the engine's text metric (see
// TextMetrics). The text wraps inside the dimensions' width or the maximum line width when either is set;
// the size is the wrapped text's, with the dimensions' width and height taking over where they are set.
// A bitmap font measures at the size its font file declares (see TextBMFont).
class Label : public Node {
public:
    enum class Type { SYSTEM, TTF, BMFONT };

    ENGINE_CREATE_FUNC(Label)
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // The font file is recorded; the stand-in measures every font alike, so a missing file is no failure.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                const Size& dimensions = Size(), TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    // Null when the font file is not found.
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0);
    bool init() override;

    std::string getDescription() const override { return "Label"; }

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringLength() const;
    Type getLabelType() const { return _type; }
    const std::string& getFontName() const { return _fontName; }

    void setSystemFontSize(float size);
    float getSystemFontSize() const { return _fontSize; }
    void setSystemFontName(const std::string& name) { _fontName = name; }
    float getFontSize() const { return _fontSize; }

    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2), int blur = 0);
    void enableOutline(const Color4B& color, int size = -1);
    void disableEffect() { _shadow = _outline = false; }
    bool isShadowEnabled() const { return _shadow; }
    const Size& getShadowOffset() const { return _shadowOffset; }

    void setDimensions(float width, float height);
    Size getDimensions() const { return _dimensions; }
    void setWidth(float width) { setDimensions(width, _dimensions.height); }
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return _maxLineWidth; }
    void setLineBreakWithoutSpace(bool breakWithoutSpace);
    void setAlignment(TextHAlignment h) { _hAlignment = h; }
    void setAlignment(TextHAlignment h, TextVAlignment v) {
        _hAlignment = h;
        _vAlignment = v;
    }
    void setHorizontalAlignment(TextHAlignment h) { _hAlignment = h; }
    void setVerticalAlignment(TextVAlignment v) { _vAlignment = v; }
    TextHAlignment getHorizontalAlignment() const { return _hAlignment; }
    TextVAlignment getVerticalAlignment() const { return _vAlignment; }
    int getStringNumLines() const;

protected:
    Label() = default;

private:
    void updateSize();

    Type _type = Type::SYSTEM;
    std::string _text;
    std::string _fontName;
    float _fontSize = 12.0f;
    Color4B _textColor = Color4B(255, 255, 255, 255);
    bool _shadow = false;
    Size _shadowOffset;
    bool _outline = false;
    Size _dimensions;
    float _maxLineWidth = 0.0f;
    bool _breakWithoutSpace = false;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
};

}  // namespace engine

#pragma once

#include <string>

#include "engine/ui/text/TextTypes.h"
#include "engine/ui/widgets/Widget.h"

namespace engine {
namespace ui {

// A text widget. Its size follows the text by the engine's text metric (see TextMetrics) until a custom size
// is set (`ignoreContentAdaptWithSize(false)` and a size, or `setTextAreaSize`); then the text wraps inside
// that width and the size stays.
class Text : public Widget {
public:
    enum class Type { SYSTEM, TTF };

    ENGINE_CREATE_FUNC(Text)
    static Text* create(const std::string& text, const std::string& fontName, float fontSize);
    bool init() override;

    std::string getDescription() const override { return "Text"; }

    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    // In characters (UTF-8 code points).
    int getStringLength() const;

    void setFontSize(float size);
    float getFontSize() const { return _fontSize; }
    // A name ending in ".ttf" makes a TTF text.
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return _fontName; }
    Type getType() const { return _type; }

    void setTextColor(const Color4B& color) { _textColor = color; }
    const Color4B& getTextColor() const { return _textColor; }
    void setTextAreaSize(const Size& size);
    const Size& getTextAreaSize() const { return _textAreaSize; }
    void setTextHorizontalAlignment(TextHAlignment alignment) { _hAlignment = alignment; }
    TextHAlignment getTextHorizontalAlignment() const { return _hAlignment; }
    void setTextVerticalAlignment(TextVAlignment alignment) { _vAlignment = alignment; }
    TextVAlignment getTextVerticalAlignment() const { return _vAlignment; }

    void enableShadow(const Color4B& color = Color4B(0, 0, 0, 255), const Size& offset = Size(2, -2), int blur = 0);
    void enableOutline(const Color4B& color, int size = 1);
    void disableEffect();
    bool isShadowEnabled() const { return _shadow; }
    bool isOutlineEnabled() const { return _outline; }

    // The text's own size on one line per "\n", whatever the widget's size.
    Size getAutoRenderSize() const;
    // The text laid out in the widget's width (the text area's, or the custom size's).
    Size getVirtualRendererSize() const override;

protected:
    Text() = default;

private:
    float wrapWidth() const;

    std::string _text;
    float _fontSize = 10.0f;
    std::string _fontName;
    Type _type = Type::SYSTEM;
    Color4B _textColor = Color4B(255, 255, 255, 255);
    Size _textAreaSize;
    TextHAlignment _hAlignment = TextHAlignment::LEFT;
    TextVAlignment _vAlignment = TextVAlignment::TOP;
    bool _shadow = false;
    bool _outline = false;
};

// Text in a bitmap font. The metric uses the font's size from the "size=" of the font file's info line (32
// when the file gives none or is missing).
class TextBMFont : public Widget {
public:
    ENGINE_CREATE_FUNC(TextBMFont)
    static TextBMFont* create(const std::string& text, const std::string& fntFile);
    bool init() override;

    std::string getDescription() const override { return "TextBMFont"; }

    void setFntFile(const std::string& fntFile);
    const std::string& getFntFile() const { return _fntFile; }
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringLength() const;
    float getFontSize() const { return _fontSize; }

    Size getVirtualRendererSize() const override;

    // The size a font file declares, or 32.
    static float fontSizeOfFile(const std::string& fntFile);

protected:
    TextBMFont() = default;

private:
    std::string _fntFile;
    std::string _text;
    float _fontSize = 32.0f;
};

// Text drawn from a character map picture: every character is one cell of the map, so the size is the
// number of characters times the cell width, by the cell height.
class TextAtlas : public Widget {
public:
    ENGINE_CREATE_FUNC(TextAtlas)
    static TextAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                             const std::string& startCharMap);
    bool init() override;

    std::string getDescription() const override { return "TextAtlas"; }

    void setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& text);
    const std::string& getString() const { return _text; }
    int getStringLength() const;
    const std::string& getCharMapFile() const { return _charMapFile; }

    Size getVirtualRendererSize() const override;

protected:
    TextAtlas() = default;

private:
    std::string _text;
    std::string _charMapFile;
    int _itemWidth = 0;
    int _itemHeight = 0;
    std::string _startChar;
};

}  // namespace ui
}  // namespace engine

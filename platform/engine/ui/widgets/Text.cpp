/*
 * Sizes three text widgets, for plain fonts, bitmap fonts and character maps, from their content.
 * A setter that affects the measure stores its value and then calls updateContentSizeFromRenderer,
 * which asks the subclass's getVirtualRendererSize and resizes the node while _ignoreSize is on.
 * Character counts and layouts come from TextMetrics. The one state shared between widgets is the
 * cache of bitmap font sizes.
 */
#include "engine/ui/widgets/Text.h"

#include <cstdlib>
#include <unordered_map>

#include "engine/platform/FileUtils.h"
#include "engine/ui/text/TextMetrics.h"

namespace engine {
namespace ui {

namespace {
bool endsWith(const std::string& s, const std::string& tail) {
    // The length check comes first because the unsigned subtraction would wrap for a string
    // shorter than the tail, and compare throws on a position past the end.
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}
}  // namespace

// --- Text ----------------------------------------------------------------------------------------------------

Text* Text::create(const std::string& text, const std::string& fontName, float fontSize) {
    Text* t = create();
    if (!t) return nullptr;
    t->setFontName(fontName);
    t->setFontSize(fontSize);
    t->setString(text);
    return t;
}

bool Text::init() {
    if (!Widget::init()) return false;
    // Adapting is off in Widget by default. While it is off, updateContentSizeFromRenderer returns
    // at once and the setters leave the size alone.
    _ignoreSize = true;
    return true;
}

void Text::setString(const std::string& text) {
    _text = text;
    updateContentSizeFromRenderer();
}

int Text::getStringLength() const { return static_cast<int>(TextMetrics::codePointCount(_text)); }

void Text::setFontSize(float size) {
    _fontSize = size;
    updateContentSizeFromRenderer();
}

void Text::setFontName(const std::string& name) {
    _fontName = name;
    // The ending must be all lower or all upper case: "a.ttf" and "a.TTF" give TTF, "a.Ttf" gives
    // SYSTEM. No new measure is needed, as the layout calls take the text and the font size but no
    // font name.
    _type = endsWith(name, ".ttf") || endsWith(name, ".TTF") ? Type::TTF : Type::SYSTEM;
}

void Text::setTextAreaSize(const Size& size) {
    _textAreaSize = size;
    updateContentSizeFromRenderer();
}

void Text::enableShadow(const Color4B&, const Size&, int) { _shadow = true; }
void Text::enableOutline(const Color4B&, int) { _outline = true; }
void Text::disableEffect() { _shadow = _outline = false; }

// Picks the width to wrap in: the text area's if positive, else the custom width once the widget
// has stopped adapting, else 0 because nothing sets a width.
float Text::wrapWidth() const {
    if (_textAreaSize.width > 0) return _textAreaSize.width;
    if (!_ignoreSize) return _customSize.width;
    return 0.0f;
}

Size Text::getAutoRenderSize() const {
    const TextLayout layout = TextMetrics::layout(_text, _fontSize);
    return Size(layout.width, layout.height);
}

Size Text::getVirtualRendererSize() const {
    const TextLayout layout = TextMetrics::layout(_text, _fontSize, wrapWidth());
    Size size(layout.width, layout.height);
    // Each positive side of the text area replaces the measured one. An area of 120 by 0 wraps at
    // 120 and reports width 120 with the height of the wrapped lines.
    if (_textAreaSize.width > 0) size.width = _textAreaSize.width;
    if (_textAreaSize.height > 0) size.height = _textAreaSize.height;
    return size;
}

// --- TextBMFont ----------------------------------------------------------------------------------------------

TextBMFont* TextBMFont::create(const std::string& text, const std::string& fntFile) {
    TextBMFont* t = create();
    if (!t) return nullptr;
    t->setFntFile(fntFile);
    t->setString(text);
    return t;
}

bool TextBMFont::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    return true;
}

float TextBMFont::fontSizeOfFile(const std::string& fntFile) {
    // Kept for the whole run and keyed by resolved path, so a file is parsed once and later
    // changes to it go unseen.
    static std::unordered_map<std::string, float> sizes;
    const std::string path = FileUtils::getInstance()->fullPathForFilename(fntFile);
    // An unresolved name is not cached, so the next call looks it up again.
    if (path.empty()) return 32.0f;
    auto it = sizes.find(path);
    if (it != sizes.end()) return it->second;
    float size = 32.0f;
    const std::string text = FileUtils::getInstance()->getStringFromFile(path);
    const std::size_t info = text.find("info ");
    if (info != std::string::npos) {
        const std::size_t end = text.find('\n', info);
        const std::string line = text.substr(info, end == std::string::npos ? std::string::npos : end - info);
        const std::size_t at = line.find(" size=");
        if (at != std::string::npos) {
            // The 6 skips " size=" itself. For "info face=a size=-24 bold=0" strtol reads -24,
            // stops at the space, and the sign is dropped to give 24. A zero or a value without
            // digits leaves 32.
            const long value = std::strtol(line.c_str() + at + 6, nullptr, 10);
            if (value != 0) size = static_cast<float>(value < 0 ? -value : value);
        }
    }
    sizes[path] = size;
    return size;
}

void TextBMFont::setFntFile(const std::string& fntFile) {
    _fntFile = fntFile;
    _fontSize = fontSizeOfFile(fntFile);
    updateContentSizeFromRenderer();
}

void TextBMFont::setString(const std::string& text) {
    _text = text;
    updateContentSizeFromRenderer();
}

int TextBMFont::getStringLength() const { return static_cast<int>(TextMetrics::codePointCount(_text)); }

Size TextBMFont::getVirtualRendererSize() const {
    const TextLayout layout = TextMetrics::layout(_text, _fontSize);
    return Size(layout.width, layout.height);
}

// --- TextAtlas -----------------------------------------------------------------------------------------------

TextAtlas* TextAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    TextAtlas* t = create();
    if (t) t->setProperty(text, charMapFile, itemWidth, itemHeight, startCharMap);
    return t;
}

bool TextAtlas::init() {
    if (!Widget::init()) return false;
    _ignoreSize = true;
    return true;
}

void TextAtlas::setProperty(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                            const std::string& startCharMap) {
    _charMapFile = charMapFile;
    _itemWidth = itemWidth;
    _itemHeight = itemHeight;
    _startChar = startCharMap;
    // Goes last because it measures with the cell size stored above.
    setString(text);
}

void TextAtlas::setString(const std::string& text) {
    _text = text;
    updateContentSizeFromRenderer();
}

int TextAtlas::getStringLength() const { return static_cast<int>(TextMetrics::codePointCount(_text)); }

Size TextAtlas::getVirtualRendererSize() const {
    // Without this, empty text would be 0 wide but still one cell high. With cells of 20 by 32,
    // "12:30" has 5 characters and measures 100 by 32.
    if (_text.empty()) return Size();
    return Size(static_cast<float>(getStringLength() * _itemWidth), static_cast<float>(_itemHeight));
}

}  // namespace ui
}  // namespace engine

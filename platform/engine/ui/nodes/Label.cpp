/*
 * Builds labels for the three font types and keeps the node's content size in step with the text.
 * The factories share make, which works through the public setters. A setter that affects the
 * measure stores its value and calls updateSize, which lays out the text again. Colour, alignment
 * and effects do not take part in measuring.
 */
#include "engine/ui/nodes/Label.h"

#include "engine/platform/FileUtils.h"
#include "engine/ui/text/TextMetrics.h"
#include "engine/ui/widgets/Text.h"

namespace engine {

namespace {
Label* make(const std::string& text, const std::string& font, float size, const Size& dimensions,
            TextHAlignment h, TextVAlignment v) {
    Label* label = Label::create();
    if (!label) return nullptr;
    label->setSystemFontName(font);
    label->setSystemFontSize(size);
    label->setDimensions(dimensions.width, dimensions.height);
    label->setAlignment(h, v);
    // The text goes in last, so the earlier setters measure an empty string and the real layout
    // runs once.
    label->setString(text);
    return label;
}
}  // namespace

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    return make(text, font, fontSize, dimensions, h, v);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                            const Size& dimensions, TextHAlignment h, TextVAlignment v) {
    Label* label = make(text, fontFile, fontSize, dimensions, h, v);
    if (label) label->_type = Type::TTF;
    return label;
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment h,
                               float maxLineWidth) {
    // Tested before make, so a missing font file costs no label.
    if (FileUtils::getInstance()->fullPathForFilename(fntFile).empty()) return nullptr;
    Label* label = make(text, fntFile, ui::TextBMFont::fontSizeOfFile(fntFile), Size(), h,
                        TextVAlignment::TOP);
    if (!label) return nullptr;
    label->_type = Type::BMFONT;
    label->setMaxLineWidth(maxLineWidth);
    return label;
}

bool Label::init() {
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    return true;
}

void Label::setString(const std::string& text) {
    _text = text;
    updateSize();
}

// Counts code points, not bytes: "é" stored as the two UTF-8 bytes C3 A9 counts as one.
int Label::getStringLength() const { return static_cast<int>(TextMetrics::codePointCount(_text)); }

void Label::setSystemFontSize(float size) {
    _fontSize = size;
    updateSize();
}

void Label::enableShadow(const Color4B&, const Size& offset, int) {
    _shadow = true;
    _shadowOffset = offset;
}

void Label::enableOutline(const Color4B&, int) { _outline = true; }

void Label::setDimensions(float width, float height) {
    _dimensions = Size(width, height);
    updateSize();
}

void Label::setMaxLineWidth(float width) {
    _maxLineWidth = width;
    updateSize();
}

void Label::setLineBreakWithoutSpace(bool breakWithoutSpace) {
    _breakWithoutSpace = breakWithoutSpace;
    updateSize();
}

int Label::getStringNumLines() const {
    // Must match the wrap rule in updateSize, or the line count would disagree with the content
    // size.
    const float wrap = _dimensions.width > 0 ? _dimensions.width : _maxLineWidth;
    return static_cast<int>(TextMetrics::layout(_text, _fontSize, wrap, _breakWithoutSpace).lines.size());
}

void Label::updateSize() {
    // A positive box width beats the maximum line width: with 200 and 120 the text wraps at 200.
    const float wrap = _dimensions.width > 0 ? _dimensions.width : _maxLineWidth;
    const TextLayout layout = TextMetrics::layout(_text, _fontSize, wrap, _breakWithoutSpace);
    Size size(layout.width, layout.height);
    // Each axis is replaced on its own: text measuring 150 by 40 in a box of 200 by 0 gives 200 by
    // 40.
    if (_dimensions.width > 0) size.width = _dimensions.width;
    if (_dimensions.height > 0) size.height = _dimensions.height;
    setContentSize(size);
}

}  // namespace engine

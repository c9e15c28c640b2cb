#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace engine {

// The stand-in's text metric. Nothing is drawn, so every text node measures its string with this one rule,
// and tests and screens can rely on the sizes:
//   - a code point below U+0080 is half the font size wide, any other code point (CJK and the rest) is the
//     font size wide;
//   - a line is the font size high; "\n" starts a new line;
//   - with a positive maximum width, a line that would grow past it is broken: at the last space of the
//     line when there is one (the space is dropped), otherwise before the character that does not fit
//     (always so when breaking without spaces). A single character wider than the maximum stands alone.
// A byte that is not UTF-8 is one character U+FFFD (wide).
struct TextLayout {
    std::vector<std::string> lines;
    float width = 0.0f;   // the widest line
    float height = 0.0f;  // lines x font size
};

class TextMetrics {
public:
    static float glyphWidth(char32_t codePoint, float fontSize);
    static float lineWidth(const std::string& utf8, float fontSize);
    static TextLayout layout(const std::string& utf8, float fontSize, float maxWidth = 0.0f,
                             bool breakWithoutSpaces = false);

    // Characters of a UTF-8 text.
    static std::size_t codePointCount(const std::string& utf8);
    // Splits a UTF-8 text into its characters, each as its own byte string.
    static std::vector<std::string> characters(const std::string& utf8);
    // The first `count` characters of the text.
    static std::string prefix(const std::string& utf8, std::size_t count);
};

}  // namespace engine

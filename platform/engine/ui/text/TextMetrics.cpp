/*
 * Measures and wraps text by a fixed rule per character, without any font. Every public call but
 * glyphWidth() first decodes the UTF-8 into glyphs, so counting, cutting and wrapping agree on
 * what one character is and never split one.
 */
#include "engine/ui/text/TextMetrics.h"

#include "vesk/Vesk.h"

namespace engine {

namespace {

struct Glyph {
    std::string bytes;
    char32_t cp;
};

// Characters of a UTF-8 text; a byte that is not UTF-8 is a character U+FFFD of its own.
std::vector<Glyph> glyphs(const std::string& s) {
    std::wstring wide;
    Vesk::UTF_8StringToUnicodeString(s, wide);
    std::vector<Glyph> out;
    out.reserve(wide.size());
    // The bytes are the decoded character encoded again, not a slice of the input.
    for (wchar_t c : wide) out.push_back({Vesk::WideToUTF8(std::wstring(1, c)), static_cast<char32_t>(c)});
    return out;
}

}  // namespace

float TextMetrics::glyphWidth(char32_t codePoint, float fontSize) {
    if (codePoint == U'\n') return 0.0f;
    return codePoint < 0x80 ? fontSize * 0.5f : fontSize;
}

float TextMetrics::lineWidth(const std::string& utf8, float fontSize) {
    float w = 0.0f;
    // Line breaks add nothing and do not reset the sum: "ab\ncd" at size 10 measures 20, not 10.
    for (const Glyph& g : glyphs(utf8)) w += glyphWidth(g.cp, fontSize);
    return w;
}

TextLayout TextMetrics::layout(const std::string& utf8, float fontSize, float maxWidth, bool breakWithoutSpaces) {
    TextLayout out;
    const std::vector<Glyph> all = glyphs(utf8);

    std::vector<Glyph> line;
    float width = 0.0f;
    // Closes the current line even when it is empty, so blank lines count towards the height.
    auto flush = [&]() {
        std::string text;
        for (const Glyph& g : line) text += g.bytes;
        out.lines.push_back(text);
        if (width > out.width) out.width = width;
        line.clear();
        width = 0.0f;
    };

    for (const Glyph& g : all) {
        if (g.cp == U'\n') {
            flush();
            continue;
        }
        const float w = glyphWidth(g.cp, fontSize);
        // The check for an empty line lets a character wider than maxWidth stand alone instead of
        // pushing out an empty line before it.
        if (maxWidth > 0.0f && !line.empty() && width + w > maxWidth) {
            std::size_t space = line.size();
            if (!breakWithoutSpaces) {
                for (std::size_t i = line.size(); i-- > 0;) {
                    if (line[i].cp == U' ') {
                        space = i;
                        break;
                    }
                }
            }
            // At size 10 and maxWidth 20, "aa bb" overflows at the second "b" (20 + 5). The space
            // is at index 2, so "aa" is flushed with width 10 and "b" starts the next line.
            if (space < line.size()) {
                // Word wrap: the words after the last space move down, the space itself goes.
                std::vector<Glyph> rest(line.begin() + static_cast<std::ptrdiff_t>(space) + 1, line.end());
                line.resize(space);
                // Summed again so that the dropped space and the moved words do not count in the
                // widest line.
                width = 0.0f;
                for (const Glyph& k : line) width += glyphWidth(k.cp, fontSize);
                flush();
                line = std::move(rest);
                for (const Glyph& k : line) width += glyphWidth(k.cp, fontSize);
            } else {
                flush();
            }
            if (g.cp == U' ' && line.empty()) continue;  // no leading space on a wrapped line
        }
        line.push_back(g);
        width += w;
    }
    // An empty text has no lines and height 0, while "a\n" has two lines.
    if (!all.empty()) flush();  // the last line, also an empty one after a final "\n"
    out.height = static_cast<float>(out.lines.size()) * fontSize;
    return out;
}

std::size_t TextMetrics::codePointCount(const std::string& utf8) { return glyphs(utf8).size(); }

std::vector<std::string> TextMetrics::characters(const std::string& utf8) {
    std::vector<std::string> out;
    for (Glyph& g : glyphs(utf8)) out.push_back(std::move(g.bytes));
    return out;
}

std::string TextMetrics::prefix(const std::string& utf8, std::size_t count) {
    std::string out;
    std::size_t n = 0;
    for (const Glyph& g : glyphs(utf8)) {
        // Compared before counting up, so 0 gives an empty string and a count beyond the end gives
        // the whole text.
        if (n++ == count) break;
        out += g.bytes;
    }
    return out;
}

}  // namespace engine

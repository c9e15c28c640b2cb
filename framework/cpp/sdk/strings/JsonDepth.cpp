/*
 * Measures bracket nesting in a single pass without recursion, so its own stack use does not grow
 * with the text.
 */
#include "strings/JsonDepth.h"

bool JsonNestedTooDeeply(const char* text, size_t length, int limit) {
    int depth = 0;
    bool inString = false;
    bool escaped = false;
    for (size_t i = 0; i < length; ++i) {
        const char c = text[i];
        if (inString) {
            if (escaped) {
                escaped = false;
            } else if (c == '\\') {
                escaped = true;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            if (++depth > limit) return true;
        } else if ((c == '}' || c == ']') && depth > 0) {
            // A stray closing bracket at depth 0 is ignored; a negative depth would let later
            // nesting go uncounted.
            --depth;
        }
    }
    return false;
}

/*
 * Parses JNI signatures and ties the alternatives of JavaValue to JavaType, so that a call can be
 * checked against its signature at run time. parse builds the type list, typeOf names the type a
 * value holds, and argumentsMatch compares the two.
 */
#include "java/JavaValue.h"

namespace java {

namespace {

// Reads one type at *pos and moves *pos past it. After a false return *pos may have moved and
// *type may be unset, so the caller has to give up.
bool parseType(const std::string& text, std::size_t* pos, JavaType* type) {
    if (*pos >= text.size()) return false;
    char c = text[(*pos)++];
    switch (c) {
        case 'Z': *type = JavaType::Boolean; return true;
        case 'I': *type = JavaType::Int; return true;
        case 'J': *type = JavaType::Long; return true;
        case 'F': *type = JavaType::Float; return true;
        case 'D': *type = JavaType::Double; return true;
        case 'V': *type = JavaType::Void; return true;
        // Byte arrays are the only arrays carried; "[I" is refused.
        case '[':
            if (*pos < text.size() && text[*pos] == 'B') {
                ++*pos;
                *type = JavaType::Bytes;
                return true;
            }
            return false;
        case 'L': {
            static const std::string kString = "java/lang/String;";
            if (text.compare(*pos, kString.size(), kString) != 0) return false;
            *pos += kString.size();
            *type = JavaType::String;
            return true;
        }
        default: return false;
    }
}

}  // namespace

JavaSignature JavaSignature::parse(const std::string& text) {
    JavaSignature sig;
    if (text.empty() || text[0] != '(') return sig;
    std::size_t pos = 1;
    while (pos < text.size() && text[pos] != ')') {
        JavaType type;
        // V is accepted by parseType but makes sense only as a result.
        if (!parseType(text, &pos, &type) || type == JavaType::Void) return sig;
        sig.params.push_back(type);
    }
    if (pos >= text.size()) return sig;
    ++pos;  // ')'
    // Text after the result type, as in "()VI", makes the signature invalid.
    if (!parseType(text, &pos, &sig.result) || pos != text.size()) return sig;
    sig.valid = true;
    return sig;
}

JavaType typeOf(const JavaValue& value) {
    // The numbers are the positions in the JavaValue variant, so a change of order there must be
    // repeated here.
    switch (value.index()) {
        case 1: return JavaType::Boolean;
        case 2: return JavaType::Int;
        case 3: return JavaType::Long;
        case 4: return JavaType::Float;
        case 5: return JavaType::Double;
        case 6: return JavaType::String;
        case 7: return JavaType::Bytes;
        default: return JavaType::Void;
    }
}

// Holds the alternative that typeOf maps back to the same type, which call relies on when it
// replaces a misfit result.
JavaValue defaultValue(JavaType type) {
    switch (type) {
        case JavaType::Boolean: return JavaValue(false);
        case JavaType::Int: return JavaValue(std::int32_t{0});
        case JavaType::Long: return JavaValue(std::int64_t{0});
        case JavaType::Float: return JavaValue(0.0f);
        case JavaType::Double: return JavaValue(0.0);
        case JavaType::String: return JavaValue(std::string());
        case JavaType::Bytes: return JavaValue(ByteArray());
        case JavaType::Void: break;
    }
    return JavaValue();
}

bool argumentsMatch(const JavaSignature& signature, const JavaArgs& args) {
    if (!signature.valid || signature.params.size() != args.size()) return false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        // Exact match without conversion. An empty value counts as Void, which no parsed parameter
        // can be, so it is refused in any position.
        if (typeOf(args[i]) != signature.params[i]) return false;
    }
    return true;
}

}  // namespace java

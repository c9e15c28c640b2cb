/*
 * Turns the bytes of a service reply into a JSON document and reads single members out of it
 * without throwing. ReadReply comes first; on failure it leaves a null document, from which
 * IntMember and TextMember then give 0 and "".
 */
#include "fable/VideoReply.h"

#include <climits>

#include "strings/JsonDepth.h"

namespace fable {

bool ReadReply(const std::vector<char>* bytes, rapidjson::Document& doc, int* errorCode) {
    doc.SetNull();
    if (errorCode) {
        *errorCode = rapidjson::kParseErrorDocumentEmpty;
    }
    if (!bytes || bytes->empty()) {
        return false;
    }
    // Deeper nesting than any reply of the service is refused before it is read.
    if (JsonNestedTooDeeply(bytes->data(), bytes->size())) {
        return false;
    }
    // Parsed into a local document, so the caller's stays null unless the whole body is good. The
    // iterative flag keeps the parser from recursing.
    rapidjson::Document parsed;
    parsed.Parse<rapidjson::kParseIterativeFlag>(bytes->data(), bytes->size());
    if (errorCode) {
        *errorCode = parsed.GetParseError();
    }
    if (parsed.HasParseError()) {
        return false;
    }
    doc.Swap(parsed);
    return true;
}

int IntMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return 0;
    }
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd()) {
        return 0;
    }
    const rapidjson::Value& value = member->value;
    if (value.IsInt()) {
        return value.GetInt();
    }
    // Reached by fractions and by integers outside int: 2.9 gives 2, 3000000000 gives INT_MAX. NaN
    // and the limits are handled first because casting such a double to int is undefined.
    if (value.IsNumber()) {
        const double d = value.GetDouble();
        if (d != d) {
            return 0;
        }
        if (d >= static_cast<double>(INT_MAX)) {
            return INT_MAX;
        }
        if (d <= static_cast<double>(INT_MIN)) {
            return INT_MIN;
        }
        return static_cast<int>(d);
    }
    return 0;
}

std::string TextMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return std::string();
    }
    const auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) {
        return std::string();
    }
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

}  // namespace fable

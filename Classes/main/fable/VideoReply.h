#pragma once

#include <string>
#include <vector>

#include <rapidjson/document.h>

namespace fable {

// Reads a reply of the video service. A missing body, or one that is not JSON, leaves a null document and
// returns false (with the parser's error code when asked); nothing is thrown and nesting depth cannot exhaust
// the stack.
bool ReadReply(const std::vector<char>* bytes, rapidjson::Document& doc, int* errorCode = nullptr);

// A member as the service sends it: a number that is missing or of another kind reads as 0 (a fraction
// is cut, a value beyond the int range clamped); a text that is missing or not a text reads as "".
int IntMember(const rapidjson::Value& object, const char* name);
std::string TextMember(const rapidjson::Value& object, const char* name);

}  // namespace fable

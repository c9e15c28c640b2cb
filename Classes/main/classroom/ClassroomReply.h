#pragma once

#include <rapidjson/document.h>

#include <string>

// The JSON replies of the classroom services: the envelope `ResultCode` (1 = success) and `Value`, read by
// the screens themselves. A reply nested too deeply for the reader is refused before it is read.
namespace classroom {

// Parses the body; false on a parse error (logged "GetParseError %d") or an over-deep reply.
bool ParseReply(const std::string& body, rapidjson::Document& document);
// A member's text or number; "" or 0 when missing or of another type.
std::string StringMember(const rapidjson::Value& object, const char* name);
int IntMember(const rapidjson::Value& object, const char* name);
// The envelope's `ResultCode` is 1.
bool Succeeded(const rapidjson::Value& root);

}  // namespace classroom

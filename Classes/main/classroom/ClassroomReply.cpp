/*
 * Parses classroom service replies and reads single members from them, giving an empty string or 0
 * instead of an error. ParseReply must have succeeded before the readers are used on its document.
 */
#include "classroom/ClassroomReply.h"

#include "base/Spew.h"
#include "strings/JsonDepth.h"

namespace classroom {

bool ParseReply(const std::string& body, rapidjson::Document& document) {
    // RapidJSON's default parser recurses for each level, so a deep enough body could exhaust the
    // stack.
    if (JsonNestedTooDeeply(body)) {
        Warning("a classroom reply nested too deeply was refused\n");
        return false;
    }
    document.Parse(body.c_str(), body.size());
    if (document.HasParseError()) {
        Log("GetParseError %d\n", static_cast<int>(document.GetParseError()));
        return false;
    }
    return true;
}

std::string StringMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return std::string();
    }
    auto member = object.FindMember(name);
    if (member == object.MemberEnd() || !member->value.IsString()) {
        return std::string();
    }
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

int IntMember(const rapidjson::Value& object, const char* name) {
    if (!object.IsObject()) {
        return 0;
    }
    auto member = object.FindMember(name);
    // IsInt fails for 1.0, "1" and 3000000000, so these read as 0.
    return member != object.MemberEnd() && member->value.IsInt() ? member->value.GetInt() : 0;
}

bool Succeeded(const rapidjson::Value& root) { return root.IsObject() && IntMember(root, "ResultCode") == 1; }

}  // namespace classroom

/*
 * Parses the JSON catalog into plain containers and looks videos up by id. The small readers turn
 * a missing or wrongly typed member into an empty or zero value, so Load rejects an unreadable
 * file or a wrong outer shape, but not a flawed entry. Find searches what Load stored, so Load has
 * to run first.
 */
#include "VideoCatalog.h"

#include <rapidjson/document.h>

#include "DataFiles.h"

namespace devserver {

namespace {

// The value must be an object, which Load checks before each call, since FindMember asserts
// otherwise.
std::string Text(const rapidjson::Value& o, const char* name) {
    auto m = o.FindMember(name);
    return m != o.MemberEnd() && m->value.IsString() ? m->value.GetString() : "";
}

// IsInt is strict: 3.0, "3" and 3000000000 all give 0.
int Int(const rapidjson::Value& o, const char* name) {
    auto m = o.FindMember(name);
    return m != o.MemberEnd() && m->value.IsInt() ? m->value.GetInt() : 0;
}

std::vector<int> Ids(const rapidjson::Value& o, const char* name) {
    std::vector<int> ids;
    auto m = o.FindMember(name);
    if (m != o.MemberEnd() && m->value.IsArray()) {
        for (const auto& v : m->value.GetArray()) {
            if (v.IsInt()) {
                ids.push_back(v.GetInt());
            }
        }
    }
    return ids;
}

}  // namespace

// Adds to what the object already holds: a second call would append the videos again.
bool VideoCatalog::Load(const std::string& path, std::string& error) {
    std::string text;
    if (!ReadWholeFile(path, text, error)) {
        return false;
    }
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    // The order matters: HasMember needs an object, and indexing an absent member asserts.
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("types") || !doc["types"].IsArray() ||
        !doc.HasMember("videos") || !doc["videos"].IsArray()) {
        error = path + " is not a video catalog";
        return false;
    }
    for (const auto& t : doc["types"].GetArray()) {
        if (t.IsObject()) {
            typeNames[Int(t, "type")] = Text(t, "name");
            hot[Int(t, "type")] = Ids(t, "hot");
        }
    }
    for (const auto& v : doc["videos"].GetArray()) {
        if (!v.IsObject()) {
            continue;
        }
        SampleVideo video;
        video.id = Int(v, "Id");
        video.type = Int(v, "Type");
        video.name = Text(v, "VideoName");
        video.imgPath = Text(v, "VideoImgPath");
        video.videoPath = Text(v, "VideoPath");
        video.watchNum = Int(v, "WatchNum");
        video.praiseNum = Int(v, "PraiseNum");
        video.collectionNum = Int(v, "CollectionNum");
        video.clip = Text(v, "clip");
        video.cover = Text(v, "cover");
        video.delivery = Text(v, "delivery");
        auto fails = v.FindMember("likeFails");
        // Only a literal true counts; 1 or "true" leave it false.
        video.likeFails = fails != v.MemberEnd() && fails->value.IsBool() && fails->value.GetBool();
        videos.push_back(video);
    }
    if (doc.HasMember("users") && doc["users"].IsObject()) {
        for (const auto& u : doc["users"].GetObject()) {
            if (u.value.IsObject()) {
                // The lists fill the value's fields by position, so their order must match its
                // declaration.
                users[u.name.GetString()] = {Ids(u.value, "collected"), Ids(u.value, "liked"), Ids(u.value, "watched")};
            }
        }
    }
    return true;
}

// With duplicate ids the first one stored wins. The pointer refers into videos and can dangle once
// that vector grows.
const SampleVideo* VideoCatalog::Find(int id) const {
    for (const SampleVideo& v : videos) {
        if (v.id == id) {
            return &v;
        }
    }
    return nullptr;
}

}  // namespace devserver

// Replies of the video service: the first byte picks what the rest is read as (the token reply, the video
// list, or the reply of one request kind). Never a crash; the list keeps unique ids, and a token is kept only
// when its members are texts that cannot add header lines.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "QuietSpew.h"
#include "fable/FableUploadData.h"
#include "fable/VideoData.h"
#include "fable/VideoReply.h"

namespace {

void CheckList(const VideoDataManager& list) {
    std::set<int> ids;
    for (int i = 0; i < list.GetCount(); ++i) {
        if (!ids.insert(list.GetDataByIndex(i)->m_id).second) {
            std::abort();
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    const int kind = data[0] % 12;
    const std::vector<char> bytes(reinterpret_cast<const char*>(data) + 1, reinterpret_cast<const char*>(data) + size);
    if (kind == 11) {
        FableUploadData* client = FableUploadData::GetInstance();
        client->Reset();
        client->ParseToken(&bytes);
        if (client->HasToken()) {
            rapidjson::Document doc;
            if (!fable::ReadReply(&bytes, doc) || !doc.IsObject() || !doc.HasMember("SignToken") ||
                !doc["SignToken"].IsString()) {
                std::abort();
            }
            for (char c : std::string(doc["SignToken"].GetString(), doc["SignToken"].GetStringLength())) {
                if (c == '\r' || c == '\n') {
                    std::abort();
                }
            }
        }
        return 0;
    }
    rapidjson::Document doc;
    fable::ReadReply(&bytes, doc);
    VideoDataManager list;
    const char* base = "[{\"Id\":1,\"VideoName\":\"a\"},{\"Id\":2},{\"Id\":3}]";
    const std::vector<char> baseBytes(base, base + std::char_traits<char>::length(base));
    rapidjson::Document baseDoc;
    fable::ReadReply(&baseBytes, baseDoc);
    list.Parse(baseDoc);
    if (kind == 10) {
        list.Parse(doc);
    } else {
        list.Parse(doc, kind);
    }
    CheckList(list);
    return 0;
}

/*
 * Answers the lesson and game requests of the interface service from JSON and XML files in the
 * data folder, and takes in the answers a player uploads. Install loads the accounts and registers
 * the routes; each handler reads its parameters and passes them to a reply builder or serves a
 * file. Uploads stay in memory and flow back into later replies as full-mark counts, stars and a
 * studied flag. Handlers run on several threads, so the request logs, uploads and counts are
 * touched only under mutex_, while the data files are read anew for each request that needs them.
 */
#include "InterfaceModule.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cctype>

#include "DataFiles.h"
#include "Server.h"

namespace devserver {

namespace {

// Nine digits at most, so that a text which passes also fits an int: 999999999 is the largest.
// Signs, spaces and the empty text fail.
bool IsNumber(const std::string& text) {
    return !text.empty() && text.size() <= 9 &&
           std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isdigit(c) != 0; });
}

// Returns -1 for a character that is no hex digit, which PercentDecode uses to tell a real escape
// from a stray "%".
int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// %XX as the byte; with plusIsSpace, "+" as a space (form encoding).
std::string PercentDecode(const std::string& text, bool plusIsSpace) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        // An escape needs two hex digits after the "%"; anything else is copied as it stands, so
        // "5%" and "%zz" come out unchanged. "%41" gives 4 * 16 + 1 = 65, the letter "A".
        if (text[i] == '%' && i + 2 < text.size() &&
            HexValue(text[i + 1]) >= 0 && HexValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexValue(text[i + 1]) * 16 + HexValue(text[i + 2]));
            i += 2;
        } else if (plusIsSpace && text[i] == '+') {
            out += ' ';
        } else {
            out += text[i];
        }
    }
    return out;
}

// Keeps empty pieces: "a,,b" gives "a", "" and "b", and an empty text gives one empty piece. The
// separator must not be empty, or the search would never move forward.
std::vector<std::string> SplitOn(const std::string& text, const std::string& separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t at = text.find(separator); at != std::string::npos; at = text.find(separator, start)) {
        out.push_back(text.substr(start, at - start));
        start = at + separator.size();
    }
    out.push_back(text.substr(start));
    return out;
}

// Letters, digits and "_" only: the value names a data file.
bool IsPlainName(const std::string& text) {
    // Dots and slashes fail the test, so a name taken from a request cannot lead out of the lesson
    // folder.
    return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](unsigned char c) {
        return std::isalnum(c) != 0 || c == '_';
    });
}

// False covers both an unreadable file and text that is not JSON. The document is then left null,
// which callers can still test with IsObject.
bool ReadJson(const std::string& path, rapidjson::Document& document) {
    std::string text;
    std::string error;
    if (!ReadWholeFile(path, text, error)) {
        return false;
    }
    document.Parse(text.c_str(), text.size());
    return !document.HasParseError();
}

std::string Write(const rapidjson::Value& value) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    value.Accept(writer);
    return std::string(buffer.GetString(), buffer.GetSize());
}

// A point id of the lesson data: a text as it stands, a number as its decimal text.
std::string IdOf(const rapidjson::Value& lesson) {
    // The result is looked up among the keys of games.json, which are texts, so a numeric 1203
    // must become "1203". A lesson without a usable id gives the empty text.
    if (!lesson.IsObject() || !lesson.HasMember("Id")) {
        return std::string();
    }
    const rapidjson::Value& id = lesson["Id"];
    if (id.IsString()) {
        return id.GetString();
    }
    return id.IsInt64() ? std::to_string(id.GetInt64()) : std::string();
}

// The shared answer when data cannot be found; ResultCode is 0 here and 1 in the replies built
// below.
const char* const kNoResult = R"({"ResultCode":0,"ResultMessage":"nothing found","Value":null})";

}  // namespace

// Splits on "&" and the first "=" before decoding, so an escaped "&" or "=" stays inside its
// value. "a=1&b" gives a with "1" and b with an empty value. Order and repeated names are kept.
std::vector<std::pair<std::string, std::string>> InterfaceModule::DecodeForm(const std::string& body) {
    std::vector<std::pair<std::string, std::string>> fields;
    if (body.empty()) {
        return fields;
    }
    for (const std::string& field : SplitOn(body, "&")) {
        const size_t equals = field.find('=');
        const std::string name = field.substr(0, equals);
        const std::string value = equals == std::string::npos ? std::string() : field.substr(equals + 1);
        fields.emplace_back(PercentDecode(name, true), PercentDecode(value, true));
    }
    return fields;
}

// Values are kept as texts and unknown names are passed over. When a name comes twice the last
// value wins, except for "errquestions", whose records add up.
InterfaceModule::AnswerUpload InterfaceModule::DecodeUpload(const std::string& body) {
    AnswerUpload upload;
    for (const auto& field : DecodeForm(body)) {
        const std::string& name = field.first;
        const std::string& value = field.second;
        if (name == "gameid") upload.gameId = value;
        else if (name == "userId") upload.userId = value;
        else if (name == "spendTime") upload.spendTime = value;
        else if (name == "qokcount") upload.rightCount = value;
        else if (name == "qerrcount") upload.recordCount = value;
        else if (name == "score") upload.score = value;
        else if (name == "errquestions") {
            // "{id==question==answer==given}" per record; inside, "%", "{", "}" and "=" come escaped.
            size_t at = 0;
            // The form decoding has already removed one layer of escapes. A value that is now
            // "{12==3%2B4==7==8}" is split first and decoded after, giving 12, "3+4", 7 and 8;
            // decoding first would let an escaped "=" or "}" cut a record in the wrong place.
            while (at < value.size()) {
                const size_t close = value.find('}', at);
                // Each record must start right where the last one ended. On the first bad one
                // parsing stops and wellFormed turns false, but the records read before it stay.
                if (value[at] != '{' || close == std::string::npos) {
                    upload.wellFormed = false;
                    break;
                }
                const std::vector<std::string> parts = SplitOn(value.substr(at + 1, close - at - 1), "==");
                if (parts.size() != 4) {
                    upload.wellFormed = false;
                    break;
                }
                // "+" is passed through here, since it is a plus sign of the question and no
                // longer a form-encoded space.
                upload.records.push_back({PercentDecode(parts[0], false), PercentDecode(parts[1], false),
                                          PercentDecode(parts[2], false), PercentDecode(parts[3], false)});
                at = close + 1;
            }
        }
    }
    return upload;
}

// The key becomes part of a file name, so only these four are accepted. The file's text is sent as
// it stands, without being parsed; an unreadable file gives kNoResult.
std::string InterfaceModule::GradeVersionReply(const std::string& siteKey) const {
    if (siteKey != "yuwen" && siteKey != "yingyu" && siteKey != "shuxue" && siteKey != "kexue") {
        return kNoResult;
    }
    std::string body;
    std::string error;
    return ReadWholeFile(lessons_ + "/versions_" + siteKey + ".json", body, error) ? body : kNoResult;
}

std::string InterfaceModule::CoursesReply(const std::string& gradeCode, const std::string& userId) const {
    rapidjson::Document data;
    // The default courses stand in for a grade code that is not a plain name as well as for a
    // grade file that is missing or does not parse. Only when the default fails too is there no
    // result.
    if (!(IsPlainName(gradeCode) && ReadJson(lessons_ + "/courses_" + gradeCode + ".json", data)) &&
        !ReadJson(lessons_ + "/courses_default.json", data)) {
        return kNoResult;
    }
    rapidjson::Document games;
    // A failure is ignored on purpose of the reply: games then stays null, the lessons are still
    // listed and each gets 0 stars.
    ReadJson(lessons_ + "/games.json", games);
    rapidjson::Document reply(rapidjson::kObjectType);
    auto& alloc = reply.GetAllocator();
    rapidjson::Value units(rapidjson::kArrayType);
    if (data.IsObject() && data.HasMember("units") && data["units"].IsArray()) {
        for (auto& unit : data["units"].GetArray()) {
            // A deep copy into the reply's own allocator, because the star counts are added to it
            // and the loaded document must stay unchanged while it is walked.
            rapidjson::Value copy(unit, alloc);
            if (copy.HasMember("Children") && copy["Children"].IsArray()) {
                for (auto& lesson : copy["Children"].GetArray()) {
                    int stars = 0;
                    const std::string id = IdOf(lesson);
                    if (games.IsObject() && games.HasMember(id.c_str()) && games[id.c_str()].IsArray()) {
                        for (auto& game : games[id.c_str()].GetArray()) {
                            if (game.HasMember("GameID") && game["GameID"].IsInt()) {
                                // Each game gives one star per full mark, up to three: games with
                                // 5 and 1 full marks add 3 + 1 = 4 to the lesson. The id is turned
                                // into text because uploads are counted under the text the client
                                // sent.
                                stars += std::min(3, FullMarks(userId, std::to_string(game["GameID"].GetInt())));
                            }
                        }
                    }
                    lesson.AddMember("UserTotalStartCount", stars, alloc);
                }
            }
            units.PushBack(copy, alloc);
        }
    }
    rapidjson::Value value(rapidjson::kObjectType);
    value.AddMember("ClassItems", units, alloc);
    reply.AddMember("ResultCode", 1, alloc);
    reply.AddMember("ResultMessage", "", alloc);
    reply.AddMember("Value", value, alloc);
    return Write(reply);
}

// Takes several point ids joined by commas and answers with one Key and Value pair for each id
// found in games.json, in the order asked. Unknown ids are left out, and an id given twice is
// answered twice.
std::string InterfaceModule::GameListReply(const std::string& textIds, const std::string& userId) const {
    rapidjson::Document games;
    if (!ReadJson(lessons_ + "/games.json", games) || !games.IsObject()) {
        return kNoResult;
    }
    rapidjson::Document reply(rapidjson::kObjectType);
    auto& alloc = reply.GetAllocator();
    rapidjson::Value lessons(rapidjson::kArrayType);
    for (const std::string& id : SplitOn(textIds, ",")) {
        if (!games.HasMember(id.c_str()) || !games[id.c_str()].IsArray()) {
            continue;
        }
        rapidjson::Value list(rapidjson::kArrayType);
        for (auto& game : games[id.c_str()].GetArray()) {
            rapidjson::Value copy(game, alloc);
            // A game without an integer GameID is still listed; its count is looked up under "0".
            const int gameId = copy.HasMember("GameID") && copy["GameID"].IsInt() ? copy["GameID"].GetInt() : 0;
            copy.AddMember("Count100", FullMarks(userId, std::to_string(gameId)), alloc);
            list.PushBack(copy, alloc);
        }
        rapidjson::Value lesson(rapidjson::kObjectType);
        // The key's text is copied into the allocator, since id lives only for this turn of the
        // loop and the reply is written after it.
        lesson.AddMember("Key", rapidjson::Value(id.c_str(), alloc), alloc);
        lesson.AddMember("Value", list, alloc);
        lessons.PushBack(lesson, alloc);
    }
    reply.AddMember("ResultCode", 1, alloc);
    reply.AddMember("Value", lessons, alloc);
    return Write(reply);
}

// Serves a single point with a flat list of games. Unlike an unreadable games.json, an empty or
// unknown id is still a success, with an empty list.
std::string InterfaceModule::PointGamesReply(const std::string& textId, const std::string& userId) const {
    rapidjson::Document games;
    if (!ReadJson(lessons_ + "/games.json", games) || !games.IsObject()) {
        return kNoResult;
    }
    rapidjson::Document reply(rapidjson::kObjectType);
    auto& alloc = reply.GetAllocator();
    rapidjson::Value list(rapidjson::kArrayType);
    if (!textId.empty() && games.HasMember(textId.c_str()) && games[textId.c_str()].IsArray()) {
        for (auto& game : games[textId.c_str()].GetArray()) {
            rapidjson::Value copy(game, alloc);
            const int gameId = copy.HasMember("GameID") && copy["GameID"].IsInt() ? copy["GameID"].GetInt() : 0;
            copy.AddMember("Count100", FullMarks(userId, std::to_string(gameId)), alloc);
            // One upload of any score sets IsStudy, whereas Count100 needs a score of 100.
            copy.AddMember("IsStudy", Studied(userId, std::to_string(gameId)), alloc);
            list.PushBack(copy, alloc);
        }
    }
    reply.AddMember("ResultCode", 1, alloc);
    reply.AddMember("ResultMessage", "", alloc);
    reply.AddMember("Value", list, alloc);
    return Write(reply);
}

// The handlers keep pointers to this module and, for the school record, to the server, so both
// must outlive the routes. Paths are regular expressions, hence the escaped dots. Only an accounts
// file that can be read but not loaded makes this fail.
bool InterfaceModule::Install(Registry& registry, std::string& error) {
    Server& server = registry.GetServer();
    lessons_ = server.DataPath(kLessonFolder);
    const std::string accounts = server.DataPath(AccountStore::kFile);
    std::string text;
    std::string missing;
    // A data folder without accounts (a test's own) knows no school record.
    if (ReadWholeFile(accounts, text, missing) && !accounts_.Load(accounts, error)) {
        return false;
    }
    registry.Get(
        "/GameGroupInterface/FindUserInfoByID\\.ashx",
        [this, &server](const httplib::Request& request, httplib::Response& response) {
            const std::string siteId = request.get_param_value("userid");
            {
                std::lock_guard<std::mutex> lock(mutex_);
                userInfoRequests_.push_back(siteId);
            }
            // The site id is tried first, so a number that is both one account's site id and
            // another's user id finds the former.
            const Account* account = accounts_.FindBySiteId(siteId);
            // The contest asks by user id: the marquee for a winner, the table for a player.
            if (!account && !siteId.empty() && siteId.size() <= 9 &&
                siteId.find_first_not_of("0123456789") == std::string::npos) {
                account = accounts_.Find(std::stoi(siteId));
            }
            response.set_content(account ? EncodeSchoolRecord(*account, server.BaseUrl()) : std::string(),
                                 "text/plain; charset=utf-8");
        },
        "GameGroupInterface/FindUserInfoByID.ashx?userid=<site id or user id>");
    registry.Get(
        "/gamegroupinterface/GetGradeVersionList\\.ashx",
        [this](const httplib::Request& request, httplib::Response& response) {
            response.set_content(GradeVersionReply(request.get_param_value("siteKey")),
                                 "application/json; charset=utf-8");
        },
        "gamegroupinterface/GetGradeVersionList.ashx?siteKey=<yuwen|yingyu|shuxue|kexue>");
    registry.Get(
        "/gamegroupinterface/GetCoursesList\\.ashx",
        [this](const httplib::Request& request, httplib::Response& response) {
            response.set_content(
                CoursesReply(request.get_param_value("gradeCode"), request.get_param_value("userid")),
                "application/json; charset=utf-8");
        },
        "gamegroupinterface/GetCoursesList.ashx?gradeCode=<code>[&isep=ayes&include2to3=yes&userid=<user id>]");
    registry.Get(
        "/gamegroupinterface/GetGameList\\.ashx",
        [this](const httplib::Request& request, httplib::Response& response) {
            response.set_content(PointGamesReply(request.get_param_value("textId"), request.get_param_value("userid")),
                                 "application/json; charset=utf-8");
        },
        "gamegroupinterface/GetGameList.ashx?textId=<point id>&userid=<user id>");
    registry.Get(
        "/GameGroupInterface/InterBusi/GetGameListByMultTextId",
        [this](const httplib::Request& request, httplib::Response& response) {
            response.set_content(GameListReply(request.get_param_value("textId"), request.get_param_value("userid")),
                                 "application/json; charset=utf-8");
        },
        "GameGroupInterface/InterBusi/GetGameListByMultTextId?textId=<ids joined by \",\">&userid=<user id>&"
        "include2to3=yes");
    const std::string sets = server.DataPath(kSetFolder);
    registry.Get(
        "/gamegroupinterface/GameInterface_v3\\.ashx",
        [this, sets](const httplib::Request& request, httplib::Response& response) {
            SetRequest seen{request.get_param_value("UserId"), request.get_param_value("gameid"),
                            request.get_param_value("include2to3")};
            {
                std::lock_guard<std::mutex> lock(mutex_);
                setRequests_.push_back(seen);
            }
            std::string body;
            std::string readError;
            // The id names the file, so it must be a number before the disk is touched; otherwise
            // the body stays empty. The request has been recorded by then in either case.
            if (IsNumber(seen.gameId) && !ReadWholeFile(sets + "/" + seen.gameId + ".xml", body, readError)) {
                body.clear();  // an unknown game: the service answers with nothing
            }
            response.set_content(body, "text/xml; charset=utf-8");
        },
        "gamegroupinterface/GameInterface_v3.ashx?UserId=<user id>&gameid=<game id>&include2to3=yes");

    registry.Post(
        "/gamegroupinterface/UserErrorQuestion\\.ashx",
        [this](const httplib::Request& request, httplib::Response& response) {
            AnswerUpload upload = DecodeUpload(request.body);
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // Compared as text, so only "100" counts and "100.0" does not. This must come
                // before the move below, which empties the ids used as the key.
                if (upload.score == "100") {
                    ++fullMarks_[{upload.userId, upload.gameId}];
                }
                uploads_.push_back(std::move(upload));
            }
            // The answer is the same for a malformed upload, which is stored with its wellFormed
            // flag.
            response.set_content("1", "text/plain; charset=utf-8");
        },
        "gamegroupinterface/UserErrorQuestion.ashx? (POST: gameid, userId, spendTime, qokcount, qerrcount, score, "
        "errquestions)");

    const std::string flaky = server.DataPath("files/pic/flaky.png");
    registry.Get(
        "/pic/flaky\\.png",
        [this, flaky](const httplib::Request&, httplib::Response& response) {
            int seen = 0;
            {
                std::lock_guard<std::mutex> lock(mutex_);
                // The number is taken under the lock into a local, so that requests arriving
                // together each get their own and exactly the first kFlakyFailures of them are
                // refused.
                seen = ++flakyRequests_;
            }
            std::string body;
            std::string readError;
            if (seen <= kFlakyFailures || !ReadWholeFile(flaky, body, readError)) {
                response.status = 500;
                response.set_content("try again", "text/plain; charset=utf-8");
                return;
            }
            response.set_content(body, "image/png");
        },
        "pic/flaky.png (500 to its first three requests)");
    return true;
}

// Returns a copy, as do the two getters below, so the caller can walk it while handlers go on
// adding.
std::vector<InterfaceModule::SetRequest> InterfaceModule::SetRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return setRequests_;
}

std::vector<std::string> InterfaceModule::UserInfoRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return userInfoRequests_;
}

std::vector<InterfaceModule::AnswerUpload> InterfaceModule::Uploads() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return uploads_;
}

// Takes mutex_, as Studied does, and the mutex is not recursive: neither may be called with it
// held. A pair never uploaded with "100" gives 0 and adds no entry to the map. Ids are matched as
// texts, so "007" and "7" are different games.
int InterfaceModule::FullMarks(const std::string& userId, const std::string& gameId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto found = fullMarks_.find({userId, gameId});
    return found == fullMarks_.end() ? 0 : found->second;
}

bool InterfaceModule::Studied(const std::string& userId, const std::string& gameId) const {
    std::lock_guard<std::mutex> lock(mutex_);
    // Walks the uploads from the oldest on, so a lookup that finds nothing costs time in
    // proportion to all uploads kept.
    for (const AnswerUpload& upload : uploads_) {
        if (upload.userId == userId && upload.gameId == gameId) {
            return true;
        }
    }
    return false;
}

// Counts the refused requests as well as the served ones.
int InterfaceModule::FlakyRequests() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return flakyRequests_;
}

}  // namespace devserver

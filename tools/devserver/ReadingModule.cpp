/*
 * Plays the reading service: week and day lists, explanations, stars, story recordings and voice
 * uploads, as JSON over HTTP. Load turns the data file into weeks_ and days_, placing the weeks
 * relative to the current date, and the list methods write them out through Envelope. Stars, takes
 * and uploads are collected from requests into maps, each guarded by a mutex, and are not written
 * to disk here. Install loads the data before it registers routes, so a request finds the lists
 * complete.
 */
#include "ReadingModule.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <algorithm>
#include <cstdlib>

#include "DataFiles.h"
#include "Server.h"

namespace devserver {

namespace {

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

// A local day as YYYY-MM-DD with its ISO week. The ISO year can differ from the day's own:
// 2024-12-30 lies in week 1 of 2025.
struct Date {
    std::string day;
    int isoYear = 0;
    int isoWeek = 0;
};

// Dates at local noon, so that a change of summer time cannot move a day.
std::time_t Noon(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    local.tm_hour = 12;
    local.tm_min = 0;
    local.tm_sec = 0;
    // The flag from localtime_r belongs to the original hour; -1 lets mktime work out whether
    // summer time holds at noon.
    local.tm_isdst = -1;
    return std::mktime(&local);
}

std::time_t AddDays(std::time_t t, int days) {
    std::tm local{};
    localtime_r(&t, &local);
    // The day may leave the month's range in either direction, as mktime normalises it: 31 January
    // plus 1 becomes 1 February. Adding to the calendar day rather than in seconds keeps the hour
    // of the clock when summer time changes.
    local.tm_mday += days;
    local.tm_isdst = -1;
    return std::mktime(&local);
}

Date DateOf(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    char text[32];
    Date date;
    std::strftime(text, sizeof text, "%F", &local);
    date.day = text;
    // %G is the year that belongs to the week of %V. The calendar year %Y would give week 1 the
    // wrong year at the end of December.
    std::strftime(text, sizeof text, "%G", &local);
    date.isoYear = std::atoi(text);
    std::strftime(text, sizeof text, "%V", &local);
    date.isoWeek = std::atoi(text);
    return date;
}

std::time_t MondayOf(std::time_t t) {
    std::tm local{};
    localtime_r(&t, &local);
    // tm_wday counts from Sunday as 0, so this is the number of days since Monday: 0 on Monday, 2
    // on Wednesday, 6 on Sunday. The time of day is kept.
    return AddDays(t, -((local.tm_wday + 6) % 7));
}

void ReplaceAll(std::string& text, const std::string& pattern, const std::string& value) {
    // Going on behind the inserted value keeps a value that contains the pattern from being
    // expanded without end.
    for (std::size_t at = text.find(pattern); at != std::string::npos; at = text.find(pattern, at + value.size())) {
        text.replace(at, pattern.size(), value);
    }
}

// A missing member or one of another type reads as an empty string, so optional fields in the data
// need no checks. The value passed must be an object.
std::string TextOf(const rapidjson::Value& object, const char* key) {
    auto found = object.FindMember(key);
    return found != object.MemberEnd() && found->value.IsString() ? found->value.GetString() : std::string();
}

// A missing or non-integer member reads as 0, which callers cannot tell from a written 0; DayList
// takes a day id of 0 as none given.
int IntOf(const rapidjson::Value& object, const char* key) {
    auto found = object.FindMember(key);
    return found != object.MemberEnd() && found->value.IsInt() ? found->value.GetInt() : 0;
}

void Key(Writer& w, const char* key, const std::string& value) {
    w.Key(key);
    w.String(value.c_str(), static_cast<rapidjson::SizeType>(value.size()));
}

void Key(Writer& w, const char* key, int value) {
    w.Key(key);
    w.Int(value);
}

// The reading service's envelope around what `value` writes.
template <class F>
std::string Envelope(int code, F value) {
    // A code of 1 is success and calls value, which must write exactly one JSON value after the
    // key. With any other code value is not called and null is written, so failing callers can
    // pass an empty function.
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    w.StartObject();
    Key(w, "ResultCode", code);
    Key(w, "ResultMessage", std::string(code == 1 ? "成功" : "没有数据"));
    w.Key("Value");
    if (code == 1) {
        value(w);
    } else {
        w.Null();
    }
    w.EndObject();
    return buffer.GetString();
}

bool IntParam(const httplib::Request& request, const char* name, int& value) {
    if (!request.has_param(name)) {
        return false;
    }
    const std::string text = request.get_param_value(name);
    char* end = nullptr;
    const long read = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: *end refuses "12a", and the test for empty is needed
    // because there *end is the terminator as well. The bounds let the cast to int keep the value.
    // On failure the caller's variable is left as it was.
    if (text.empty() || *end != '\0' || read < -2147483647L || read > 2147483647L) {
        return false;
    }
    value = static_cast<int>(read);
    return true;
}

void Reply(httplib::Response& response, const std::string& body) {
    response.set_content(body, "application/json; charset=utf-8");
}

}  // namespace

// Takes the time as a parameter, so the same text and time give the same dates. The shape is
// checked before any member is changed, and a refused text leaves the earlier data in place.
bool ReadingModule::Load(const std::string& text, const std::string& root, std::time_t now, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    // Each HasMember comes before the matching doc[...], because RapidJSON requires the member to
    // exist there; the short-circuit keeps that order.
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("weeks") || !doc["weeks"].IsArray() ||
        !doc.HasMember("days") || !doc["days"].IsArray() || !doc.HasMember("lastYear") ||
        !doc["lastYear"].IsObject() || !doc.HasMember("shortDate") || !doc["shortDate"].IsObject()) {
        error = std::string(kDataFile) + " is not the reading data";
        return false;
    }
    root_ = root;
    grade_ = IntOf(doc, "grade");
    refusedWeek_ = IntOf(doc, "refusedWeek");
    refusedGrade_ = IntOf(doc, "refusedGrade");
    days_.clear();
    for (const rapidjson::Value& d : doc["days"].GetArray()) {
        if (!d.IsObject()) {
            continue;
        }
        Day day;
        day.type = IntOf(d, "Type");
        day.id = IntOf(d, "Id");
        day.title = TextOf(d, "Title");
        day.contents = TextOf(d, "Contents");
        // Only the contents may carry the address placeholder; titles and explanations are taken
        // as written.
        ReplaceAll(day.contents, "${root}", root_);
        day.explain = TextOf(d, "Explain");
        days_.push_back(day);
    }

    // Builds a week from its texts in the data and the Monday it is placed on; every date field,
    // the ISO year and the week number follow from that Monday.
    auto make = [](const rapidjson::Value& w, std::time_t monday) {
        Week week;
        week.id = IntOf(w, "id");
        week.title = TextOf(w, "title");
        week.explain = TextOf(w, "explain");
        const Date first = DateOf(monday);
        week.monday = first.day;
        week.sunday = DateOf(AddDays(monday, 6)).day;
        week.years = first.isoYear;
        week.weeks = first.isoWeek;
        week.stime = week.monday + " 00:00:00";
        week.etime = week.sunday + " 23:59:59";
        return week;
    };

    // Noon comes first, so that all the day steps below start from the middle of a day.
    const std::time_t thisMonday = MondayOf(Noon(now));
    const Date today = DateOf(thisMonday);
    // Last year's week with this week's number: 52 weeks back, or 53 after a long year.
    std::time_t lastYear = AddDays(thisMonday, -52 * 7);
    // In week 10 of 2021, 52 weeks back is week 11 of 2020, because 2020 had 53 weeks; the numbers
    // differ, and 53 weeks back gives week 10.
    if (DateOf(lastYear).isoWeek != today.isoWeek) {
        lastYear = AddDays(thisMonday, -53 * 7);
    }
    weeks_.clear();
    // weeks_ keeps the order in which WeekList sends it: last year's week, the short-date week,
    // then the data's list.
    weeks_.push_back(make(doc["lastYear"], lastYear));
    Week shortDate = make(doc["shortDate"], AddDays(lastYear, -7));
    // This week lies one before last year's, and its start time is replaced by the data's own
    // text, which need not have the form make produces.
    shortDate.stime = TextOf(doc["shortDate"], "stime");
    weeks_.push_back(shortDate);
    const auto& list = doc["weeks"].GetArray();
    const int count = static_cast<int>(list.Size());
    for (int i = 0; i < count; ++i) {
        if (list[i].IsObject()) {
            // The last item is the current week and each earlier one lies a week further back: of
            // three items, the first is 14 days back, the second 7 and the third 0. An item that
            // is no object is left out but still takes up its week.
            weeks_.push_back(make(list[i], AddDays(thisMonday, -7 * (count - 1 - i))));
        }
    }
    return true;
}

// Returns the first week with this id, or null. The pointer leads into weeks_ and holds until Load
// fills it again.
const ReadingModule::Week* ReadingModule::FindWeek(int id) const {
    for (const Week& week : weeks_) {
        if (week.id == id) {
            return &week;
        }
    }
    return nullptr;
}

std::string ReadingModule::WeekList(int gradeId) const {
    // Only the refused grade gets the failure envelope. Any other grade the data does not cover
    // succeeds with an empty list, so a client meets both cases.
    return Envelope(gradeId == refusedGrade_ ? 0 : 1, [&](Writer& w) {
        w.StartObject();
        w.Key("List");
        w.StartArray();
        // The conditional yields a temporary vector, a copy of weeks_ or an empty one, which the
        // range-for keeps alive for the whole loop.
        for (const Week& week : gradeId == grade_ ? weeks_ : std::vector<Week>()) {
            w.StartObject();
            Key(w, "Id", week.id);
            Key(w, "Years", week.years);
            Key(w, "Weeks", week.weeks);
            Key(w, "Gradeid", grade_);
            Key(w, "STime", week.stime);
            Key(w, "ETime", week.etime);
            Key(w, "Title", week.title);
            Key(w, "Pics", root_ + "sample/dot.png");
            Key(w, "Explain", week.explain);
            Key(w, "CreateTime", week.monday + " 08:00:00");
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
    });
}

std::string ReadingModule::DayList(int weekId) const {
    const Week* week = FindWeek(weekId);
    // The refused week fails even if it is among the weeks; an unknown week succeeds with an empty
    // array.
    return Envelope(weekId == refusedWeek_ ? 0 : 1, [&](Writer& w) {
        w.StartArray();
        if (week) {
            std::tm monday{};
            // Turns the text made by DateOf back into a time. struct tm counts years from 1900 and
            // months from 0, hence the two corrections, and noon keeps the day steps below clear
            // of summer time.
            std::sscanf(week->monday.c_str(), "%d-%d-%d", &monday.tm_year, &monday.tm_mon, &monday.tm_mday);
            monday.tm_year -= 1900;
            monday.tm_mon -= 1;
            monday.tm_hour = 12;
            monday.tm_isdst = -1;
            const std::time_t first = std::mktime(&monday);
            // All weeks share the same days; what differs between them are the generated ids, the
            // week's id and the dates.
            for (std::size_t d = 0; d < days_.size(); ++d) {
                const Day& day = days_[d];
                // A day without an id of its own gets one from its week: week 12, index 3 becomes
                // 123. These stay apart between weeks only up to ten days, since index 10 of week
                // 12 would be 130, the first of week 13.
                const int id = day.id != 0 ? day.id : week->id * 10 + static_cast<int>(d);
                w.StartObject();
                Key(w, "ShareUrl", root_ + "tolvane/page/spring.html?share=" + std::to_string(id));
                Key(w, "IsColl", 0);
                Key(w, "Userbd", 0);
                Key(w, "BDUrl", std::string());
                Key(w, "IsFree", 1);
                Key(w, "Score", 0);
                Key(w, "Briefing", day.explain);
                Key(w, "Id", id);
                Key(w, "WId", week->id);
                Key(w, "Title", day.title);
                Key(w, "AppPics", root_ + "sample/dot.png");
                Key(w, "Pics", root_ + "sample/dot.png");
                Key(w, "BackGroundPIC", root_ + "sample/dot.png");
                // The day's date is the week's Monday plus its index, so the order in the data
                // decides the weekday.
                Key(w, "UseDay", DateOf(AddDays(first, static_cast<int>(d))).day);
                Key(w, "DayTag", std::string());
                Key(w, "Type", day.type);
                Key(w, "Contents", day.contents);
                Key(w, "CreateTime", week->monday + " 08:00:00");
                Key(w, "Explain", day.explain);
                Key(w, "Orders", static_cast<int>(d));
                w.EndObject();
            }
        }
        w.EndArray();
    });
}

std::string ReadingModule::Explanations(int weekId) const {
    const Week* week = FindWeek(weekId);
    return Envelope(weekId == refusedWeek_ ? 0 : 1, [&](Writer& w) {
        w.StartArray();
        if (week) {
            w.StartObject();
            // The week's own explanation leads the array as type 0, order 0. The days follow from
            // order 1, one higher than the Orders that DayList gives them.
            Key(w, "Type", 0);
            Key(w, "Orders", 0);
            Key(w, "Title", week->title);
            Key(w, "Explain", week->explain);
            w.EndObject();
            for (std::size_t d = 0; d < days_.size(); ++d) {
                w.StartObject();
                Key(w, "Type", days_[d].type);
                Key(w, "Orders", static_cast<int>(d) + 1);
                Key(w, "Title", days_[d].title);
                Key(w, "Explain", days_[d].explain);
                w.EndObject();
            }
        }
        w.EndArray();
    });
}

std::string ReadingModule::Stars(int rid, const std::string& userId) {
    std::array<int, 4> stars{};
    {
        // The lock covers only the copy; the JSON is written after it is released. Using find
        // rather than [] means that reading stars does not create an entry, and an unknown pair
        // shows zeros.
        std::lock_guard<std::mutex> lock(starsMutex_);
        auto found = stars_.find({rid, userId});
        if (found != stars_.end()) {
            stars = found->second;
        }
    }
    return Envelope(1, [&](Writer& w) {
        w.StartObject();
        // The keys follow the type ids: AddStars stores type 1 at index 0, which is sent as ROne.
        // The numbers go out as strings.
        const char* keys[] = {"ROne", "RTwo", "RThree", "RFour"};
        for (int i = 0; i < 4; ++i) {
            Key(w, keys[i], std::to_string(stars[static_cast<std::size_t>(i)]));
        }
        w.EndObject();
    });
}

bool ReadingModule::AddStars(int rid, const std::string& userId, int typeId, int stars) {
    // Also protects the array index below, which is typeId - 1 and must lie between 0 and 3.
    if (typeId < 1 || typeId > 4 || stars < 0 || stars > 3) {
        return false;
    }
    std::lock_guard<std::mutex> lock(starsMutex_);
    // The first star of a book and user creates the entry, with the other types at 0.
    int& held = stars_[{rid, userId}][static_cast<std::size_t>(typeId - 1)];
    // Only a better result counts: 3 followed by 1 stays 3, and the call still succeeds.
    held = std::max(held, stars);
    return true;
}

namespace {

// The number of story pages of a book: the items of its recording list; 0 when it has none.
int StoryPageCount(int rid, const std::string& dataDir) {
    std::string text;
    std::string error;
    // The book's config is read from disk on every call. A missing or unreadable file counts as a
    // book without pages, and the error text is dropped.
    if (rid <= 0 || !ReadWholeFile(dataDir + "/reading/books/" + std::to_string(rid) + "/config.json", text, error)) {
        return 0;
    }
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember("Catalog") || !doc["Catalog"].IsArray()) {
        return 0;
    }
    for (const rapidjson::Value& entry : doc["Catalog"].GetArray()) {
        // The first catalog entry with id 3 and an array as its list decides; later ones are not
        // looked at.
        if (entry.IsObject() && IntOf(entry, "id") == 3 && entry.HasMember("list") && entry["list"].IsArray()) {
            return static_cast<int>(entry["list"].Size());
        }
    }
    return 0;
}

}  // namespace

std::string ReadingModule::Story(int rid, const std::string& userId, const std::string& dataDir) {
    // The file is read before the lock is taken, so other requests do not wait for the disk.
    const int pages = StoryPageCount(rid, dataDir);
    std::map<int, std::string> posted;
    {
        std::lock_guard<std::mutex> lock(takesMutex_);
        auto found = takes_.find({rid, userId});
        if (found != takes_.end()) {
            // A copy, so that the answer can be written without holding the lock.
            posted = found->second;
        }
    }
    return Envelope(1, [&](Writer& w) {
        w.StartArray();
        for (int i = 1; i <= pages; ++i) {
            // Page ids are the book's id times 100 plus the page from 1: book 12 with three pages
            // has 1201 to 1203. PostTake accepts exactly this range, so the two must change
            // together.
            const int sid = rid * 100 + i;
            w.StartObject();
            Key(w, "Id", sid);
            // A page without a take is still listed, with an empty address.
            Key(w, "UserSound", posted.count(sid) ? posted[sid] : std::string());
            w.EndObject();
        }
        w.EndArray();
    });
}

bool ReadingModule::PostTake(int rid, const std::string& userId, int sid, const std::string& address,
                             const std::string& dataDir) {
    const int pages = StoryPageCount(rid, dataDir);
    // For book 12 with three pages, 1200 and 1204 are refused. A book without pages refuses every
    // sid, as the range is then empty.
    if (address.empty() || sid <= rid * 100 || sid > rid * 100 + pages) {
        return false;
    }
    std::lock_guard<std::mutex> lock(takesMutex_);
    // A new take for the same page replaces the earlier address. Only the address is kept here;
    // the sound itself is stored by KeepUpload.
    takes_[{rid, userId}][sid] = address;
    return true;
}

std::string ReadingModule::KeepUpload(const std::string& bytes) {
    // An empty name is the sign of refusal, for an empty upload as well as one that is too large.
    if (bytes.empty() || bytes.size() > kMaxTake) {
        return std::string();
    }
    std::lock_guard<std::mutex> lock(takesMutex_);
    // The counter is advanced under the lock, so no two uploads share a name. The form must match
    // the pattern of the download route in Install, or the address handed out would lead nowhere.
    const std::string name = "take" + std::to_string(nextUpload_++) + ".mp3";
    uploads_[name] = bytes;
    return name;
}

bool ReadingModule::Upload(const std::string& name, std::string& bytes) const {
    std::lock_guard<std::mutex> lock(takesMutex_);
    auto found = uploads_.find(name);
    if (found == uploads_.end()) {
        return false;
    }
    // Copies the bytes out under the lock, so the caller can send them after it is released.
    bytes = found->second;
    return true;
}

bool ReadingModule::Install(Registry& registry, std::string& error) {
    Server& server = registry.GetServer();
    std::string text;
    // Load runs only if the file could be read, and either failure ends the installation before a
    // route exists.
    if (!ReadWholeFile(server.DataPath(kDataFile), text, error) ||
        !Load(text, server.BaseUrl(), std::time(nullptr), error)) {
        return false;
    }
    registry.Get(
        "/IOS/NewQRLMListByWeekID",
        [this, &server](const httplib::Request& request, httplib::Response& response) {
            // Recorded before the parameters are checked, so a malformed request shows up in the
            // record too.
            server.Record(RequestRecord(request, {"wid", "userid"}));
            int weekId = 0;
            Reply(response, IntParam(request, "wid", weekId) ? DayList(weekId) : Envelope(0, [](Writer&) {}));
        },
        "IOS/NewQRLMListByWeekID?wid=<week>&userid=<user>");
    // The server matches a route against the whole path, so this one does not take requests for
    // the longer NewQRLMListByWeekID.
    registry.Get(
        "/IOS/NewQRLMList",
        [this, &server](const httplib::Request& request, httplib::Response& response) {
            server.Record(RequestRecord(request, {"gradeid"}));
            int gradeId = 0;
            Reply(response, IntParam(request, "gradeid", gradeId) ? WeekList(gradeId) : Envelope(0, [](Writer&) {}));
        },
        "IOS/NewQRLMList?gradeid=<grade>&p=1&ps=50");
    registry.Get(
        "/IOS/NewQRLMExplain",
        [this, &server](const httplib::Request& request, httplib::Response& response) {
            server.Record(RequestRecord(request, {"wid"}));
            int weekId = 0;
            Reply(response, IntParam(request, "wid", weekId) ? Explanations(weekId) : Envelope(0, [](Writer&) {}));
        },
        "IOS/NewQRLMExplain?wid=<week>");
    registry.Get(
        "/IOS/NewQRLMReadUserStar",
        [this, &server](const httplib::Request& request, httplib::Response& response) {
            server.Record(RequestRecord(request, {"rid", "userid"}));
            int rid = 0;
            // The book must be a number, while the user id is taken as any text; it only serves as
            // part of the key.
            Reply(response, IntParam(request, "rid", rid) && request.has_param("userid")
                                ? Stars(rid, request.get_param_value("userid"))
                                : Envelope(0, [](Writer&) {}));
        },
        "IOS/NewQRLMReadUserStar?rid=<book>&userid=<user>");
    registry.Get(
        "/IOS/NewQRLMReadUserStarAdd",
        [this, &server](const httplib::Request& request, httplib::Response& response) {
            server.Record(RequestRecord(request, {"rid", "userid", "typeid", "star"}));
            int rid = 0;
            int typeId = 0;
            int stars = 0;
            // The chain stops at the first missing or malformed parameter, so AddStars sees only
            // values that were really sent.
            const bool ok = IntParam(request, "rid", rid) && IntParam(request, "typeid", typeId) &&
                            IntParam(request, "star", stars) && request.has_param("userid") &&
                            AddStars(rid, request.get_param_value("userid"), typeId, stars);
            // The value is null either way; only the result code tells whether the stars were
            // accepted.
            Reply(response, Envelope(ok ? 1 : 0, [](Writer& w) { w.Null(); }));
        },
        "IOS/NewQRLMReadUserStarAdd?rid=<book>&userid=<user>&typeid=<1-4>&star=<stars>");
    registry.Get(
        "/IOS/NewQRLMReadStory",
        [this, &server](const httplib::Request& request, httplib::Response& response) {
            server.Record(RequestRecord(request, {"rid", "userid"}));
            int rid = 0;
            Reply(response, IntParam(request, "rid", rid) && request.has_param("userid")
                                ? Story(rid, request.get_param_value("userid"), server.DataPath(""))
                                : Envelope(0, [](Writer&) {}));
        },
        "IOS/NewQRLMReadStory?rid=<book>&userid=<user>");
    registry.Get(
        "/IOS/NewQRLMStoryUserInfo",
        [this, &server](const httplib::Request& request, httplib::Response& response) {
            server.Record(RequestRecord(request, {"userid", "rid", "sid"}));
            int rid = 0;
            int sid = 0;
            // PostTake comes last and runs only when the numbers have been parsed and both texts
            // are present.
            const bool ok = IntParam(request, "rid", rid) && IntParam(request, "sid", sid) &&
                            request.has_param("userid") && request.has_param("Sound") &&
                            PostTake(rid, request.get_param_value("userid"), sid, request.get_param_value("Sound"),
                                     server.DataPath(""));
            Reply(response, Envelope(ok ? 1 : 0, [](Writer& w) { w.Null(); }));
        },
        "IOS/NewQRLMStoryUserInfo?userid=<user>&rid=<book>&sid=<page>&Sound=<address>");
    registry.Post(
        "/upload/voice",
        [this, &server](const httplib::Request& request, httplib::Response& response) {
            const std::string name = KeepUpload(request.body);
            if (name.empty()) {
                server.Record("POST upload refused, " + std::to_string(request.body.size()) + " bytes");
                // The same status answers an empty body and one that is too large; the record
                // keeps the size to tell them apart.
                response.status = 413;
                return;
            }
            server.Record("POST upload " + name + ", " + std::to_string(request.body.size()) + " bytes");
            // This answer has no envelope. The name needs no JSON escaping, as it consists of
            // letters, digits and a dot.
            Reply(response, "{\"url\":\"" + server.BaseUrl() + "upload/voice/" + name + "\"}");
        },
        "upload/voice (POST, the file's bytes, at most 1 MiB): {\"url\": <its address>}");
    // The pattern admits only names of the form KeepUpload makes; they are looked up in memory,
    // not on disk.
    registry.Get(
        R"(/upload/voice/(take\d+\.mp3))",
        [this, &server](const httplib::Request& request, httplib::Response& response) {
            std::string bytes;
            const std::string name = request.matches[1];
            server.Record("GET upload " + name);
            if (!Upload(name, bytes)) {
                response.status = 404;
                return;
            }
            response.set_content(bytes, "audio/mpeg");
        },
        "upload/voice/<name>: an uploaded take");
    registry.Get(
        "/mobile/TMActivity/JoinSomeDay",
        [&server](const httplib::Request& request, httplib::Response& response) {
            server.Record(RequestRecord(request, {"userid", "thisdayId"}));
            // Reports success for any request and stores nothing; the call can only be seen in the
            // record.
            Reply(response, Envelope(1, [](Writer& w) { w.Null(); }));
        },
        "mobile/TMActivity/JoinSomeDay?userid=<user>&thisdayId=<day>");
    return true;
}

}  // namespace devserver

#pragma once

#include <array>
#include <ctime>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "Module.h"

namespace devserver {

// The reading service: the weeks of a grade, a week's day entries and its explanations, from
// data/reading/weeks.json. The weeks are dated when the server starts: the last of them is the current ISO
// week, the others the weeks before it. Fault fixtures: a week of last year with the current week number, a
// week whose first day is not a date, and a week and a grade answered with ResultCode 0. Also the users'
// stars per book and their read-aloud takes, kept in memory.
class ReadingModule : public Module {
public:
    static constexpr const char* kDataFile = "reading/weeks.json";

    std::string Name() const override { return "reading"; }
    bool Install(Registry& registry, std::string& error) override;

    struct Day {
        int type = 0;
        int id = 0;  // a picture book's id; 0: the entry's own
        std::string title;
        std::string contents;
        std::string explain;
    };
    struct Week {
        int id = 0;
        int years = 0;  // ISO year and week of its Monday
        int weeks = 0;
        std::string monday;  // "%F" of its first day
        std::string sunday;
        std::string stime;  // as the list gives it
        std::string etime;
        std::string title;
        std::string explain;
    };

    // Loads the data as if today were `now` (tests); the web site root goes into the addresses.
    bool Load(const std::string& text, const std::string& root, std::time_t now, std::string& error);

    std::string WeekList(int gradeId) const;
    std::string DayList(int weekId) const;
    std::string Explanations(int weekId) const;
    const std::vector<Week>& Weeks() const { return weeks_; }
    // A user's stars in a book's four activities (video, quiz, cards, recording), kept in memory.
    std::string Stars(int rid, const std::string& userId);
    // Keeps the higher of the stars held and the stars added for activity typeId (1 to 4).
    bool AddStars(int rid, const std::string& userId, int typeId, int stars);

    // Read-aloud takes. A book's story pages are the items of its recording list (catalog id 3 of its
    // config.json under reading/books/), with the ids rid × 100 + 1, + 2, ...; each lists the address of the
    // user's take posted so far.
    static constexpr std::size_t kMaxTake = 1024 * 1024;
    std::string Story(int rid, const std::string& userId, const std::string& dataDir);
    bool PostTake(int rid, const std::string& userId, int sid, const std::string& address,
                  const std::string& dataDir);
    // An uploaded file kept under a name the server picks; "" when the body is empty or too large.
    std::string KeepUpload(const std::string& bytes);
    bool Upload(const std::string& name, std::string& bytes) const;

private:
    const Week* FindWeek(int id) const;

    int grade_ = 0;
    int refusedWeek_ = 0;
    int refusedGrade_ = 0;
    std::string root_;
    std::vector<Week> weeks_;  // in the list's order: the fault weeks, then the oldest to the current
    std::vector<Day> days_;
    std::mutex starsMutex_;
    std::map<std::pair<int, std::string>, std::array<int, 4>> stars_;
    mutable std::mutex takesMutex_;
    std::map<std::pair<int, std::string>, std::map<int, std::string>> takes_;  // (book, user) → sid → address
    std::map<std::string, std::string> uploads_;
    int nextUpload_ = 1;
};

}  // namespace devserver

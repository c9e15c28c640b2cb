#pragma once

#include <map>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include <boost/property_tree/ptree.hpp>

#include "Module.h"

namespace devserver {

class AccountStore;
class Server;

// The interface service's event endpoint: GET "/api/Transport/EventHandle?json=" (type 0, signed with a
// session id) and "/v1/rat/EventHandle?json=" (type 1). Each request's JSON must hold its members in the
// app's order, a six-digit "Noce" and an "SKey" that matches with the service's copy of the app key (the
// app's default setting); anything else is refused. The phone commands of registration, password reset and
// phone binding are answered over the account store, with the phone numbers of data/event_service.json and
// one SMS code for every number. The same requests come to "/api/Base/EventHandle?json=", the root the host
// hands over as "base_api_url", where "GetUserCanPlayGameCount" tells how many contest games a user may
// still play today (the file's "playCounts", kDefaultPlays for any other user; category 2, mental
// arithmetic, from data/arithmetic/challenges.json). "ArithmeticList" gives a grade's arithmetic challenges
// with their holders from that file. Nothing it records holds a
// password or a code, and phone numbers are masked.
class EventServiceModule : public Module {
public:
    static constexpr const char* kDataFile = "event_service.json";
    static constexpr const char* kAppKey = "TSLYD-EVSRV-LOCAL-SIGNK-EY001";
    static constexpr const char* kBaseApiPath = "/api/Base/EventHandle";
    static constexpr int kDefaultPlays = 3;

    std::string Name() const override { return "event-service"; }
    bool Install(Registry& registry, std::string& error) override;

    // The reply to one request's JSON text of that type (0 or 1). Any thread.
    std::string Handle(int type, const std::string& json);

    // For tests and the README: the code every number gets, the numbers with accounts.
    const std::string& SmsCode() const { return smsCode_; }
    // The password a sign-in would check now ("" for none): set by registration and the two changes.
    std::string PasswordOf(int userId) const;
    // "138****8000".
    static std::string Masked(const std::string& phone);

    // One account of a phone number.
    struct Person {
        int userId = 0;
        std::string name;
        std::string school;
        std::string avatar;  // the full URL
        bool teacher = false;
        bool fromBackup = false;
    };
    // The accounts a phone number signs in as, registered ones included; any thread.
    std::vector<Person> PeopleOfPhone(const std::string& phone) const;

    // Mental arithmetic: the question replies of data/arithmetic/games/<game id>.json, served as they stand.
    static constexpr const char* kArithmeticGames = "arithmetic/games";
    // A challenge taken over by an "ArithmeticAdd" with success 1 (the client's word: nothing checks it).
    struct ArithmeticHolder {
        std::string userId;
        std::string name;
        std::string avatar;  // the full URL
        int score = 0;
        int time = 0;
    };
    // The holder an upload made, if any; any thread.
    bool ArithmeticHolderOf(int gameId, ArithmeticHolder& holder) const;

private:
    using Parts = boost::property_tree::ptree;

    bool Load(const std::string& text, std::string& error);
    bool Registered(const std::string& phone) const;
    std::vector<Person> PeopleOf(const std::string& phone) const;
    const Person* FindPerson(int userId) const;
    std::string Dispatch(const std::string& cmd, const Parts& parts, int& code);
    bool LoadArithmeticGames(std::string& error);
    std::string ArithmeticSubjectList(const Parts& parts, int& code);
    std::string ArithmeticAdd(const Parts& parts, int& code);
    // Mental arithmetic: the challenges of each grade and the plays left (category 2).
    bool LoadArithmetic(std::string& error);
    std::string ArithmeticList(const Parts& parts, int& code);

    Server* server_ = nullptr;
    const AccountStore* store_ = nullptr;
    std::string smsCode_;
    mutable std::mutex mutex_;
    std::map<std::string, std::vector<int>> phones_;  // number -> its accounts
    std::set<int> fromBackup_;
    std::map<int, std::string> passwords_;
    std::map<int, int> plays_;  // contest games left today, by user
    struct Arena {
        int gameId = 0;
        std::string name;
        int holder = 0;  // 0: nobody holds it
        int score = 0;
        int time = 0;
    };
    struct ArithmeticGrade {
        int other = 0;  // today's challengers
        std::vector<Arena> arenas;
    };
    std::map<int, ArithmeticGrade> arithmetic_;  // by grade
    std::map<int, int> arithmeticPlays_;         // arithmetic games left today, by user
    std::vector<Person> added_;  // accounts made by registration, named by their phone
    int nextUserId_ = 30001;
    std::map<int, std::string> arithmeticGames_;  // game id -> reply text
    std::map<int, ArithmeticHolder> arithmeticHolders_;
};

}  // namespace devserver

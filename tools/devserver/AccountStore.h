#pragma once

#include <string>
#include <utility>
#include <vector>

#include "util/CUtlBuffer.h"

namespace devserver {

// One sample account of the game server: the sign-in record, the player record and the player's data.
struct Account {
    struct Item {
        int slot = 0;
        int itemId = 0;
        int count = 0;
        std::string properties;  // "name:value|" per property
    };
    struct Package {
        int id = 0;
        int value1 = 0;
        int value2 = 0;
        int slots = 0;
        std::vector<Item> items;
    };
    struct Task {
        int id = 0;
        std::vector<std::pair<int, int>> params;
        int type = 0;  // of the app's task table, for the tasks the server finishes itself
        int subType = 0;
    };
    using Pairs = std::vector<std::pair<int, int>>;

    int userId = 0;
    std::string name;
    bool teacher = false;
    int gender = 0;  // 0 girl, 1 boy
    std::string school[6];  // the fifth is the grade id
    int coins = 0;
    std::string logInText;
    int logInValue = 0;
    std::string avatarUrl;
    int grade = 0;
    int gold = 0;
    int love = 0;
    int title = 0;
    int x = 0;
    int y = 0;
    std::string facing;
    int body = 0;  // 0: the default body of the gender
    std::vector<int> armour;
    std::vector<Package> packages;
    std::vector<Task> tasks;
    Pairs history;  // task id -> Unix time finished
    std::vector<int> doneToday;  // in the history at the time a session first reads it
    int currentTitle = 0;
    Pairs titles;  // title id -> expiry (0 never)
    Pairs achievements;
    int points = 0;
    // The interface service's school record of the account, found by its site id (none when the id is
    // empty). Ten items, or the first nine for an account whose record is cut short.
    struct Site {
        std::string id;
        std::string school;
        std::string grade;
        std::string className;
        int items = 10;
    };
    Site site;
};

// The accounts of data/accounts.json, read once.
class AccountStore {
public:
    static constexpr const char* kFile = "accounts.json";

    bool Load(const std::string& path, std::string& error);
    const std::vector<Account>& Accounts() const { return accounts_; }
    // Null for an unknown user id.
    const Account* Find(int userId) const;
    // Null for an empty or unknown site id.
    const Account* FindBySiteId(const std::string& siteId) const;

private:
    std::vector<Account> accounts_;
};

// The one encoder of the records the game server sends for an account, in the app's wire form.
// The sign-in record: fourteen texts (what follows the sign-in reply's user id).
void EncodeLogInRecord(const Account& account, CUtlBuffer& out);
// A figure's company, sent with its player record.
struct Buddy {
    std::string text;
    int values[13] = {};
};
// The player record of a figure in a scene: the account at that place and facing, with its buddy or none.
void EncodeScenePlayer(const Account& account, int x, int y, const std::string& facing, const Buddy* buddy,
                       CUtlBuffer& out);
// The player record of world entry, with the server's Unix time in it: the scene player record at the
// account's own place, then the actor's fields.
void EncodePlayerRecord(const Account& account, int serverTime, CUtlBuffer& out);
// The bodies of the player-data replies.
void EncodePackages(const Account& account, CUtlBuffer& out);
void EncodeTasks(const Account& account, const Account::Pairs& history, CUtlBuffer& out);
void EncodeTitles(const Account& account, CUtlBuffer& out);
void EncodeAchievements(const Account& account, CUtlBuffer& out);
// The school record as the interface service answers it: "1|<uid>|<name>|x|x|x|<school>|<grade>|<class>|<avatar
// url>", cut to the account's number of items; the picture's address is below root.
std::string EncodeSchoolRecord(const Account& account, const std::string& root);

}  // namespace devserver

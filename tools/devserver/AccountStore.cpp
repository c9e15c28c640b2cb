/*
 * Reads the sample accounts from a JSON file into memory and writes them out as the records the
 * services send. Load fills the list through ReadAccount, the two finders hand out pointers into
 * that list, and the encoders turn one account into a flat run of numbers and texts. The records
 * carry no field names, so the order of the Put calls is the format: adding, dropping or moving
 * one shifts what the receiver reads after it.
 */
#include "AccountStore.h"

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

#include <exception>

namespace devserver {

namespace {

using boost::property_tree::ptree;

// Reads a JSON object whose keys are numbers: {"101": 5} becomes the pair (101, 5). A missing key
// gives an empty list; a key that does not start with a number throws, and Load turns that into
// its error. File order is kept.
Account::Pairs ReadPairs(const ptree& node, const char* key) {
    Account::Pairs pairs;
    if (auto child = node.get_child_optional(key)) {
        for (const auto& entry : *child) {
            pairs.emplace_back(std::stoi(entry.first), entry.second.get_value<int>());
        }
    }
    return pairs;
}

// Fields read without a default (user id, name, gender, school, and the ids and item fields
// further down) must be in the file: a missing one throws and fails the whole load.
Account ReadAccount(const ptree& node) {
    Account a;
    a.userId = node.get<int>("userId");
    a.name = node.get<std::string>("name");
    a.teacher = node.get<bool>("teacher", false);
    a.gender = node.get<int>("gender");
    int i = 0;
    for (const auto& text : node.get_child("school")) {
        // Texts past the sixth are ignored; with fewer, the remaining places stay empty but are
        // still sent.
        if (i < 6) a.school[i++] = text.second.get_value<std::string>();
    }
    a.coins = node.get<int>("coins", 0);
    a.logInText = node.get<std::string>("logInText", "");
    a.logInValue = node.get<int>("logInValue", 0);
    a.avatarUrl = node.get<std::string>("avatarUrl", "");
    a.grade = node.get<int>("grade", 0);
    a.gold = node.get<int>("gold", 0);
    a.love = node.get<int>("love", 0);
    a.title = node.get<int>("title", 0);
    a.x = node.get<int>("x", 0);
    a.y = node.get<int>("y", 0);
    a.facing = node.get<std::string>("facing", "rd");
    a.body = node.get<int>("body", 0);
    if (auto armour = node.get_child_optional("armour")) {
        for (const auto& item : *armour) a.armour.push_back(item.second.get_value<int>());
    }
    if (auto packages = node.get_child_optional("packages")) {
        for (const auto& p : *packages) {
            Account::Package package;
            package.id = p.second.get<int>("id");
            package.value1 = p.second.get<int>("value1", 0);
            package.value2 = p.second.get<int>("value2", 0);
            package.slots = p.second.get<int>("slots", 0);
            // A package must have an items list, though it may be empty.
            for (const auto& it : p.second.get_child("items")) {
                Account::Item item;
                item.slot = it.second.get<int>("slot");
                item.itemId = it.second.get<int>("item");
                item.count = it.second.get<int>("count");
                item.properties = it.second.get<std::string>("properties", "");
                // Grows the package to hold its highest item: 4 slots with an item in slot 6
                // become 7. EncodePackages walks just the slots below this count, so the item
                // would otherwise not be sent.
                if (item.slot >= package.slots) package.slots = item.slot + 1;
                package.items.push_back(item);
            }
            a.packages.push_back(package);
        }
    }
    if (auto tasks = node.get_child_optional("tasks")) {
        for (const auto& t : *tasks) {
            Account::Task task;
            task.id = t.second.get<int>("id");
            task.params = ReadPairs(t.second, "params");
            task.type = t.second.get<int>("type", 0);
            task.subType = t.second.get<int>("subType", 0);
            a.tasks.push_back(task);
        }
    }
    a.history = ReadPairs(node, "history");
    if (auto today = node.get_child_optional("doneToday")) {
        for (const auto& id : *today) a.doneToday.push_back(id.second.get_value<int>());
    }
    a.currentTitle = node.get<int>("currentTitle", 0);
    a.titles = ReadPairs(node, "titles");
    a.achievements = ReadPairs(node, "achievements");
    a.points = node.get<int>("points", 0);
    // Without a site the id stays empty, and FindBySiteId never returns the account.
    if (auto site = node.get_child_optional("site")) {
        a.site.id = site->get<std::string>("id");
        a.site.school = site->get<std::string>("school", "");
        a.site.grade = site->get<std::string>("grade", "");
        a.site.className = site->get<std::string>("class", "");
        a.site.items = site->get<int>("items", 10);
    }
    return a;
}

// Writes the count, then key and value of each pair, so two pairs take five numbers.
void PutPairs(const Account::Pairs& pairs, CUtlBuffer& out) {
    out.PutInt(static_cast<int>(pairs.size()));
    for (const auto& p : pairs) {
        out.PutInt(p.first);
        out.PutInt(p.second);
    }
}

}  // namespace

// Either the whole file is taken or nothing is: the accounts gather in a local list, and an
// exception from parsing, a missing field or a bad value leaves the old ones in place and fills
// error.
bool AccountStore::Load(const std::string& path, std::string& error) {
    try {
        ptree root;
        boost::property_tree::read_json(path, root);
        std::vector<Account> accounts;
        for (const auto& node : root.get_child("accounts")) {
            accounts.push_back(ReadAccount(node.second));
        }
        // Pointers handed out by the finders before this point are no longer valid after it.
        accounts_ = std::move(accounts);
        return true;
    } catch (const std::exception& e) {
        error = "the account store could not be read: " + std::string(e.what());
        return false;
    }
}

// Searches in file order, so the first of two accounts with the same id wins. The pointer belongs
// to the store.
const Account* AccountStore::Find(int userId) const {
    for (const Account& account : accounts_) {
        if (account.userId == userId) return &account;
    }
    return nullptr;
}

const Account* AccountStore::FindBySiteId(const std::string& siteId) const {
    // Accounts without a site have an empty id too, so an empty search would otherwise match the
    // first of them.
    if (siteId.empty()) return nullptr;
    for (const Account& account : accounts_) {
        if (account.site.id == siteId) return &account;
    }
    return nullptr;
}

std::string EncodeSchoolRecord(const Account& a, const std::string& root) {
    const std::string items[] = {"1", std::to_string(a.userId), a.name, "x", "x", "x",
                                 a.site.school, a.site.grade, a.site.className,
                                 a.avatarUrl.empty() ? std::string() : root + a.avatarUrl};
    std::string record;
    // The second bound keeps the index inside the array whatever number the file gives. With 9
    // items the record ends after the class, with no trailing bar; with 10 and no picture it ends
    // in a bar.
    for (int i = 0; i < a.site.items && i < 10; ++i) {
        if (i > 0) record += "|";
        record += items[i];
    }
    return record;
}

// Numbers go as decimal text here, unlike in the other records. Three texts, the six school texts
// and five more make up the fourteen.
void EncodeLogInRecord(const Account& a, CUtlBuffer& out) {
    out.PutUTF(std::to_string(a.userId));
    out.PutUTF(a.teacher ? "teacher" : "pupil");
    out.PutUTF(std::to_string(a.gender));
    for (const std::string& text : a.school) out.PutUTF(text);
    out.PutUTF(std::to_string(a.coins));
    out.PutUTF(a.logInText);
    out.PutUTF(std::to_string(a.logInValue));
    out.PutUTF(a.avatarUrl);
    out.PutUTF(a.name);
}

// Place and facing come from the caller, not from the account, so a figure that has moved can be
// sent without changing the stored account.
void EncodeScenePlayer(const Account& a, int x, int y, const std::string& facing, const Buddy* buddy,
                       CUtlBuffer& out) {
    out.PutInt(a.userId);
    out.PutUTF(std::to_string(a.userId));
    out.PutUTF(a.name);
    // The gender takes a single byte, where the other numbers take a whole int.
    const unsigned char gender = static_cast<unsigned char>(a.gender);
    out.Put(&gender, 1);
    out.PutInt(a.userId);  // avatar id
    out.PutInt(static_cast<int>(a.armour.size()));
    for (int item : a.armour) out.PutInt(item);
    out.PutInt(0);  // no magic items
    out.PutInt(0);
    out.PutInt(0);
    out.PutInt(0);
    out.PutInt(a.body);
    out.PutInt(a.title);
    out.PutInt(a.logInValue);
    out.PutInt(x);
    out.PutInt(y);
    out.PutUTF(facing);
    // The flag tells the reader whether the buddy's text and thirteen numbers follow.
    out.PutInt(buddy ? 1 : 0);
    if (buddy) {
        out.PutUTF(buddy->text);
        for (int value : buddy->values) out.PutInt(value);
    }
}

void EncodePlayerRecord(const Account& a, int serverTime, CUtlBuffer& out) {
    // With no buddy the scene part ends in a 0 flag, and the fields below follow directly.
    EncodeScenePlayer(a, a.x, a.y, a.facing, nullptr, out);
    // The rest of the record.
    for (int i = 0; i < 4; ++i) out.PutInt(0);
    out.PutUTF("");
    out.PutInt(a.grade);
    out.PutInt(serverTime);
    out.PutInt(a.gold);
    // Fourteen zeros stand between gold and love, the last being the count of the empty list. They
    // keep love at its place.
    out.PutInt(0);
    for (int i = 0; i < 7; ++i) out.PutInt(0);
    for (int i = 0; i < 3; ++i) out.PutInt(0);
    out.PutInt(0);
    out.PutInt(0);
    out.PutInt(0);  // an empty list
    out.PutInt(a.love);
    for (int i = 0; i < 3; ++i) out.PutInt(0);
}

// Sends a package slot by slot, not item by item. With item 2001, count 3, in slot 1 of 3, the
// slots go out as 0, then 2001 2001 3 and the properties, then 0.
void EncodePackages(const Account& a, CUtlBuffer& out) {
    out.PutInt(static_cast<int>(a.packages.size()));
    for (const Account::Package& p : a.packages) {
        out.PutInt(p.id);
        out.PutInt(p.value1);
        out.PutInt(p.value2);
        out.PutInt(p.slots);
        for (int slot = 0; slot < p.slots; ++slot) {
            const Account::Item* held = nullptr;
            for (const Account::Item& item : p.items) {
                // The search runs on, so the last of several items in one slot is the one sent.
                if (item.slot == slot) held = &item;
            }
            if (!held) {
                // An empty slot is a single 0, told apart from a held one by that first number.
                out.PutInt(0);
                continue;
            }
            out.PutInt(held->itemId);
            out.PutInt(held->itemId);
            out.PutInt(held->count);
            out.PutUTF(held->properties);
        }
    }
}

// The history comes from the caller, which decides what counts as finished, and not from the
// account. A task's type and subtype are not sent.
void EncodeTasks(const Account& a, const Account::Pairs& history, CUtlBuffer& out) {
    out.PutInt(static_cast<int>(a.tasks.size()));
    for (const Account::Task& task : a.tasks) {
        out.PutInt(task.id);
        PutPairs(task.params, out);
    }
    PutPairs(history, out);
}

void EncodeTitles(const Account& a, CUtlBuffer& out) {
    out.PutInt(a.currentTitle);
    PutPairs(a.titles, out);
}

// Here the single number follows the list, while EncodeTitles puts it first.
void EncodeAchievements(const Account& a, CUtlBuffer& out) {
    PutPairs(a.achievements, out);
    out.PutInt(a.points);
}

}  // namespace devserver

/*
 * Turns two kinds of sign-in reply into UserListScene records. Each public reader hands ReadList a
 * lambda that fills one record from one array element, while ReadList checks the envelope, walks
 * the array and decides whether the result counts. TextOf and IntOf report a missing or unsuitable
 * member as false, and that false passes through the lambda and ends the whole read.
 */
#include "login/AccountLists.h"

#include <boost/optional.hpp>
#include <boost/property_tree/ptree.hpp>

#include "util/UrlUtil.h"

namespace {

using boost::property_tree::ptree;

// A text member: present and not an object or array.
bool TextOf(const ptree& element, const char* key, std::string& out) {
    boost::optional<const ptree&> child = element.get_child_optional(key);
    if (!child || !child->empty()) {
        return false;
    }
    out = child->data();
    return true;
}

// A property tree keeps numbers as text, so a quoted "5" reads like a bare 5. Text that is not
// wholly an int, such as "5x", fails and leaves out unchanged.
bool IntOf(const ptree& element, const char* key, int& out) {
    boost::optional<const ptree&> child = element.get_child_optional(key);
    if (!child || !child->empty()) {
        return false;
    }
    boost::optional<int> value = child->get_value_optional<int>();
    if (!value) {
        return false;
    }
    out = *value;
    return true;
}

// The teacher-student platform tells pupils by their user ids: those beginning with 3 or 4.
int PlatformUserType(const std::string& userId) {
    // An empty id has no first character; the '\0' put in its place matches neither digit, so the
    // result is 1.
    const char first = userId.empty() ? '\0' : userId[0];
    return first == '3' || first == '4' ? 0 : 1;
}

// The elements of the reply's "Value" array, each read by one function; false when the reply is not the
// envelope with "ResultCode" 1, "Value" is no array, or an element does not read.
template <class ReadElement>
bool ReadList(const std::string& reply, CUtlVector<UserListScene::data_t>& accounts, ReadElement readElement) {
    accounts.RemoveAll();
    std::string message;
    ptree value;
    if (UrlUtil::ParseNetworkReplyValue(reply, message, value) != 1) {
        return false;
    }
    // Records gather here first: with three elements and a malformed third, the caller gets none
    // rather than two.
    CUtlVector<UserListScene::data_t> read;
    for (const auto& entry : value) {
        UserListScene::data_t account;
        // Property trees give array elements an empty name, so a named entry means an object
        // stands where the array belongs.
        if (!entry.first.empty() || !readElement(entry.second, account)) {
            return false;
        }
        read.AddToTail(account);
    }
    for (int i = 0; i < read.Count(); ++i) {
        accounts.AddToTail(read[i]);
    }
    return true;
}

}  // namespace

bool ReadAccountList(const std::string& list, CUtlVector<UserListScene::data_t>& accounts) {
    return ReadList(list, accounts, [](const ptree& element, UserListScene::data_t& account) {
        account.fromBak = 0;
        return TextOf(element, "Avatar", account.avatar) && TextOf(element, "UserId", account.userId) &&
               IntOf(element, "gid", account.gid) && TextOf(element, "TrueName", account.trueName) &&
               TextOf(element, "SchoolName", account.schoolName) && IntOf(element, "UserType", account.userType) &&
               TextOf(element, "MailNum", account.mailNum);
    });
}

bool ReadVerifiedAccounts(const std::string& reply, int mode, CUtlVector<UserListScene::data_t>& accounts) {
    return ReadList(reply, accounts, [mode](const ptree& element, UserListScene::data_t& account) {
        if (!TextOf(element, "Avatar", account.avatar) || !TextOf(element, "UserId", account.userId) ||
            !TextOf(element, "TrueName", account.trueName) || !TextOf(element, "SchoolName", account.schoolName)) {
            return false;
        }
        // Mode 2 works the type out from the user id, so that member has to be read before this
        // point.
        if (mode == 1) {
            return IntOf(element, "UserType", account.userType) && IntOf(element, "FromBak", account.fromBak);
        }
        if (mode == 2) {
            account.userType = PlatformUserType(account.userId);
        }
        return true;
    });
}

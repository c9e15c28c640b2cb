// The two account lists of the sign-in (the sign-in reply's list after its \u escapes are decoded, and the
// verified number's list in both reset modes): no crash, no read past the bytes, a refused list leaves no
// accounts, and an accepted one reads the same every time.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QuietSpew.h"
#include "login/AccountLists.h"
#include "util/StringUtil.h"

namespace {

bool Same(const CUtlVector<UserListScene::data_t>& a, const CUtlVector<UserListScene::data_t>& b) {
    if (a.Count() != b.Count()) return false;
    for (int i = 0; i < a.Count(); ++i) {
        if (a[i].userId != b[i].userId || a[i].gid != b[i].gid || a[i].userType != b[i].userType ||
            a[i].fromBak != b[i].fromBak || a[i].trueName != b[i].trueName) {
            return false;
        }
    }
    return true;
}

template <class Read>
void Check(Read read) {
    CUtlVector<UserListScene::data_t> first;
    UserListScene::data_t stale;
    stale.userId = "stale";
    first.AddToTail(stale);
    const bool ok = read(first);
    if (!ok && first.Count() != 0) std::abort();  // nothing of a refused list, nor of what was there
    CUtlVector<UserListScene::data_t> second;
    if (read(second) != ok || !Same(first, second)) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const std::string list = StringUtil::DecodeUnicode(text);
    Check([&](CUtlVector<UserListScene::data_t>& out) { return ReadAccountList(list, out); });
    for (int mode : {1, 2}) {
        Check([&](CUtlVector<UserListScene::data_t>& out) {
            const bool ok = ReadVerifiedAccounts(text, mode, out);
            for (const auto& account : out) {
                if (mode == 2 && account.fromBak != 0) std::abort();
                if (mode == 2 && account.userType != 0 && account.userType != 1) std::abort();
            }
            return ok;
        });
    }
    return 0;
}

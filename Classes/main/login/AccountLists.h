#pragma once

#include <string>

#include "login/scene/UserListScene.h"
#include "util/CUtlVector.h"

// The accounts of a sign-in reply's list (after its \u escapes are decoded): the maker's reply envelope with
// "ResultCode" 1 and a "Value" array whose every element holds "Avatar", "UserId", "gid", "TrueName",
// "SchoolName", "UserType" and "MailNum" (gid and UserType numbers). False, with accounts emptied, for any
// other text: one malformed element makes the whole list unreadable.
bool ReadAccountList(const std::string& list, CUtlVector<UserListScene::data_t>& accounts);

// The accounts of a verified number as the code check's reply lists them: the maker's reply envelope with
// "ResultCode" 1 and a "Value" array whose elements hold "Avatar", "UserId", "TrueName" and "SchoolName",
// and in mode 1 also the numbers "UserType" and "FromBak". In mode 2 the user type is 0 when the user id
// begins with the digit 3 or 4, otherwise 1. False, with accounts emptied, for any other text: one
// malformed element makes the whole list unreadable.
bool ReadVerifiedAccounts(const std::string& reply, int mode, CUtlVector<UserListScene::data_t>& accounts);

#pragma once

#include <string>

// The checks of a typed phone number and SMS code that the sign-in screens share: the message for the
// first rule broken, or null when the entry is fine.
namespace loginscene {

const char* PhoneNumProblem(const std::string& phone);
const char* CodeProblem(const std::string& code);

}  // namespace loginscene

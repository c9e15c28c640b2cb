#include "login/scene/PhoneChecks.h"

namespace loginscene {

namespace {

bool AllDigits(const std::string& text) {
    for (char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

}  // namespace

const char* PhoneNumProblem(const std::string& phone) {
    if (phone.empty()) {
        return "手机号不能为空，请输入";
    }
    if (phone.size() <= 10) {
        return "手机号长度不够，请重新输入";
    }
    if (!AllDigits(phone)) {
        return "手机号格式不正确，请重新输入";
    }
    return nullptr;
}

const char* CodeProblem(const std::string& code) {
    if (code.empty()) {
        return "验证码不能为空";
    }
    if (!AllDigits(code)) {
        return "验证码格式不正确，请重新输入";
    }
    return nullptr;
}

}  // namespace loginscene

/*
 * Maps a window name to the function that opens it. FindWindow looks the name up in the table that
 * Windows holds, and the caller passes the remaining words to the row's opener. The openers here
 * check those words before they touch the UI, so a false return means nothing was opened.
 * Registration and password recovery are whole scenes that take over the director and report back
 * through one shared listener.
 */
#include "HostWindows.h"

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "HostOutput.h"
#include "HostStage.h"
#include "chat/ChatUI.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "login/scene/ForgotPasswordScene.h"
#include "login/scene/RegisterScene.h"
#include "stage/ui/ExchangeUI.h"
#include "stage/ui/Marquee.h"
#include "stage/ui/RankUI.h"

namespace desktop {

namespace {

bool ParseInt(const std::string& text, int& value) {
    char* end = nullptr;
    // strtol sets errno on overflow but never clears it, so an old error would reject a good
    // number.
    errno = 0;
    const long parsed = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "12x" stops at the x and "" consumes nothing, so both fail.
    // The int limits matter where long is wider, as with 3000000000. On failure value is left
    // untouched.
    if (errno || !end || *end != '\0' || end == text.c_str() || parsed < INT_MIN || parsed > INT_MAX) {
        return false;
    }
    value = static_cast<int>(parsed);
    return true;
}

bool OpenExchange(const std::vector<std::string>& args) {
    if (!args.empty()) {
        return false;
    }
    ExchangeUI::createUI();
    return true;
}

bool OpenChat(const std::vector<std::string>& args) {
    if (!args.empty()) {
        return false;
    }
    ChatUI::createUI();
    return true;
}

// The older registration and password screens end here: the host says how.
struct RegisterListener : RegisterScene::IListener, ForgotPasswordScene::IListener {
    static void Say(int result) { Output::Say(result == 0 ? "register: done" : "register: back"); }
    void OnRegister(int result) override { Say(result); }
    void OnForgotPassword(int result) override { Say(result); }
};

RegisterListener& Listener() {
    // Static, so the address given to a scene stays valid however long that scene lives.
    static RegisterListener listener;
    return listener;
}

void RunScene(engine::Scene* scene) {
    engine::Director* director = engine::Director::getInstance();
    // With no scene running yet there is nothing to replace, so the director has to be started
    // with this one.
    if (director->getRunningScene()) {
        director->replaceScene(scene);
    } else {
        director->runWithScene(scene);
    }
}

bool OpenRegister(const std::vector<std::string>& args) {
    if (!args.empty()) {
        return false;
    }
    RunScene(RegisterScene::createScene(&Listener()));
    return true;
}

bool OpenForgot(const std::vector<std::string>& args) {
    if (!args.empty()) {
        return false;
    }
    RunScene(ForgotPasswordScene::createScene(&Listener()));
    return true;
}

bool OpenMarquee(const std::vector<std::string>& args) {
    int sn = 0;
    if (args.empty() || !ParseInt(args[0], sn)) {
        return false;
    }
    CUtlVector<int> params;
    for (std::size_t i = 1; i < args.size(); ++i) {
        int value = 0;
        // One bad word drops the whole call before anything is queued. "5 10 20" gives sn 5 with
        // params 10 and 20; "5" alone gives an empty list.
        if (!ParseInt(args[i], value)) {
            return false;
        }
        params.AddToTail(value);
    }
    Marquee::Instance()->AddMarquee(sn, params);
    return true;
}

bool OpenRankCube(const std::vector<std::string>& args) {
    if (!args.empty()) {
        return false;
    }
    RankCubeUI::createUI();
    return true;
}

bool OpenRankReward(const std::vector<std::string>& args) {
    int kind = 0;
    if (args.size() != 1 || !ParseInt(args[0], kind)) {
        return false;
    }
    RankCubeRewardUI::createUI(kind);
    return true;
}

}  // namespace

const std::vector<WindowRow>& Windows() {
    // Built once and never changed, which keeps the row pointers from FindWindow valid.
    static const std::vector<WindowRow> rows = {
        {"exchange", "", OpenExchange},
        {"marquee", "SN [PARAMS]", OpenMarquee},
        {"chat", "", OpenChat},
        {"register", "", OpenRegister},
        {"forgot", "", OpenForgot},
        {"rank-cube", "", OpenRankCube},
        {"rank-reward", "KIND", OpenRankReward},
        {"world-picker", "", stage_commands::OpenWorldPicker},
    };
    return rows;
}

const WindowRow* FindWindow(const std::string& name) {
    for (const WindowRow& row : Windows()) {
        // The std::string operand makes this compare text, not addresses; case counts, and the
        // first match wins.
        if (name == row.name) {
            return &row;
        }
    }
    return nullptr;
}

}  // namespace desktop

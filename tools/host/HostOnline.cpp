/*
 * Runs an online session as a game module and reports its steps. Register puts a factory row into
 * Game's table, OnInit starts the configuration fetch, and OnConnected either hands the connection
 * to a waiting Login step or starts a new sign-in through ChangeState. OnDisconnected, ChangeState
 * and RunCmd print what they recognise and then pass the call on to the module base.
 */
#include "HostOnline.h"

#include <vector>

#include "HostOutput.h"
#include "game/Game.h"
#include "login/Login.h"
#include "vesk/Vesk.h"

namespace desktop {

HostOnline::HostOnline(GameState::IDelegate* parent, const std::string& param) : game::Module(parent) {
    // The first piece is the module's name, so "HostOnline|42" gives the user id "42". Without a
    // second piece m_userId stays empty, which OnConnected reports as the start screen.
    const std::vector<std::string> items = Vesk::explode("|", param);
    if (items.size() > 1) {
        m_userId = items[1];
    }
}

void HostOnline::Register() {
    Game::Instance()->AddModuleRow({kName,
                                    [](GameState::IDelegate* parent, const std::string& param) {
                                        return NiPointer<GameState>(new HostOnline(parent, param));
                                    },
                                    false});
}

void HostOnline::OnInit() {
    game::Module::OnInit();
    Output::Say("online: fetching the configuration");
    FetchServerConfig();
}

void HostOnline::OnAction(const std::string& name) {
    if (GameState* step = GetCurrentStep()) {
        step->OnAction(name);
    }
}

void HostOnline::OnConnected() {
    Output::Say("online: connected");
    auto* login = dynamic_cast<Login*>(GetCurrentStep());
    if (login && login->IsWaitingForConnection()) {
        Output::Say("online: the connection goes to the waiting sign-in");
        game::Module::OnConnected();
        return;
    }
    // As the magic cube does: every new connection signs in afresh.
    Output::Say(m_userId.empty() ? std::string("online: sign-in started at the start screen")
                                 : "online: sign-in started for user " + m_userId);
    // The string arguments select the base class's overload, which the using declaration in the
    // class keeps visible beside the integer override.
    ChangeState("StartLogin", m_userId, std::string());
}

void HostOnline::OnDisconnected(int code) {
    Output::Say("online: disconnected, code " + std::to_string(code));
    game::Module::OnDisconnected(code);
}

void HostOnline::ChangeState(const std::string& name, int a, int b) {
    // A world id of 0 is reported as a request for the list.
    if (name == "EnterWorld") {
        Output::Say(a != 0 ? "online: world " + std::to_string(a) + " asked for" : std::string("online: world list asked for"));
    }
    game::Module::ChangeState(name, a, b);
}

void HostOnline::RunCmd(const std::string& name, int value) {
    if (name == "OnSelectRoleDone") {
        Output::Say("online: role chosen");
    } else if (name == "RemoveNetwork" || name == "CloseNetwork") {
        Output::Say("online: connection dropped (" + name + ")");
    }
    game::Module::RunCmd(name, value);
}

}  // namespace desktop

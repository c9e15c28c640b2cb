#pragma once

#include <string>

#include "game/Module.h"

namespace desktop {

// "HostOnline": a socket module of the host's own, standing in for the two socket games of the app until
// they are part of the build. Like them it fetches the server configuration when it starts and signs in
// on every new connection (with the launch user id of "HostOnline|<user id>", or at the start screen
// without one); a sign-in that waits for a connection of its own gets it handed on instead. Unlike the
// module base, it hands actions (the back key) to its current step, so that the stages and the classroom
// pages under it can be walked back. It prints an "online: ..." line for each step of the road. Engine
// thread.
class HostOnline : public game::Module {
public:
    static constexpr const char* kName = "HostOnline";

    HostOnline(GameState::IDelegate* parent, const std::string& param);

    // Adds the module's row to Game's module table.
    static void Register();

    void OnInit() override;
    void OnAction(const std::string& name) override;
    void OnConnected() override;
    void OnDisconnected(int code) override;
    using game::Module::ChangeState;
    void ChangeState(const std::string& name, int a, int b) override;
    void RunCmd(const std::string& name, int value) override;

private:
    std::string m_userId;
};

}  // namespace desktop

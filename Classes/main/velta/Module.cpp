/*
 * Runs the web-game branch as a state with one child: starting it asks itself for "StartGame",
 * which puts a Game into m_children. Other numeric state changes and scene changes rise to the
 * parent delegate, if there is one.
 */
#include "velta/Module.h"

#include "velta/Game.h"

namespace velta {

Module::Module(GameState::IDelegate* parent, const std::string& /*param*/) : GameState(parent) {}

void Module::OnInit() {
    GameState::OnInit();
    ChangeState("StartGame", 0, 0);
}

void Module::OnShutdown() {
    GameState::OnShutdown();
    m_children.Shutdown();
}

void Module::ChangeState(const std::string& name, int a, int b) {
    if (name == "StartGame") {
        m_children.SetGameState(NiPointer<GameState>(new Game(this, "velta3", std::string())));
    } else if (m_delegate) {
        m_delegate->ChangeState(name, a, b);
    }
}

// Text state changes, commands, packets and packet handlers from the child end here; they are not
// passed to the parent.
void Module::ChangeState(const std::string&, const std::string&, const std::string&) {}

void Module::RunCmd(const std::string&, int) {}

void Module::SendPacket(PacketBase&) {}

void Module::AddPacketHandler(NiPointer<PacketHandler>) {}

void Module::RemovePacketHandler(NiPointer<PacketHandler>) {}

void Module::ChangeScene(void* scene, int transition) {
    if (m_delegate) {
        m_delegate->ChangeScene(scene, transition);
    }
}

}  // namespace velta

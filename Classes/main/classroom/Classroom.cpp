/*
 * Hosts the classroom home as its one page and acts as that page's delegate. A tap on a subject
 * button comes in through ChangeState; since "home" is the one name known here, the subject name
 * goes on to the parent, as do scene changes. Commands and packet handlers from the page end here
 * without effect.
 */
#include "classroom/Classroom.h"

#include "classroom/HomePage.h"

Classroom::Classroom(GameState::IDelegate* parent) : GameState(parent) {}

Classroom::~Classroom() = default;

void Classroom::OnInit() {
    GameState::OnInit();
    ChangeState("home", 0, 0);
}

void Classroom::OnShutdown() {
    // The page goes first, while the router it calls back into is still up.
    m_pages.Shutdown();
    GameState::OnShutdown();
}

void Classroom::SendPacket(PacketBase& /*packet*/) {}

void Classroom::OnAction(const std::string& name) {
    if (GameState* page = m_pages.GetGameState()) {
        page->OnAction(name);
    }
}

void Classroom::ChangeState(const std::string& name, int a, int b) {
    // Gone from its module: no page starts under a router that is shut down.
    if (m_delegate == nullptr) {
        return;
    }
    if (name == "home") {
        m_pages.SetGameState(NiPointer<GameState>(new HomePage(this)));
    } else {
        m_delegate->ChangeState(name, a, b);
    }
}

void Classroom::ChangeState(const std::string& /*name*/, const std::string& /*text*/, const std::string& /*extra*/) {}

void Classroom::RunCmd(const std::string& /*name*/, int /*value*/) {}

void Classroom::AddPacketHandler(NiPointer<PacketHandler> /*handler*/) {}

void Classroom::RemovePacketHandler(NiPointer<PacketHandler> /*handler*/) {}

void Classroom::ChangeScene(void* scene, int transition) {
    if (m_delegate) {
        m_delegate->ChangeScene(scene, transition);
    }
}

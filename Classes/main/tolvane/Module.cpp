/*
 * Parses the launch text into ids and a mode, then, from OnInit, opens one page as the single
 * child. Pages get this module as their parent, so their ChangeState calls arrive here: the two
 * page names replace the child, and other names go on to the delegate, as scene changes do.
 * Actions travel the other way, down to the child.
 */
#include "tolvane/Module.h"

#include <vector>

#include "tolvane/HistoryPage.h"
#include "tolvane/HomePage.h"
#include "vesk/Vesk.h"

namespace tolvane {

Module::Module(GameState::IDelegate* parent, const std::string& param) : GameState(parent) {
    const std::vector<std::string> items = Vesk::explode("|", param);
    // With fewer than six items the fields keep their defaults, so mode 0 makes OnInit open the
    // home page for week 0.
    if (items.size() < 6) {
        return;
    }
    // Vesk::atoi clamps: an outsized number cannot overflow.
    m_userId = items[1];
    m_gradeId = Vesk::atoi(items[2].c_str());
    m_mode = Vesk::atoi(items[3].c_str());
    m_weekId = Vesk::atoi(items[4].c_str());
    m_guestFlag = Vesk::atoi(items[5].c_str());
    // "Tolvane|u7|3|2|15|0|4" sets m_thisdayId to 4; in another mode the seventh item is ignored.
    if (m_mode == 2 && items.size() > 6) {
        m_thisdayId = Vesk::atoi(items[6].c_str());
    }
}

void Module::OnInit() {
    GameState::OnInit();
    if (m_mode == 1) {
        ChangeState("StartHistoryPage", 0, 0);
    } else {
        ChangeState("StartHomePage", m_weekId, 0);
    }
}

void Module::OnShutdown() {
    // The page lets go of the host's answer slots and of its popups.
    m_children.Shutdown();
    GameState::OnShutdown();
}

void Module::OnAction(const std::string& name) {
    if (GameState* child = m_children.GetGameState()) {
        child->OnAction(name);
    }
}

void Module::ChangeState(const std::string& name, int a, int b) {
    if (name == "StartHistoryPage") {
        m_children.SetGameState(NiPointer<GameState>(new HistoryPage(this, m_gradeId)));
    } else if (name == "StartHomePage") {
        // Only a and b come from the caller; the ids and flags stay those of the launch text.
        m_children.SetGameState(
            NiPointer<GameState>(new HomePage(this, m_userId, a, b, m_gradeId, m_guestFlag, m_thisdayId, m_mode)));
    } else if (m_delegate) {
        m_delegate->ChangeState(name, a, b);
    }
}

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

}  // namespace tolvane

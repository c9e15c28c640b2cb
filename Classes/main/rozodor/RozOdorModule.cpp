/*
 * Routes between the grade choice, the challenge list and the game, and passes the children's
 * other requests on to the parent. The children call ChangeState with a name; the module builds
 * the matching state and gives it to m_states. The chosen challenge lives here between states,
 * since the list that set it is gone when the game needs it.
 */
#include "rozodor/RozOdorModule.h"

#include <utility>
#include <vector>

#include "network/PacketHandler.h"
#include "rozodor/SelectGrade.h"
#include "vesk/Vesk.h"

// With "RozOdor|u1|a.png|Ann|3" the user id is u1 and the launch grade 3; a last part of 9 gives
// grade 0. Fewer than five parts leave the texts empty and the grade 0.
RozOdorModule::RozOdorModule(GameState::IDelegate* parent, const std::string& param) : GameState(parent) {
    const std::vector<std::string> items = Vesk::explode("|", param);
    if (items.size() >= 5) {
        m_userId = items[1];
        m_avatarUrl = items[2];
        m_userName = items[3];
        const int grade = Vesk::atoi(items[4].c_str());
        m_launchGrade = grade >= 1 && grade <= 6 ? grade : 0;
    }
}

void RozOdorModule::OnInit() {
    GameState::OnInit();
    // The stored grade wins over the launch grade: stored 2 with launch 4 opens grade 2.
    int grade = rozodor::StoredGrade();
    if (grade == 0) {
        grade = m_launchGrade;
    }
    if (grade == 0) {
        ChangeState("SelectGrade", 0, 0);
    } else {
        ChangeState("SelectLeiZhu", grade, 0);
    }
}

void RozOdorModule::OnShutdown() {
    m_states.Shutdown();
    GameState::OnShutdown();
}

void RozOdorModule::ChangeState(const std::string& name, int a, int b) {
    if (name == "SelectGrade") {
        m_states.SetGameState(NiPointer<GameState>(new rozodor::SelectGrade(this, a)));
    } else if (name == "SelectLeiZhu") {
        // Read from the saved challenge, so that coming back from a game opens the list at the
        // page of that game.
        const int lastGameId = m_selected ? m_selected->m_gameId : 0;
        m_states.SetGameState(NiPointer<GameState>(new rozodor::SelectLeiZhu(this, this, a, lastGameId, m_userId)));
    } else if (name == "Game") {
        // m_selected must be saved before this name is asked for; otherwise the game gets the
        // previous challenge or null.
        m_states.SetGameState(NiPointer<GameState>(new RozOdorGameState(this, a, m_selected, this)));
    } else if (m_delegate) {
        m_delegate->ChangeState(name, a, b);
    }
}

void RozOdorModule::ChangeState(const std::string& name, const std::string& text, const std::string& extra) {
    if (m_delegate) {
        m_delegate->ChangeState(name, text, extra);
    }
}

void RozOdorModule::RunCmd(const std::string& name, int value) {
    if (m_delegate) {
        m_delegate->RunCmd(name, value);
    }
}

void RozOdorModule::AddPacketHandler(NiPointer<PacketHandler> handler) {
    if (m_delegate) {
        m_delegate->AddPacketHandler(std::move(handler));
    }
}

void RozOdorModule::RemovePacketHandler(NiPointer<PacketHandler> handler) {
    if (m_delegate) {
        m_delegate->RemovePacketHandler(std::move(handler));
    }
}

void RozOdorModule::ChangeScene(void* scene, int transition) {
    if (m_delegate) {
        m_delegate->ChangeScene(scene, transition);
    }
}

void RozOdorModule::SaveSelectedChallengeInfo(NiPointer<rozodor::ChallengeInfo> challenge) {
    m_selected = std::move(challenge);
}

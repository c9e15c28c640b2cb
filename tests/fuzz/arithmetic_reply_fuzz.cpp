// Mental arithmetic's readers of the event service's replies: the challenge list (with "Other" beside
// "Value") and the play count. No crash; a refused reply leaves an empty list; what is read reads the same
// again; every challenge has its holder, and a challenge of nobody shows the placeholder name. Also the
// question reply as the play scene reads it: only a code of 1 gives levels, and no level is left empty.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "QuietSpew.h"
#include "rozodor/GameData.h"
#include "rozodor/SelectLeiZhu.h"
#include "zldbp/Lobby.h"

namespace {

bool Same(const rozodor::ChallengeList& a, const rozodor::ChallengeList& b) {
    if (a.other != b.other || a.missingMembers != b.missingMembers || a.challenges.size() != b.challenges.size()) {
        return false;
    }
    for (size_t i = 0; i < a.challenges.size(); ++i) {
        const rozodor::ChallengeInfo& x = *a.challenges[i];
        const rozodor::ChallengeInfo& y = *b.challenges[i];
        if (x.m_gameId != y.m_gameId || x.m_gameName != y.m_gameName || x.m_leiZhu->m_userId != y.m_leiZhu->m_userId ||
            x.m_leiZhu->m_userName != y.m_leiZhu->m_userName || x.m_leiZhu->m_score != y.m_leiZhu->m_score ||
            x.m_leiZhu->m_icoUrl != y.m_leiZhu->m_icoUrl || x.m_leiZhu->m_time != y.m_leiZhu->m_time) {
            return false;
        }
    }
    return true;
}

void CheckList(const std::string& reply) {
    rozodor::ChallengeList first;
    const bool ok = rozodor::ReadChallengeList(reply, first);
    if (!ok && (!first.challenges.empty() || first.other != 0)) std::abort();
    for (const auto& challenge : first.challenges) {
        if (!challenge || !challenge->m_leiZhu) std::abort();
        if (challenge->m_leiZhu->m_userId == "0" && challenge->m_leiZhu->m_userName != rozodor::LeiZhuInfo::kNobody) {
            std::abort();
        }
        if (challenge->GetNode()) std::abort();  // reading makes no nodes
    }
    rozodor::ChallengeList second;
    if (rozodor::ReadChallengeList(reply, second) != ok || !Same(first, second)) std::abort();
}

void CheckGameData(const std::string& reply) {
    const rozodor::game_data_t data = rozodor::ReadGameData(reply);
    if (data.result != 1 && (!data.levels.empty() || data.levelTime != 0)) std::abort();
    for (const auto& level : data.levels) {
        if (level.empty()) std::abort();
    }
    const rozodor::game_data_t again = rozodor::ReadGameData(reply);
    if (again.result != data.result || again.levels.size() != data.levels.size()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t which = data[0] % 6;
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    switch (which) {
    case 0:
        CheckList(text);
        break;
    case 1:
        // The bytes as the challenges of an envelope that is otherwise sound.
        CheckList(R"({"ResultCode":1,"ResultMessage":"","Other":3,"Value":[)" + text + "]}");
        break;
    case 2:
        CheckList(R"({"ResultCode":1,"Other":)" + text + R"(,"Value":[{"GameId":1,"UserId":"0"}]})");
        break;
    case 3:
        if (zldbp::ReadPlayCount(text) != zldbp::ReadPlayCount(text)) std::abort();
        break;
    case 4:
        CheckGameData(text);
        break;
    default:
        // The bytes as the levels of a question reply that is otherwise sound.
        CheckGameData(R"({"ResultCode":1,"ResultMessage":"","Value":{"GameTime":60,"QList":[)" + text + "]}}");
        break;
    }
    return 0;
}

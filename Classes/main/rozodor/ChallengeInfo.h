#pragma once

#include <string>

#include <boost/property_tree/ptree.hpp>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"

namespace engine {
class Node;
}

namespace rozodor {

// The best player of a challenge so far (the arena holder). User id "0": nobody holds it yet.
class LeiZhuInfo : public NiRefObject {
public:
    static constexpr const char* kNobody = "虚位以待";

    // "UserId", "UserName", "IcoUrl", "Score", "Time"; a missing or unreadable member reads "" or 0 and
    // counts in missing.
    void Parse(const boost::property_tree::ptree& object, int* missing = nullptr);

    std::string m_userId;
    std::string m_userName;
    std::string m_icoUrl;
    int m_score = 0;
    int m_time = 0;
};

// One challenge of a grade with its holder, and its node in the list once made.
class ChallengeInfo : public NiRefObject {
public:
    static constexpr const char* kFolder = "rozodor/select_leizhu";
    static constexpr int kIconSize = 122;

    ChallengeInfo();
    ~ChallengeInfo() override;

    // "GameId", "GameName", then the holder's members of the same object.
    void Parse(const boost::property_tree::ptree& object, int* missing = nullptr);
    // Loads "leizhu.csb" as the challenge's node (retained; the one before is let go) and fills it in.
    void UpdateNode();

    engine::Node* GetNode() const { return m_node; }

    int m_gameId = 0;
    std::string m_gameName;
    NiPointer<LeiZhuInfo> m_leiZhu;

private:
    engine::Node* m_node = nullptr;
};

}  // namespace rozodor

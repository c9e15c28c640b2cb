/*
 * Turns one challenge of a reply into its data and builds the list node that shows it. Parse fills
 * the challenge and its holder from the same object and tallies unusable members instead of
 * failing. UpdateNode then draws from those fields, so it has to follow Parse, and again after
 * each new one.
 */
#include "rozodor/ChallengeInfo.h"

#include <exception>

#include "engine/2d/Node.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Text.h"
#include "util/IconNode.h"
#include "util/ResourceUtil.h"

namespace rozodor {

namespace {

using boost::property_tree::ptree;

// Accepts plain values only: a member with children of its own counts as missing. A text that does
// not convert, such as "abc" for an int, throws inside get_value and ends up as missing too.
template <class T>
T Member(const ptree& object, const char* name, int* missing) {
    try {
        if (auto child = object.get_child_optional(name)) {
            if (child->empty()) {
                return child->get_value<T>();
            }
        }
    } catch (const std::exception&) {
    }
    if (missing) {
        ++*missing;
    }
    return T();
}

void SetText(engine::Node* parent, const char* name, const std::string& text) {
    if (auto* widget = dynamic_cast<engine::ui::Text*>(parent->getChildByName(name))) {
        widget->setString(text);
    }
}

}  // namespace

void LeiZhuInfo::Parse(const ptree& object, int* missing) {
    m_userId = Member<std::string>(object, "UserId", missing);
    m_userName = Member<std::string>(object, "UserName", missing);
    m_icoUrl = Member<std::string>(object, "IcoUrl", missing);
    m_score = Member<int>(object, "Score", missing);
    m_time = Member<int>(object, "Time", missing);
    // Compared as text, so only "0" brings in the placeholder name; a missing id reads "" and
    // leaves the name as it came.
    if (m_userId == "0") {
        m_userName = kNobody;
    }
}

ChallengeInfo::ChallengeInfo() : m_leiZhu(new LeiZhuInfo()) {}

ChallengeInfo::~ChallengeInfo() {
    if (m_node) {
        m_node->release();
    }
}

void ChallengeInfo::Parse(const ptree& object, int* missing) {
    m_gameId = Member<int>(object, "GameId", missing);
    m_gameName = Member<std::string>(object, "GameName", missing);
    m_leiZhu->Parse(object, missing);
}

void ChallengeInfo::UpdateNode() {
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* node = engine::ui::LayoutLoader::createNode("leizhu.csb");
    ResourceUtil::PopImageSearchPath();
    // The old node goes even when the new one failed to load, so GetNode then gives null rather
    // than a node with outdated contents.
    if (m_node) {
        m_node->release();
        m_node = nullptr;
    }
    if (!node) {
        return;
    }
    // This reference is given back by the next UpdateNode or by the destructor.
    node->retain();
    m_node = node;
    SetText(node, "Text_1", m_gameName);
    SetText(node, "Text_2", m_leiZhu->m_userName);
    SetText(node, "Text_2_0", std::to_string(m_leiZhu->m_score));
    engine::Node* place = node->getChildByName("Node_1");
    if (place && !m_leiZhu->m_icoUrl.empty()) {
        IconNode* icon = IconNode::create();
        icon->SetIconSize(kIconSize, kIconSize);
        icon->LoadFromUrl(m_leiZhu->m_icoUrl);
        place->addChild(icon);
    }
}

}  // namespace rozodor

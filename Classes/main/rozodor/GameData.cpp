/*
 * Turns the text of a question reply into levels of questions ready to play. Unusable entries are
 * skipped and counted, so one bad question does not cost the rest of the reply, and the total goes
 * into a single warning at the end.
 */
#include "rozodor/GameData.h"

#include <boost/property_tree/ptree.hpp>

#include "base/Spew.h"
#include "util/UrlUtil.h"

namespace rozodor {

game_data_t ReadGameData(const std::string& text) {
    game_data_t data;
    std::string message;
    boost::property_tree::ptree value;
    data.result = UrlUtil::ParseNetworkReplyValue(text, message, value);
    // With any result but 1 the caller gets that code, a level time of 0 and no levels.
    if (data.result != 1) {
        return data;
    }
    data.levelTime = value.get_optional<int>("GameTime").value_or(0);
    int dropped = 0;
    if (auto list = value.get_child_optional("QList")) {
        for (const auto& level : *list) {
            std::vector<question_t> questions;
            for (const auto& item : level.second) {
                const auto qs = item.second.get_optional<std::string>("QS");
                const auto qa = item.second.get_optional<std::string>("QA");
                // A node with children can still yield a string, often an empty one, so both
                // members must also be without children.
                if (!qs || !qa || !item.second.get_child_optional("QS")->empty() ||
                    !item.second.get_child_optional("QA")->empty()) {
                    ++dropped;
                    continue;
                }
                question_t q;
                q.id = item.second.get_optional<int>("QID").value_or(0);
                q.question = *qs;
                q.answer = *qa;
                questions.push_back(q);
            }
            // The level counts on top of its questions: three unusable ones and nothing else add 4
            // to dropped.
            if (questions.empty()) {
                ++dropped;
                continue;
            }
            data.levels.push_back(std::move(questions));
        }
    }
    if (dropped > 0) {
        Warning("rozodor: %d questions or levels of the game data could not be played\n", dropped);
    }
    return data;
}

}  // namespace rozodor

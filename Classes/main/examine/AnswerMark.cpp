#include "examine/AnswerMark.h"

#include <algorithm>
#include <vector>

#include "examine/ExamineModel.h"
#include "util/StringUtil.h"
#include "vesk/Vesk.h"

namespace examine {

bool IsAnswerRight(const std::string& given, const std::string& answer) {
    const std::string encodedGiven = Vesk::UrlEncode(given);
    const std::string encodedAnswer = Vesk::UrlEncode(answer);
    if (encodedGiven.find('|') == std::string::npos) {
        return encodedGiven == encodedAnswer;
    }
    std::vector<std::string> givenParts;
    std::vector<std::string> answerParts;
    StringUtil::Split(encodedGiven, "|", givenParts);
    StringUtil::Split(encodedAnswer, "|", answerParts);
    // A partial answer (two of three items placed) is not right.
    std::sort(givenParts.begin(), givenParts.end());
    std::sort(answerParts.begin(), answerParts.end());
    return givenParts == answerParts;
}

bool IsRecordRight(const ExamineModel& record) {
    const std::string given = record.m_options.Count() > 0 ? record.m_options[0] : std::string();
    return IsAnswerRight(given, record.m_answer);
}

}  // namespace examine

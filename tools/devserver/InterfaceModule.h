#pragma once

#include <map>
#include <mutex>
#include <utility>
#include <string>
#include <vector>

#include "AccountStore.h"
#include "Module.h"

namespace devserver {

// The maker's interface service: every route below "/gamegroupinterface/" (and its lesson lists, and the
// school record of an account by its site id, from the account store: an unknown id gets an empty body). Question
// sets are the files data/interface/sets/<game id>.xml; an unknown id gets 200 with an empty body, as the
// service answers. One picture of the picture server, "/pic/flaky.png", answers 500 to its first three
// requests of a run, so that the app's retry and reload can be seen.
class InterfaceModule : public Module {
public:
    static constexpr const char* kSetFolder = "interface/sets";
    static constexpr const char* kLessonFolder = "interface/lessons";
    static constexpr int kFlakyFailures = 3;

    // One question-set request as the service saw it (query values decoded).
    struct SetRequest {
        std::string userId;
        std::string gameId;
        std::string include2to3;
    };

    // One round's answer upload, decoded field by field.
    struct AnswerRecord {
        std::string id;
        std::string question;
        std::string answer;
        std::string given;
    };
    struct AnswerUpload {
        std::string gameId;
        std::string userId;
        std::string spendTime;
        std::string rightCount;
        std::string recordCount;
        std::string score;
        std::vector<AnswerRecord> records;
        bool wellFormed = true;  // every record's framing could be read
    };

    std::string Name() const override { return "interface"; }

    // The lessons road's replies, built from the data folder and the full-marks counts.
    std::string GradeVersionReply(const std::string& siteKey) const;
    std::string CoursesReply(const std::string& gradeCode, const std::string& userId) const;
    std::string GameListReply(const std::string& textIds, const std::string& userId) const;
    // The games of one knowledge point (the teacher's unit picker), each with the user's full-mark count and
    // whether the user has played it; a point without games gets an empty list.
    std::string PointGamesReply(const std::string& textId, const std::string& userId) const;
    bool Install(Registry& registry, std::string& error) override;

    std::vector<SetRequest> SetRequests() const;
    // The site ids that school records were asked for, decoded, in order.
    std::vector<std::string> UserInfoRequests() const;
    int FlakyRequests() const;
    std::vector<AnswerUpload> Uploads() const;
    // How many rounds of that game the user finished with 100.
    int FullMarks(const std::string& userId, const std::string& gameId) const;
    // Whether the user has uploaded a round of that game.
    bool Studied(const std::string& userId, const std::string& gameId) const;

    // A form body ("a=1&b=%E5") as name and value pairs, decoded.
    static std::vector<std::pair<std::string, std::string>> DecodeForm(const std::string& body);
    static AnswerUpload DecodeUpload(const std::string& body);

private:
    std::string lessons_;  // the folder of the lesson data
    mutable std::mutex mutex_;
    AccountStore accounts_;
    std::vector<SetRequest> setRequests_;
    std::vector<std::string> userInfoRequests_;
    int flakyRequests_ = 0;
    std::vector<AnswerUpload> uploads_;
    std::map<std::pair<std::string, std::string>, int> fullMarks_;  // (user, game) -> rounds with 100
};

}  // namespace devserver

#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "Module.h"

namespace devserver {

// The maker's interface service: every route below "/gamegroupinterface/" (and its lesson lists). Question
// sets are the files data/interface/sets/<game id>.xml; an unknown id gets 200 with an empty body, as the
// service answers. One picture of the picture server, "/pic/flaky.png", answers 500 to its first three
// requests of a run, so that the app's retry and reload can be seen.
class InterfaceModule : public Module {
public:
    static constexpr const char* kSetFolder = "interface/sets";
    static constexpr int kFlakyFailures = 3;

    // One question-set request as the service saw it (query values decoded).
    struct SetRequest {
        std::string userId;
        std::string gameId;
        std::string include2to3;
    };

    std::string Name() const override { return "interface"; }
    bool Install(Registry& registry, std::string& error) override;

    std::vector<SetRequest> SetRequests() const;
    int FlakyRequests() const;

private:
    mutable std::mutex mutex_;
    std::vector<SetRequest> setRequests_;
    int flakyRequests_ = 0;
};

}  // namespace devserver

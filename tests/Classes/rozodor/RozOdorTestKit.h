#pragma once

// Mental arithmetic's states and fish over the shipped layouts, under a parent that writes down what reaches
// it, with the event service decoded and checked by the test key, the native dialog and sound recorded.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../zldbp/ContestTestKit.h"
#include "../login/EventServiceFixture.h"
#include "engine/base/KeyValueStore.h"
#include "rozodor/SelectGrade.h"
#include "util/AppSettings.h"
#include "vesk/Vesk.h"

namespace rozodortest {

using contesttest::RecordingParent;
using contesttest::Strings;
using contesttest::TextOf;
using logintest::EventService;

inline const char* const kPlayCountCmd = "GetUserCanPlayGameCount";
inline const char* const kListCmd = "ArithmeticList";

inline std::string PlayCount(int count) {
    return EventService::Envelope(1, "", "{\"UserCount\":" + std::to_string(count) + "}");
}

// One challenge of a list reply; holder "0" holds nothing.
inline std::string Challenge(int id, const std::string& name, const std::string& holder, int score) {
    return "{\"GameId\":" + std::to_string(id) + ",\"GameName\":\"" + name + "\",\"UserId\":\"" + holder +
           "\",\"UserName\":\"同学" + holder + "\",\"IcoUrl\":\"http://pic.test/" + holder + ".png\",\"Score\":" +
           std::to_string(score) + ",\"Time\":60}";
}

// A list reply of n challenges with ids 1 to n, the first held by nobody, and "Other" beside "Value".
inline std::string ListReply(int n, int other = 12) {
    std::string value = "[";
    for (int i = 1; i <= n; ++i) {
        value += (i > 1 ? "," : "") + Challenge(i, "挑战" + std::to_string(i), i == 1 ? "0" : std::to_string(10000 + i),
                                                100 * i);
    }
    return "{\"ResultCode\":1,\"ResultMessage\":\"\",\"Other\":" + std::to_string(other) + ",\"Value\":" + value + "]}";
}

class RozOdorFixture : public contesttest::ContestFixture {
protected:
    void SetUp() override {
        ContestFixture::SetUp();
        engine::KeyValueStore::getInstance()->deleteValueForKey(rozodor::kGradeKey);
        AppSettings::Set(AppSettings::kEventAppKey, EventService::kTestKey);
        service = std::make_shared<EventService>();
        engine::network::HttpClient::getInstance()->setTransport(service);
        Vesk::SeedRandomEngines(54);
    }
    void TearDown() override {
        ContestFixture::TearDown();
    }
    // The requests of that command, each checked: the right root, members, Noce and signature.
    std::vector<EventService::Request> Asked(const std::string& cmd) const {
        std::vector<EventService::Request> out;
        for (const EventService::Request& r : service->Requests()) {
            if (r.cmd == cmd) {
                EXPECT_EQ(r.problem, "") << cmd;
                out.push_back(r);
            }
        }
        return out;
    }
    static void Settle() {
        ASSERT_TRUE(httptest::RunUntilTransfersDone());
        engine::testing::runPasses(2);
    }

    std::shared_ptr<EventService> service;
};

}  // namespace rozodortest

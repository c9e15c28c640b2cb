#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "examine/QuizDataController.h"
#include "util/AppSettings.h"

namespace examinetest {

// The picture root the tests' sets are read against.
constexpr const char* kPictureRoot = "http://pic.test/res";

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(testsupport::FixturePath("examine/" + name), std::ios::binary);
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets the service roots for one test and puts the defaults back afterwards.
class RootsScope {
public:
    explicit RootsScope(const std::string& interfaceRoot = "http://iface.test") {
        AppSettings::Set(AppSettings::kPictureServerRoot, kPictureRoot);
        AppSettings::Set(AppSettings::kInterfaceServiceRoot, interfaceRoot);
    }
    ~RootsScope() { AppSettings::Reset(); }
    RootsScope(const RootsScope&) = delete;
    RootsScope& operator=(const RootsScope&) = delete;
};

// A session's side of the loader: one line per report, in order.
class LoadRecorder : public QuizDataController::IDelegate {
public:
    explicit LoadRecorder(int id = 42) : m_id(id) {}

    void OnDataLoaded() override { events.push_back("data"); }
    void OnImageLoaded() override { events.push_back("loaded"); }
    void OnImageProgress(int percent) override { events.push_back("progress " + std::to_string(percent)); }
    void OnQuizLoadingError(const std::string& message) override {
        events.push_back("error " + message);
        if (onError) {
            onError();
        }
    }
    int GetId() override { return m_id; }

    std::vector<std::string> events;
    std::function<void()> onError;

private:
    int m_id;
};

inline void Deliver(QuizDataController& controller, const std::string& body) {
    const std::vector<char> bytes(body.begin(), body.end());
    controller.OnGotData(&bytes);
}

}  // namespace examinetest

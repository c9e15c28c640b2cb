/*
 * Runs a devserver and a scene for each test and can play sample set 105 through to its result.
 * The server starts first, because the app's roots are built from its base URL. Helpers look at
 * both sides: nodes on the screen by selector, and uploads in the server's interface module.
 * Teardown empties the scene before the HTTP client and the server end, then resets state shared
 * by the whole process.
 */
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../../Classes/examine/ExamineTestKit.h"
#include "../../Classes/http/HttpTestKit.h"
#include "../../platform/host/TcpPeer.h"
#include "InterfaceModule.h"
#include "Server.h"
#include "engine/2d/Scene.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/testing/UiTestKit.h"
#include "fmod/fmod.hpp"
#include "game/Game.h"
#include "util/AppSettings.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"

namespace examinetest {

// Screens that start exercise sessions, played in this process against the devserver on loopback, with the
// shipped layouts and user 10001 signed in.
class QuizLoopbackFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(server.Start(&error)) << error;
        PointRootsAt(server.BaseUrl());
        FMOD::standin::Reset();
        scene = RunShippedScene();
        SetCurrentPlayer("10001");
    }
    void TearDown() override {
        scene->removeAllChildren();
        engine::testing::runPasses(2);
        httptest::HttpClient::destroyInstance();
        server.Stop();
        ResourceUtil::setFileNamePath("");
        Game::Instance()->Reset();
        SoundConfigUtil::Reset();
        FMOD::standin::Reset();
        AppSettings::Reset();
    }

    devserver::InterfaceModule* Interface() const { return server.Find<devserver::InterfaceModule>(); }
    static bool Shows(const std::string& selector) { return engine::testing::findNode(selector) != nullptr; }
    // The path brings its own leading slash, as in "/apple.png".
    std::string Picture(const std::string& path) const { return AppSettings::Get(AppSettings::kPictureServerRoot) + path; }

    // The sample set 105 (two picture questions) answered right, up to its result panel and its upload.
    bool AnswerPictureSetRight() {
        using testsupport::PumpUntil;
        // Failures are returned, not asserted, because gtest's fatal assertions need a void
        // function; the caller wraps the call in ASSERT_TRUE.
        if (!PumpUntil([] { return Shows("nodeContent") && Shows("btn0"); })) {
            return false;
        }
        // Counted before the first answer, so the wait below looks for one more upload than there
        // was: 1 after 0, or 2 when a set was uploaded before.
        const size_t uploads = Interface()->Uploads().size();
        engine::testing::advance(0.35);
        // A picture option is found by its text, which is the full picture URL.
        if (!engine::testing::tap("text:" + Picture("/apple.png"))) {
            return false;
        }
        engine::testing::advance(0.7);
        if (!engine::testing::tap("text:" + Picture("/小 猫.png"))) {
            return false;
        }
        engine::testing::advance(0.7);  // the round ends after the float
        // The upload goes over the network and the panel comes from the engine, so neither is
        // taken as a sign of the other.
        if (!PumpUntil([&] { return Interface()->Uploads().size() == uploads + 1 && Shows("fankui"); })) {
            return false;
        }
        engine::testing::advance(0.6);
        return true;
    }

    engine::testing::EngineScope scope;
    devserver::Server server;
    engine::Scene* scene = nullptr;
};

}  // namespace examinetest

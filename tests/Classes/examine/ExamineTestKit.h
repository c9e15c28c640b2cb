/*
 * Supplies what the examine tests share: question models, fixture files, service roots, a recorder
 * for the loader's reports and a running scene on the shipped resources. The functions are inline
 * because several test sources include this header. Roots and the current player live in
 * process-wide singletons, so a test that sets them has to reset them, for the roots by holding a
 * RootsScope.
 */
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <initializer_list>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "TestPaths.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "examine/QuizDataController.h"
#include "game/Game.h"
#include "util/AppSettings.h"
#include "util/ResourceUtil.h"

namespace examinetest {

// The picture root the tests' sets are read against.
constexpr const char* kPictureRoot = "http://pic.test/res";

// Options keep the order given here. Several right options are joined in the answer with "|", as
// in "A|C".
inline NiPointer<ExamineModel> Question(int id, const std::string& question, const std::string& answer,
                                        std::initializer_list<std::string> options,
                                        const std::string& questionText = "") {
    NiPointer<ExamineModel> model(new ExamineModel());
    model->m_id = id;
    model->m_question = question;
    model->m_questionText = questionText;
    model->m_answer = answer;
    for (const std::string& option : options) {
        model->m_options.AddToTail(option);
    }
    return model;
}

inline std::string ReadFixture(const std::string& name) {
    std::ifstream in(testsupport::FixturePath("examine/" + name), std::ios::binary);
    // A missing fixture marks the test as failed but does not stop it, and the caller gets an
    // empty string.
    EXPECT_TRUE(in.good()) << name;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Sets the service roots for one test and puts the defaults back afterwards.
class RootsScope {
public:
    // Values set before this object exists do not survive it, since the destructor resets the
    // settings as a whole. Copying is deleted so that a copy cannot reset them early.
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
        // Calling an empty std::function throws, so the callback is optional. It runs after the
        // event is recorded and therefore finds its own error in the list.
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

// The app's roots on a server's base URL ("http://127.0.0.1:<port>/"), as tessaly-host points them.
inline void PointRootsAt(const std::string& baseUrl) {
    // The base URL must end in a slash: the last character is cut here whatever it is, and "pic"
    // is appended directly to the full text below. Nothing here undoes the change.
    AppSettings::Set(AppSettings::kInterfaceServiceRoot, baseUrl.substr(0, baseUrl.size() - 1));
    AppSettings::Set(AppSettings::kPictureServerRoot, baseUrl + "pic");
}

// The player stays in the singleton after the test's own pointer is gone, until the game is reset
// or given another one.
inline void SetCurrentPlayer(const std::string& userIdText) {
    NiPointer<Actor> actor(new Actor());
    actor->SetUserIdText(userIdText);
    Game::Instance()->SetPlayer(actor);
}

// A running 1136 x 640 scene on the shipped resources, as at start-up.
inline engine::Scene* RunShippedScene() {
    // The resource root, search path and view are set up before the scene is made, so layouts
    // loaded later resolve under "res" and lay out in 1136 x 640.
    engine::FileUtils::getInstance()->setDefaultResourceRootPath(testsupport::SourcePath(""));
    engine::FileUtils::getInstance()->setSearchPaths({"res"});
    ResourceUtil::setFileNamePath("res/");
    engine::testing::installView({1136, 640}, {1136, 640});
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    engine::testing::runPasses(1);
    return scene;
}

inline void Deliver(QuizDataController& controller, const std::string& body) {
    // The vector is local, so the pointer handed over is good just until OnGotData returns.
    const std::vector<char> bytes(body.begin(), body.end());
    controller.OnGotData(&bytes);
}

}  // namespace examinetest

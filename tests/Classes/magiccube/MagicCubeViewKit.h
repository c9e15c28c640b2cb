#pragma once

// The quiz's view and windows on a running scene with the app's resources: the name look-ups recorded and
// answered by hand (the rank boards' kit), downloads answered from a script, the clock the server-corrected
// time reads.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../filecache/FileCacheTestKit.h"
#include "../ranks/RankTestKit.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/Recorders.h"
#include "engine/ui/testing/UiTestKit.h"
#include "magiccube/MagicCubeGradeScene.h"
#include "magiccube/MagicCubeScene.h"
#include "util/TimeUtil.h"

namespace magiccubetest {

using Strings = std::vector<std::string>;

// The stage's side of the view.
class RecordingStage : public MagicCubeScene::IDelegate {
public:
    void OnTouchTerrain(const Point_t& p) override {
        log.push_back("walk " + std::to_string(p.x) + "," + std::to_string(p.y));
    }
    void exitMagicCube() override { log.push_back("exit"); }
    void OnOptionSelected(int answer) override { log.push_back("option " + std::to_string(answer)); }

    Strings log;
};

// A question window's delegate with a question set by the test.
class QuestionSource : public MagicCubeQuestionUI::IDelegate {
public:
    void OnSelectedAnswer(int answer) override { answers.push_back(answer); }
    const CUtlVector<std::string>& GetQuestionAndAnswer() override { return texts; }
    int GetCountdown() override { return endTime; }
    int GetQuestionIndex() override { return index; }
    int GetQuestionTotal() override { return total; }
    int GetQuestionSn() override { return serial; }

    void Set(const Strings& items) {
        texts.RemoveAll();
        for (const std::string& t : items) texts.AddToTail(t);
    }

    CUtlVector<std::string> texts;
    std::vector<int> answers;
    int endTime = 0;
    int index = 1;
    int total = 3;
    int serial = 1;
};

inline CUtlVector<std::string> Texts(const Strings& items) {
    CUtlVector<std::string> out;
    for (const std::string& t : items) out.AddToTail(t);
    return out;
}

class MagicCubeTest : public ranktest::RankTest {
protected:
    void SetUp() override {
        RankTest::SetUp();
        TimeUtil::ClearBenchmark();
        engine::FileUtils::getInstance()->addSearchPath("res/stage/cursor");
        downloads_ = std::make_unique<filecachetest::InlineDownloads>();
    }
    void TearDown() override {
        downloads_.reset();
        RankTest::TearDown();
    }

    static long Now() { return TimeUtil::GetUnixTime(); }

    // A quiz view of that stage in a new running scene, its layout loaded.
    template <class View = MagicCubeScene>
    View* Open(int sceneId = 100013) {
        View* view = nullptr;
        engine::Scene* scene = View::createScene(&view, &stage_);
        EXPECT_NE(view, nullptr);
        EXPECT_NE(view->LoadScene(sceneId), nullptr);
        engine::Director::getInstance()->replaceScene(scene);
        engine::testing::runPasses(1);
        scene_ = scene;
        return view;
    }

    // The cached copy of a URL, written as a download would have left it.
    static void Cache(const std::string& url, const std::string& bytes) {
        ASSERT_TRUE(engine::FileUtils::getInstance()->writeStringToFile(bytes, tsly::GetFilePath(url)));
    }
    static bool Cached(const std::string& url) { return tsly::FileManager::getInstance()->IsFileExist(url); }

    // The windows of that kind on the running scene.
    template <class Window>
    std::vector<Window*> Windows() const {
        std::vector<Window*> found;
        for (engine::Node* child : scene_->getChildren()) {
            if (auto* w = dynamic_cast<Window*>(child)) found.push_back(w);
        }
        return found;
    }

    RecordingStage stage_;
    std::unique_ptr<filecachetest::InlineDownloads> downloads_;
};

}  // namespace magiccubetest

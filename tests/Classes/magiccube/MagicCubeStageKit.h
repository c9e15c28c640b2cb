#pragma once

// The magic-cube stages under the stage spine's recording parent, each with a view that writes down what
// the stage asks of it (on the fixture yard's walk map) instead of the quiz's furniture.

#include <string>
#include <vector>

#include "../stage/StageSpineKit.h"
#include "../stage/StageTestKit.h"
#include "magiccube/MagicCubeStage.h"
#include "magiccube/MagicCubeStageNew.h"
#include "util/ResourceUtil.h"

namespace cubetest {

using Calls = std::vector<std::string>;

inline std::string TextsOf(const CUtlVector<std::string>& texts) {
    std::string out;
    for (int i = 0; i < texts.Count(); ++i) out += (i ? "|" : "") + texts[i];
    return out;
}

// Writes down the decoder's calls.
template <class Base>
class Recording : public Base {
public:
    void setQuestion(int serial, int index, int total, int endTime, const CUtlVector<std::string>& texts) override {
        log.push_back("question " + std::to_string(serial) + " " + std::to_string(index) + "/" +
                      std::to_string(total) + " end " + std::to_string(endTime) + " [" + TextsOf(texts) + "]");
    }
    void showResult(const CUtlVector<MagicCubeResultUI::result_t>& results) override {
        std::string line = "results";
        for (int i = 0; i < results.Count(); ++i) {
            const MagicCubeResultUI::result_t& r = results[i];
            line += " " + std::to_string(r.place) + ":" + std::to_string(r.userId) + ":" + std::to_string(r.score) +
                    "+" + std::to_string(r.bonus) + (r.name.empty() ? "" : ":" + r.name);
        }
        log.push_back(line);
    }
    void PlayZanAnim(int place) override { log.push_back("zan " + std::to_string(place)); }
    void SetCountdown(int start) override { log.push_back("countdown " + std::to_string(start)); }
    // The fixture yard instead of the stage's layout, without the quiz's HUD and music.
    engine::Node* LoadScene(int) override {
        ResourceUtil::setFileNamePath("tests/fixtures/");
        engine::Node* root = StageScene::LoadScene(stagetest::kYard);
        ResourceUtil::setFileNamePath("res/");
        return root;
    }
    void LoadUI() override {}
    void PlayBackgroundMusic() override {}

    Calls log;
};

class RecordingView : public Recording<MagicCubeScene> {
public:
    ENGINE_CREATE_FUNC(RecordingView)
};

class RecordingNewView : public Recording<magiccube::MagicCubeSceneNew> {
public:
    ENGINE_CREATE_FUNC(RecordingNewView)
    void AddGold(int gold) override { log.push_back("gold " + std::to_string(gold)); }
};

// A stage of the class, showing a recording view.
template <class Stage>
class ViewedStage : public Stage {
public:
    using Stage::Stage;
    engine::Scene* CreateScene() override {
        RecordingView* view = RecordingView::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(view);
        view->SetCubeDelegate(static_cast<MagicCubeScene::IDelegate*>(static_cast<MagicCubeStage*>(this)));
        this->m_sceneView = view;
        return scene;
    }
    RecordingView* View() const { return dynamic_cast<RecordingView*>(this->m_sceneView); }
};

}  // namespace cubetest

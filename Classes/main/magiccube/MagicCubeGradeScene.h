#pragma once

#include "magiccube/MagicCubeScene.h"

// The view of a grade's quiz room (one per grade, all on the one room layout): the quiz view with a mark
// for questions that have a sound, and no music. Engine thread.
class MagicCubeGradeScene : public MagicCubeScene {
public:
    // Every grade room's layout folder.
    static constexpr int kLayoutSceneId = 100007;

    static engine::Scene* createScene(MagicCubeGradeScene** view, IDelegate* delegate);
    ENGINE_CREATE_FUNC(MagicCubeGradeScene)
    bool init() override;

    engine::Node* LoadScene(int sceneId) override;
    std::string GetCSBFileDir(int sceneId) override;
    void PlayBackgroundMusic() override {}
    void setQuestionAndAnswer() override;
    void PlayZanAnim(int place) override;

    engine::Node* GetSoundMark() const { return m_soundMark; }
    FlashItemNode* GetFlashItem() const { return m_flash; }

protected:
    MagicCubeGradeScene() = default;
    ~MagicCubeGradeScene() override;

private:
    engine::Node* m_soundMark = nullptr;
    NiPointer<FlashItemNode> m_flash;
};

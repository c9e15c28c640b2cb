/*
 * Extends the quiz view so that rooms with different scene ids load from one layout folder, and
 * the "imageSound" node tells whether the current question has a sound. LoadScene finds and hides
 * that node; setQuestionAndAnswer then shows or hides it.
 */
#include "magiccube/MagicCubeGradeScene.h"

engine::Scene* MagicCubeGradeScene::createScene(MagicCubeGradeScene** view, IDelegate* delegate) {
    return MakeScene(view, delegate);
}

MagicCubeGradeScene::~MagicCubeGradeScene() = default;

bool MagicCubeGradeScene::init() {
    if (!MagicCubeScene::init()) {
        return false;
    }
    // Held ready; nothing shows it.
    NiPointer<FlashItemNode> flash = new FlashItemNode;
    if (flash->Init(FlashItemNode::kItemId)) {
        m_flash = flash;
    }
    return true;
}

std::string MagicCubeGradeScene::GetCSBFileDir(int /*sceneId*/) {
    return StageScene::GetCSBFileDir(kLayoutSceneId);
}

engine::Node* MagicCubeGradeScene::LoadScene(int sceneId) {
    engine::Node* root = MagicCubeScene::LoadScene(sceneId);
    m_soundMark = m_bgLayer ? m_bgLayer->getChildByName("imageSound") : nullptr;
    if (m_soundMark) {
        m_soundMark->setVisible(false);
    }
    return root;
}

void MagicCubeGradeScene::setQuestionAndAnswer() {
    MagicCubeScene::setQuestionAndAnswer();
    // Text 0 is the sound URL, so an empty one hides the mark. With no texts at all the mark stays
    // as it was.
    if (m_soundMark && m_texts.Count() > 0) {
        m_soundMark->setVisible(!m_texts[0].empty());
    }
}

void MagicCubeGradeScene::PlayZanAnim(int place) { MagicCubeScene::PlayZanAnim(place); }

/*
 * Shows one quiz question and slides it on and off the screen. CreateBoard loads the layout
 * through init and then fills it once; the two slides move the inner node, not the layer itself.
 * Both stop the node's running actions first, so the latest call wins.
 */
#include "magiccube/MagicCubeBoard.h"

#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "game/ReleaseAfterPass.h"
#include "magiccube/CubeAnimKit.h"

namespace magiccube {

MagicCubeBoard* MagicCubeBoard::CreateBoard(int index, int total, const CUtlVector<std::string>& texts) {
    MagicCubeBoard* board = create();
    if (board) {
        board->SetQuestion(index, total, texts);
    }
    return board;
}

bool MagicCubeBoard::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    m_node = cubekit::Load(kFolder, kLayout);
    if (m_node) {
        addChild(m_node);
    }
    return true;
}

void MagicCubeBoard::SetQuestion(int index, int total, const CUtlVector<std::string>& texts) {
    engine::Node* board = m_node ? m_node->findChildByName("tiban") : nullptr;
    if (board == nullptr || texts.Count() <= 4) {
        return;
    }
    cubekit::SetText(board, "AtlasLabel_0", std::to_string(index));
    cubekit::SetText(board, "AtlasLabel_1", std::to_string(total));
    cubekit::SetText(board, "Text_q", texts[2]);
    // The first three texts are not answers. Five texts give 2 answers, so slots 0 and 1 are shown
    // and 2 and 3 hidden; answers beyond the fourth are not shown.
    const int answers = texts.Count() - 3;
    for (int i = 0; i < 4; ++i) {
        const std::string n = std::to_string(i);
        engine::Node* text = board->findChildByName("Text_" + n);
        engine::Node* image = board->findChildByName("Image_" + n);
        // A slot is handled as a pair: if its text or its image is missing, the other is left as
        // the layout has it.
        if (text == nullptr || image == nullptr) {
            continue;
        }
        text->setVisible(i < answers);
        image->setVisible(i < answers);
        if (i < answers) {
            cubekit::SetText(board, "Text_" + n, texts[3 + i]);
        }
    }
}

void MagicCubeBoard::PlayEnterAnim() {
    if (m_node == nullptr) {
        return;
    }
    const float width = engine::Director::getInstance()->getWinSize().width;
    // Also cancels an exit under way together with its removal at the end, so the board stays and
    // slides in again.
    m_node->stopAllActions();
    m_node->setPositionX(width + kOffScreen);
    m_node->runAction(engine::MoveTo::create(kSlideSeconds, engine::Vec2(0, 0)));
}

void MagicCubeBoard::PlayExitAnim() {
    if (m_node == nullptr) {
        // With nothing to slide, the board goes at once. This may free it, so no member may be
        // touched afterwards.
        removeFromParent();
        return;
    }
    const float width = engine::Director::getInstance()->getWinSize().width;
    m_node->stopAllActions();
    // For a window 1280 wide the node ends at x = -1380. The removal is the sequence's second
    // step, so it waits for the slide to finish.
    m_node->runAction(engine::Sequence::create({
        engine::MoveTo::create(kSlideSeconds, engine::Vec2(-kOffScreen - width, 0)),
        engine::CallFunc::create([this] {
            // Called from the node's own action: the board lives to the end of the pass.
            HoldUntilPassEnd(this);
            removeFromParent();
        }),
    }));
}

}  // namespace magiccube

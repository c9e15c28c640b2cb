#pragma once

#include <string>

#include "engine/2d/Layer.h"
#include "util/CUtlVector.h"

namespace magiccube {

// The question board of the animated quiz: it slides in from the right and out to the left, and only shows
// the question; the child answers by walking. Engine thread.
class MagicCubeBoard : public engine::Layer {
public:
    static constexpr const char* kFolder = "cube2/board";
    static constexpr const char* kLayout = "tiban.csb";
    static constexpr float kSlideSeconds = 0.3f;
    static constexpr float kOffScreen = 100.0f;

    // A board filled with the question (texts: sound, picture, question, answers); autoreleased.
    static MagicCubeBoard* CreateBoard(int index, int total, const CUtlVector<std::string>& texts);
    ENGINE_CREATE_FUNC(MagicCubeBoard)
    bool init() override;

    // Four texts or fewer show only the layout.
    void SetQuestion(int index, int total, const CUtlVector<std::string>& texts);
    // From beyond the right edge to its place.
    void PlayEnterAnim();
    // Beyond the left edge, then the board takes itself away.
    void PlayExitAnim();

    engine::Node* GetNode() const { return m_node; }
    std::string getDescription() const override { return "MagicCubeBoard"; }

protected:
    MagicCubeBoard() = default;

private:
    engine::Node* m_node = nullptr;
};

}  // namespace magiccube

#pragma once

#include <string>

#include "util/SwallowTouchLayerColor.h"

namespace magiccube {

// The gold won, popped up over the quiz: the amount, or for 0 the "come again" picture. It goes by itself
// after 2 seconds, or at once on a touch. Engine thread.
class MagicCubeGoldAnim : public SwallowTouchLayerColor {
public:
    static constexpr const char* kFolder = "cube2/gold_anim";
    static constexpr const char* kCoins = "mofangjinbi_anim.csb";
    static constexpr const char* kNumber = "mofangshuzi_anim.csb";
    static constexpr float kSeconds = 2.0f;
    static constexpr const char* kRemoveKey = "MagicCubeGoldAnim::Remove";

    // Autoreleased, for the caller to put on screen.
    static MagicCubeGoldAnim* CreateAnim(int amount);
    ENGINE_CREATE_FUNC(MagicCubeGoldAnim)
    bool init() override;
    void onEnter() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    int GetAmount() const { return m_amount; }
    engine::Node* GetNumberNode() const { return m_number; }
    std::string getDescription() const override { return "MagicCubeGoldAnim"; }

protected:
    MagicCubeGoldAnim() = default;

private:
    void Remove();

    engine::Node* m_number = nullptr;
    int m_amount = 0;
};

}  // namespace magiccube

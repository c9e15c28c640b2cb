#include "magiccube/MagicCubeGoldAnim.h"

#include "engine/ui/layout/Timeline.h"
#include "game/ReleaseAfterPass.h"
#include "magiccube/CubeAnimKit.h"

namespace magiccube {

namespace {

// The layout at the centre, its timeline played once from the start.
engine::Node* AddPlaying(engine::Node* parent, const char* file) {
    engine::ui::Timeline* timeline = nullptr;
    engine::Node* node = cubekit::AddAtCentre(parent, MagicCubeGoldAnim::kFolder, file, &timeline);
    if (timeline) {
        timeline->gotoFrameAndPlay(0, false);
        timeline->release();  // the node runs it
    }
    return node;
}

}  // namespace

MagicCubeGoldAnim* MagicCubeGoldAnim::CreateAnim(int amount) {
    MagicCubeGoldAnim* anim = create();
    if (anim) {
        anim->m_amount = amount;
    }
    return anim;
}

bool MagicCubeGoldAnim::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    AddPlaying(this, kCoins);
    m_number = AddPlaying(this, kNumber);
    return true;
}

void MagicCubeGoldAnim::onEnter() {
    SwallowTouchLayerColor::onEnter();
    const bool some = m_amount != 0;
    cubekit::Show(m_number, "gx_1", some);
    cubekit::Show(m_number, "AtlasLabel_1", some);
    cubekit::Show(m_number, "jinr_2", !some);
    if (some) {
        cubekit::SetText(m_number, "AtlasLabel_1", std::to_string(m_amount));
    }
    scheduleOnce([this](float) { Remove(); }, kSeconds, kRemoveKey);
}

bool MagicCubeGoldAnim::onTouchBegan(engine::Touch* /*touch*/, engine::Event* /*event*/) {
    Remove();
    return true;
}

void MagicCubeGoldAnim::Remove() {
    unschedule(kRemoveKey);
    // From its own timer or touch: it lives to the end of the pass.
    HoldUntilPassEnd(this);
    removeFromParent();
}

}  // namespace magiccube

/*
 * Plays two layouts in turn, the door and then the scene's title, and reports the end to the
 * delegate once. onEnter starts the door, and its end callback leads to PlaySceneAnim; a door that
 * has no timeline or will not play goes there directly, so the delegate is still told. This object
 * holds a reference to both timelines, which ReleaseTimelines gives up on exit and again in the
 * destructor.
 */
#include "magiccube/MagicCubeEnterAnim.h"

#include "engine/2d/Scene.h"
#include "engine/ui/layout/Timeline.h"
#include "game/ReleaseAfterPass.h"
#include "magiccube/CubeAnimKit.h"

namespace magiccube {

MagicCubeEnterAnim* MagicCubeEnterAnim::CreateAnim(IDelegate* delegate) {
    MagicCubeEnterAnim* anim = create();
    if (anim) {
        anim->m_delegate = delegate;
    }
    return anim;
}

engine::Scene* MagicCubeEnterAnim::CreateScene(IDelegate* delegate) {
    MagicCubeEnterAnim* anim = CreateAnim(delegate);
    engine::Scene* scene = engine::Scene::create();
    if (anim) {
        scene->addChild(anim);
    }
    return scene;
}

MagicCubeEnterAnim::~MagicCubeEnterAnim() { ReleaseTimelines(); }

void MagicCubeEnterAnim::onEnter() {
    SwallowTouchLayerColor::onEnter();
    // Entering again finds the door node already there and starts nothing twice.
    if (m_doorNode) {
        return;
    }
    m_doorNode = cubekit::AddAtCentre(this, kDoorFolder, kDoorLayout, &m_doorTimeline);
    if (m_doorTimeline == nullptr) {
        PlaySceneAnim(m_doorNode);
        return;
    }
    m_doorTimeline->setAnimationEndCallFunc(kDoorAnimation, [this] { PlaySceneAnim(m_doorNode); });
    if (!m_doorTimeline->play(kDoorAnimation, false)) {
        PlaySceneAnim(m_doorNode);
    }
}

void MagicCubeEnterAnim::PlaySceneAnim(engine::Node* hidden) {
    if (m_doorTimeline) {
        m_doorTimeline->removeAnimationEndCallFunc(kDoorAnimation);
    }
    if (hidden) {
        hidden->setVisible(false);
    }
    if (m_sceneNode) {
        return;
    }
    m_sceneNode = cubekit::AddAtCentre(this, kSceneFolder, kSceneLayout, &m_sceneTimeline);
    auto done = [this] {
        // The stage now builds its scene, which may take this animation's scene away.
        HoldUntilPassEnd(this);
        if (m_sceneTimeline) m_sceneTimeline->clearLastFrameCallFunc();
        // Copied and cleared before the call, so a second run of this callback finds no delegate
        // to tell.
        IDelegate* delegate = m_delegate;
        m_delegate = nullptr;
        if (delegate) delegate->OnEnterAnimPlayDone();
    };
    // Without a timeline there is no last frame to wait for, so the end is reported at once.
    if (m_sceneTimeline == nullptr) {
        done();
        return;
    }
    m_sceneTimeline->setLastFrameCallFunc(done);
    m_sceneTimeline->gotoFrameAndPlay(0, false);
}

void MagicCubeEnterAnim::onExit() {
    ReleaseTimelines();
    SwallowTouchLayerColor::onExit();
}

void MagicCubeEnterAnim::ReleaseTimelines() {
    cubekit::ReleaseTimeline(m_doorTimeline);
    cubekit::ReleaseTimeline(m_sceneTimeline);
}

}  // namespace magiccube

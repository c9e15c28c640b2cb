/*
 * Plays the waiting animation and decides, together with the role choice, when the dungeon is
 * entered. Init builds the scene and gives it to the module; entering the scene starts the intro,
 * whose end starts the loop, and each loop's end either replays it or hands over to the stage.
 * m_phase is shared with outside code through SetPhase. Shutdown may come from inside a module
 * call, so the end handlers check m_timeline again or return at once after such a call.
 */
#include "magiccube/LoadingScene.h"

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "magiccube/Module.h"
#include "util/ResourceUtil.h"

namespace magiccube {

namespace {

// These names select the section to play and also key its end callback, so play, registration and
// removal must use the same one.
constexpr const char* kIntro = "animation0";
constexpr const char* kLoop = "animation1";

// Loads a layout once and drops it (the pass lets it go), so that its pictures are in the cache when the
// stage plays it.
void Preload(const char* file) { engine::ui::LayoutLoader::createNode(file); }

}  // namespace

LoadingScene::LoadingScene(Module* module)
    : m_module(module),
      m_timeline(nullptr),
      m_node(nullptr),
      m_phase(kStarted),
      m_waitForEnd(false),
      m_scene(nullptr) {}

LoadingScene::~LoadingScene() { Shutdown(); }

bool LoadingScene::Init() {
    ResourceUtil::PuseImageSearchPath("cube2/enter_anim");
    m_node = engine::ui::LayoutLoader::createNode("enter_anim.csb");
    m_timeline = engine::ui::LayoutLoader::createTimeline("enter_anim.csb");
    // Done before the check for a missing intro, so the later pictures are cached even when no
    // loading animation plays.
    Preload("enter_anim2.csb");
    ResourceUtil::PopImageSearchPath();
    ResourceUtil::PuseImageSearchPath("cube2/scene_anim");
    Preload("scene_anim.csb");
    ResourceUtil::PopImageSearchPath();
    if (m_node == nullptr || m_timeline == nullptr) {
        // Nothing plays, so nothing would end the intro: the dungeon waits only for the role.
        Warning("magic cube: enter_anim.csb is missing; no loading animation\n");
        m_node = nullptr;
        m_timeline = nullptr;
        m_phase = kIntroPlayed;
        return false;
    }
    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    m_node->setPosition(engine::Vec2(origin.x + size.width / 2, origin.y + size.height / 2));
    // The timeline does not run until the scene enters, so until then this reference is what keeps
    // it alive.
    m_timeline->retain();
    m_timeline->setAnimationEndCallFunc(kIntro, [this] { OnIntroDone(); });
    m_scene = engine::Scene::create();
    m_scene->setName(kSceneName);
    m_scene->addChild(m_node);
    m_scene->setOnEnterCallback([this] { OnEnter(); });
    m_scene->setOnExitCallback([] {});
    m_scene->retain();
    m_phase = kStarted;
    m_waitForEnd = false;
    // The callbacks and the phase are set by now, so a scene that enters during this call finds
    // them ready.
    if (m_module) {
        m_module->ChangeScene(m_scene, 0);
    }
    return true;
}

// Can run more than once, since each pointer is nulled after its release; the destructor relies on
// this after an explicit call. The module goes first, so no handler can reach it any more.
void LoadingScene::Shutdown() {
    m_module = nullptr;
    if (m_timeline) {
        m_timeline->clearLastFrameCallFunc();
        m_timeline->removeAnimationEndCallFunc(kIntro);
        m_timeline->removeAnimationEndCallFunc(kLoop);
        // The node belongs to the scene, so the action is stopped before the scene's reference is
        // dropped below.
        if (m_node) {
            m_node->stopAction(m_timeline);
        }
        m_timeline->release();
        m_timeline = nullptr;
    }
    if (m_scene) {
        m_scene->setOnEnterCallback(nullptr);
        m_scene->setOnExitCallback(nullptr);
        m_scene->release();
        m_scene = nullptr;
    }
    m_node = nullptr;
}

void LoadingScene::OnEnter() {
    if (m_node == nullptr || m_timeline == nullptr) {
        return;
    }
    m_node->setVisible(true);
    // A scene that enters again (after a transition) keeps its one timeline action.
    if (m_timeline->getTarget() != m_node) {
        m_node->runAction(m_timeline);
    }
    m_timeline->play(kIntro, false);
}

// If the intro ends first, the phase goes from kStarted to kIntroPlayed and the entering is left
// to the role side. If the role came first, the phase is already kRoleReady and the dungeon is
// entered here. In the other phases just the loop starts, as when the scene enters again and
// replays the intro.
void LoadingScene::OnIntroDone() {
    if (m_timeline == nullptr) {
        return;
    }
    // EnterDungeon can lead to Shutdown and the loss of the last outside reference; the members
    // read afterwards need this object alive.
    NiPointer<LoadingScene> hold(this);
    if (m_phase == kStarted) {
        m_phase = kIntroPlayed;
    } else if (m_phase == kRoleReady) {
        m_phase = kDungeonEntered;
        if (m_module) {
            m_module->EnterDungeon();
        }
    }
    if (m_timeline == nullptr) {
        return;  // shut down by the dungeon's start
    }
    m_timeline->play(kLoop, false);
    m_timeline->setAnimationEndCallFunc(kLoop, [this] { OnLoopDone(); });
}

// The loop is replayed by hand, not by a looping play, so that each round has an end at which the
// stage can take over. Once the wait is set, the round is not restarted, so the command goes out
// once for that round.
void LoadingScene::OnLoopDone() {
    if (m_timeline == nullptr) {
        return;
    }
    if (m_waitForEnd) {
        if (m_module) {
            NiPointer<LoadingScene> hold(this);
            m_module->RunCmd("PlayEnterSceneAnim", 0);
        }
        return;
    }
    m_timeline->play(kLoop, false);
}

}  // namespace magiccube

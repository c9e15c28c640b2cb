/*
 * Chooses stage classes by scene id and runs them as the child of one state. A table shared by the
 * whole program maps ids to factories; CreateStage reads it, and ChangeState calls that for
 * "stage". OnInit puts the entry state in place first, and later requests replace the child by
 * name.
 */
#include "stage/StageState.h"

#include <utility>

#include "base/Spew.h"
#include "classroom/ClassroomStage.h"
#include "magiccube/MagicCubeStage.h"
#include "magiccube/MagicCubeStageNew.h"
#include "stage/BasicStage.h"
#include "stage/EnterStage.h"
#include "stage/MainStage.h"
#include "network/PacketHandler.h"

namespace {

// The built-in stages.
std::map<int, StageState::StageFactory> BuiltInStages() {
    // The factory is handed the id as well, so stages that share one Create function can still
    // tell their scenes apart.
    return {
        {MainStage::kSceneId,
         [](GameState::IDelegate* parent, int id) { return NiPointer<BasicStage>(new MainStage(parent, id)); }},
        {ClassroomStage::kSceneId,
         [](GameState::IDelegate* parent, int id) { return NiPointer<BasicStage>(new ClassroomStage(parent, id)); }},
        {MagicCubeStage::kSceneId, &MagicCubeStage::Create},
        {100007, &MagicCubeGradeStage::Create},
        {100008, &MagicCubeGradeStage::Create},
        {100009, &MagicCubeGradeStage::Create},
        {100010, &MagicCubeGradeStage::Create},
        {100011, &MagicCubeGradeStage::Create},
        {100012, &MagicCubeGradeStage::Create},
        {magiccube::MagicCubeStageNew::kSceneId, &magiccube::MagicCubeStageNew::Create},
    };
}

// Built on first use, so a caller that runs during static initialisation still finds the built-in
// entries. GetStageTable hands out this same map, and later changes show through its reference.
std::map<int, StageState::StageFactory>& Table() {
    static std::map<int, StageState::StageFactory> table = BuiltInStages();
    return table;
}

}  // namespace

const std::map<int, StageState::StageFactory>& StageState::GetStageTable() { return Table(); }

// An empty factory is never stored, because CreateStage calls whatever it finds and an empty
// std::function would throw.
void StageState::SetStageFactory(int sceneId, StageFactory factory) {
    if (factory) {
        Table()[sceneId] = std::move(factory);
    } else {
        Table().erase(sceneId);
    }
}

void StageState::ResetStageTable() { Table() = BuiltInStages(); }

NiPointer<BasicStage> StageState::CreateStage(GameState::IDelegate* parent, int sceneId) {
    const auto found = Table().find(sceneId);
    if (found == Table().end()) {
        return NiPointer<BasicStage>();
    }
    return found->second(parent, sceneId);
}

StageState::StageState(GameState::IDelegate* delegate)
    : ComposedState(delegate), m_updater(new FrameUpdater<StageState>()) {}

// Shut down before the release, since the updater is reference counted and its target is this
// object.
StageState::~StageState() {
    m_updater->Shutdown();
    m_updater->release();
}

void StageState::OnInit() {
    GameState::OnInit();
    m_updater->SetTarget(this);
    ScheduleFrameUpdater(m_updater, kUpdateInterval);
    ChangeState("enter_stage", 0, 0);
}

void StageState::OnShutdown() {
    // The child is shut down first, while its parent is still working.
    m_states.Shutdown();
    m_updater->Shutdown();
    GameState::OnShutdown();
}

void StageState::Update(float /*dt*/) {}

void StageState::ChangeState(const std::string& name, int a, int b) {
    if (name == "EnterScene" || name == "enter_stage") {
        m_states.SetGameState(NiPointer<GameState>(new EnterStage(this, a)));
    } else if (name == "stage") {
        NiPointer<BasicStage> stage = CreateStage(this, a);
        // Returning before SetGameState leaves the present child running when the id is unknown.
        if (!stage) {
            Msg("scene %d has no stage in this build\n", a);
            return;
        }
        m_states.SetGameState(NiPointer<GameState>(stage));
    } else {
        ComposedState::ChangeState(name, a, b);
    }
}

void StageState::RunCmd(const std::string& name, int value) {
    if (name == "PlayEnterSceneAnim") {
        // The child may be the entry state or null; the cast then gives null and the command goes
        // to the base class.
        if (BasicStage* stage = dynamic_cast<BasicStage*>(m_states.GetGameState())) {
            stage->RunCmd(name, value);
            return;
        }
    }
    ComposedState::RunCmd(name, value);
}

/*
 * Runs one classroom page at a time inside a stage and serves as that page's delegate. OnInit
 * opens the home page; from then on a page is asked for by name through ChangeState, which builds
 * it and hands it to the page manager, or passes an unknown name to the parent. The stage makes no
 * scene: a scene pointer given to ChangeScene by a page goes to the parent.
 */
#include "classroom/ClassroomStage.h"

#include "classroom/HomePage.h"
#include "classroom/RudaDaZeZevuPage.h"
#include "fable/FablePage.h"

ClassroomStage::ClassroomStage(GameState::IDelegate* parent, int sceneId) : BasicStage(parent, sceneId) {}

ClassroomStage::~ClassroomStage() = default;

void ClassroomStage::ChangeState(const std::string& name, int a, int b) {
    // Gone from the stage state: no page starts under a stage that is shut down.
    if (m_delegate == nullptr) {
        return;
    }
    NiPointer<GameState> next;
    if (name == "home") {
        next = new HomePage(this);
    } else if (name == "yuwen") {
        next = new YuWenPage(this);
    } else if (name == "english") {
        next = new EnglishPage(this);
    } else if (name == "math") {
        next = new MathPage(this);
    } else if (name == "tbkt") {
        next = new RudaDaZeZevuPage(this, a);
    } else if (name == "fable") {
        next = new FablePage(this, a, b);
    } else {
        // m_pages is left alone, so the current page stays until the parent reacts.
        m_delegate->ChangeState(name, a, b);
        return;
    }
    m_pages.SetGameState(next);
}

void ClassroomStage::ChangeState(const std::string& /*name*/, const std::string& /*text*/,
                                 const std::string& /*extra*/) {}

void ClassroomStage::RunCmd(const std::string& /*name*/, int /*value*/) {}

// The page's packet is led into the stage's own sending; the page has no other way to it.
void ClassroomStage::SendPacket(PacketBase& packet) { BasicStage::SendPacket(packet); }

void ClassroomStage::AddPacketHandler(NiPointer<PacketHandler> /*handler*/) {}

void ClassroomStage::RemovePacketHandler(NiPointer<PacketHandler> /*handler*/) {}

void ClassroomStage::ChangeScene(void* scene, int transition) {
    if (m_delegate) {
        m_delegate->ChangeScene(scene, transition);
    }
}

void ClassroomStage::SendSceneCmd(PacketBase& packet) { BasicStage::SendSceneCmd(packet); }

engine::Scene* ClassroomStage::CreateScene() { return nullptr; }

void ClassroomStage::OnSceneCmd(PacketBase& /*packet*/) {}

void ClassroomStage::OnPacketArrived(PacketBase& /*packet*/) {}

void ClassroomStage::ChangeScene(int /*sceneId*/) {}

void ClassroomStage::OnEnterScene(PacketBase& /*packet*/) {}

void ClassroomStage::OnChangeScene(PacketBase& /*packet*/) {}

void ClassroomStage::OnAction(const std::string& name) {
    if (GameState* page = m_pages.GetGameState()) {
        page->OnAction(name);
    }
}

void ClassroomStage::OnInit() {
    BasicStage::OnInit();
    ChangeState("home", 0, 0);
}

void ClassroomStage::OnShutdown() {
    // The current page is shut down before the base, so it closes while its delegate is still a
    // running stage.
    m_pages.Shutdown();
    BasicStage::OnShutdown();
}

#include "classroom/SubjectPageScene.h"

#include "classroom/AnimPimo.h"
#include "engine/2d/Scene.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "examine/ExamineBoardUtil.h"
#include "util/AnimUtil.h"
#include "util/ResourceUtil.h"

namespace {

CUtlVector<int> ExtrasOf(const std::string& name) {
    CUtlVector<int> extras;
    if (name == "yuwen") {
        for (int n : {2, 4, 5}) extras.AddToTail(n);
    } else if (name == "english") {
        for (int n : {2, 5, 6, 8}) extras.AddToTail(n);
    } else {
        for (int n : {2, 5, 7}) extras.AddToTail(n);
    }
    return extras;
}

}  // namespace

engine::Scene* SubjectPageScene::createScene(SubjectPageScene** out) {
    engine::Scene* scene = engine::Scene::create();
    SubjectPageScene* layer = create();
    if (layer) {
        scene->addChild(layer);
    }
    if (out) {
        *out = layer;
    }
    return scene;
}

SubjectPageScene::~SubjectPageScene() { ReleaseMascot(); }

engine::Node* SubjectPageScene::LoadScene(const std::string& name) {
    ResourceUtil::PuseImageSearchPath("classroom/" + name);
    engine::Node* layout = engine::ui::LayoutLoader::createNode(name + ".csb");
    if (!layout) {
        ResourceUtil::PopImageSearchPath();
        return nullptr;
    }
    AnimUtil::PlayNodeAnim(layout);
    ResourceUtil::PopImageSearchPath();
    m_layout = layout;
    addChild(layout);
    if (engine::Node* anim = ExamineBoardUtil::FindNode(layout, "anim")) {
        ReleaseMascot();
        m_mascot = new AnimPimoManager(anim);
        m_mascot->Play(1, ExtrasOf(name), 15);
    }
    return layout;
}

void SubjectPageScene::onExit() {
    ReleaseMascot();
    engine::Layer::onExit();
}

void SubjectPageScene::ReleaseMascot() {
    if (m_mascot) {
        m_mascot->Shutdown();
        delete m_mascot;
        m_mascot = nullptr;
    }
}

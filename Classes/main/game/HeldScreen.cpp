/*
 * Wraps a newly made screen in a named scene, ready to show.
 */
#include "game/HeldScreen.h"

#include "base/Spew.h"
#include "engine/2d/Scene.h"

engine::Scene* SceneHoldingScreen(engine::Node* ui, const char* name) {
    if (!ui || !ui->init()) {
        if (ui) {
            ui->release();  // the creator's reference: the screen goes
        }
        Warning("%s: the screen could not be made\n", name);
        return nullptr;
    }
    // The addChild below retains ui, so it outlives the pool's release.
    ui->autorelease();
    engine::Scene* scene = engine::Scene::create();
    scene->setName(name);
    scene->addChild(ui);
    return scene;
}

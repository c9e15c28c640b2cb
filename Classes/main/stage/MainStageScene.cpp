/*
 * Builds the hub's view on top of the loaded stage layout and turns touches into calls on the hub
 * delegate. Loading wires one button and the magic-cube sprite; both paths take the delegate out
 * of the view before using it, so whichever fires first also disarms the other. The sprite's touch
 * enters the cube with the player's grade, the button's click is recognised by the number stored
 * in its user data.
 */
#include "stage/MainStageScene.h"

#include <cstdint>

#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/ui/widgets/Button.h"
#include "game/Game.h"
#include "player/Actor.h"
#include "stage/MainStageUI.h"
#include "util/SoundConfigUtil.h"

engine::Scene* MainStageScene::createScene(MainStageScene** view, IDelegate* delegate) {
    MainStageScene* layer = MainStageScene::create();
    if (layer == nullptr) {
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    layer->SetHubDelegate(delegate);
    if (view) {
        *view = layer;
    }
    scene->addChild(layer);
    return scene;
}

MainStageScene::~MainStageScene() = default;

// The base class keeps a pointer of its own, so both are set together; passing null silences the
// base view's reports as well as the hub's.
void MainStageScene::SetHubDelegate(IDelegate* delegate) {
    m_hubDelegate = delegate;
    SetDelegate(delegate);
}

MainStageScene::IDelegate* MainStageScene::TakeHubDelegate() {
    IDelegate* delegate = m_hubDelegate;
    SetHubDelegate(nullptr);
    return delegate;
}

int MainStageScene::PlayerGrade() {
    const Actor* actor = Game::Instance()->GetPlayer();
    // Without a player the grade counts as 0, which the range check turns into 1, as it does a
    // grade of 7.
    const int grade = actor ? actor->GetGrade() : 0;
    return grade >= 1 && grade <= 6 ? grade : 1;
}

engine::Node* MainStageScene::LoadScene(int sceneId) {
    engine::Node* root = StageScene::LoadScene(sceneId);
    if (root == nullptr) {
        return nullptr;
    }
    if (engine::Node* bg = root->getChildByName("bgLayer")) {
        for (int i = 1; i <= kButtonCount; ++i) {
            auto* button = dynamic_cast<engine::ui::Button*>(bg->getChildByName("btn" + std::to_string(i)));
            if (button == nullptr) {
                // A layout may lack some of the buttons; the others are still set up.
                continue;
            }
            if (i == kTeachingButton) {
                button->setPressedActionEnabled(true);
                // The number travels in the pointer itself, nothing is allocated; onClickCallback
                // casts it back and compares.
                button->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(kTeachingButton)));
                button->addClickEventListener([this](engine::Ref* sender) { onClickCallback(sender); });
            } else {
                // Drawn as usual, but nothing behind it.
                button->setEnabled(false);
                button->setBright(true);
            }
        }
    }
    // Either lookup may fail; the hub then loads without a touchable cube, and InsideSprite, which
    // needs m_sprite, is never reached because no listener is registered.
    engine::Node* magic = m_itemLayer ? m_itemLayer->getChildByName("nodeMagic") : nullptr;
    m_sprite = magic ? magic->getChildByName("sprite") : nullptr;
    if (m_sprite) {
        engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
        listener->setSwallowTouches(true);
        listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return OnSpriteTouchBegan(t, e); };
        listener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
        listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { OnSpriteTouchEnded(t, e); };
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                      m_sprite);
    }
    return root;
}

bool MainStageScene::InsideSprite(engine::Touch* touch) const {
    // Testing in the sprite's own space keeps the hit area right wherever the sprite is placed or
    // however it is scaled. The area is the whole content rectangle, transparent parts included.
    const engine::Vec2 local = m_sprite->convertToNodeSpace(touch->getLocation());
    const engine::Size size = m_sprite->getContentSize();
    return engine::Rect(0, 0, size.width, size.height).containsPoint(local);
}

bool MainStageScene::OnSpriteTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    // Returning false leaves the touch to others and means no end event follows for it.
    return InsideSprite(touch);
}

void MainStageScene::OnSpriteTouchEnded(engine::Touch* touch, engine::Event* /*event*/) {
    // The finger must also lift inside the sprite, so sliding off it cancels the entry.
    if (InsideSprite(touch)) {
        EnterMagicCube(PlayerGrade());
    }
}

void MainStageScene::EnterMagicCube(int grade) {
    if (IDelegate* delegate = TakeHubDelegate()) {
        delegate->EnterMagicCube(grade);
    }
}

void MainStageScene::onClickCallback(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (node == nullptr || reinterpret_cast<intptr_t>(node->getUserData()) != kTeachingButton) {
        return;
    }
    if (IDelegate* delegate = TakeHubDelegate()) {
        delegate->EnterTeachingBuilding();
    }
}

void MainStageScene::PlayBackgroundMusic() { SoundConfigUtil::PlayMusic(kMusic); }

void MainStageScene::LoadUI() {
    m_hud = MainStageUI::createUI(this);
    if (m_hud && m_uiLayer) {
        m_uiLayer->addChild(m_hud);
    }
}

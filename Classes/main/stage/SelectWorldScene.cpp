/*
 * Shows worlds as layout buttons and reports the chosen one to a listener. init hides the buttons,
 * UpdateWorldList fills and shows one per world with the world's id stored in it, and a click
 * hands that id on. UpdateWorldList needs the layout that init loads; without it no button is
 * found and nothing changes.
 */
#include "stage/SelectWorldScene.h"

#include <cstdint>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Text.h"
#include "util/ResourceUtil.h"

namespace {

const char* const kFolder = "login";
const char* const kLayout = "SelectServerScene.csb";

}  // namespace

engine::Scene* SelectWorldScene::createScene(IListener* listener, SelectWorldScene** view) {
    SelectWorldScene* layer = SelectWorldScene::create();
    if (layer == nullptr) {
        return nullptr;
    }
    engine::Scene* scene = engine::Scene::create();
    layer->SetListener(listener);
    if (view) {
        *view = layer;
    }
    scene->addChild(layer);
    return scene;
}

SelectWorldScene::~SelectWorldScene() { engine::safeRelease(m_root); }

bool SelectWorldScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode(kLayout);
    // Popped before the check, so a failed load leaves the search paths balanced too.
    ResourceUtil::PopImageSearchPath();
    if (m_root == nullptr) {
        Warning("SelectWorldScene: no layout %s\n", kLayout);
        return true;
    }
    // An own reference, given back in the destructor, so m_root stays valid even if it leaves this
    // layer.
    m_root->retain();
    addChild(m_root);
    for (int i = 0; i < kButtonCount; ++i) {
        if (engine::ui::Button* button = FindButton(m_root, i)) {
            button->addClickEventListener([this](engine::Ref* sender) { menuSelectCallback(sender); });
            button->setVisible(false);
        }
    }
    return true;
}

engine::ui::Button* SelectWorldScene::FindButton(engine::Node* root, int index) {
    return root ? dynamic_cast<engine::ui::Button*>(root->findChildByName("btn" + std::to_string(index))) : nullptr;
}

void SelectWorldScene::UpdateWorldList(const std::vector<item_t>& items) {
    for (int i = 0; i < static_cast<int>(items.size()); ++i) {
        engine::ui::Button* button = FindButton(m_root, i);
        if (button == nullptr) {
            continue;
        }
        const item_t& item = items[static_cast<std::size_t>(i)];
        button->setVisible(true);
        if (auto* name = dynamic_cast<engine::ui::Text*>(button->getChildByName("name"))) {
            name->setString(item.name);
        }
        for (int star = 0; star < kStarCount; ++star) {
            if (engine::Node* node = button->getChildByName("star_" + std::to_string(star))) {
                // A load of twice kLoadPerStar lights star_0 to star_2, and star_0 shows from load
                // 0 on.
                node->setVisible(item.load / kLoadPerStar >= star);
            }
        }
        // The id itself is kept in the pointer value; it points at nothing and must not be
        // dereferenced or freed.
        button->setUserData(reinterpret_cast<void*>(static_cast<intptr_t>(item.worldId)));
    }
}

void SelectWorldScene::menuSelectCallback(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (m_listener == nullptr || node == nullptr) {
        return;
    }
    IListener* listener = m_listener;
    // Cleared first, so a second click reports nothing until a listener is set again, and no
    // member is touched after OnSelect.
    m_listener = nullptr;
    listener->OnSelect(static_cast<int>(reinterpret_cast<intptr_t>(node->getUserData())));
}

/*
 * Builds the picture of one stage from a layout file and turns touches on it into calls to a
 * delegate. LoadScene fills the layer pointers and the walk map that the other methods read; until
 * it succeeds, the scene size is zero and touches find no map. Engine positions grow upwards from
 * the bottom and scene points grow downwards from the top, so ConvertPoint and OnTouchBegan
 * translate between the two. The shared Cursor is told of the background layer on entering and
 * released on leaving.
 */
#include "stage/StageScene.h"

#include <algorithm>
#include <vector>

#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "stage/Cursor.h"
#include "util/AnimUtil.h"
#include "util/GameConfigUtil.h"
#include "util/ResourceUtil.h"
#include "vesk/Vesk.h"

StageScene::~StageScene() = default;

bool StageScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    engine::EventListenerTouchOneByOne* listener = engine::EventListenerTouchOneByOne::create();
    // Together with the false that OnTouchBegan returns, this leaves the touch free for other
    // listeners.
    listener->setSwallowTouches(false);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) {
        return OnTouchBegan(touch, event);
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    return true;
}

void StageScene::onEnter() {
    engine::Layer::onEnter();
    Cursor::Instance()->OnEnterScene(m_bgLayer);
}

void StageScene::onExit() {
    Cursor::Instance()->OnExitScene();
    engine::Layer::onExit();
}

std::string StageScene::GetCSBFileDir(int sceneId) {
    return "stage/" + std::to_string(sceneId);
}

// The configured name is rewritten to the scene's own folder: for scene 7, "swf/scene/a.swf"
// becomes "stage/7/a.csb". A missing name or a layout that does not load returns null before any
// member has changed, so an earlier scene stays as it was.
engine::Node* StageScene::LoadScene(int sceneId) {
    std::string file = GameConfigUtil::GetSceneFileName(sceneId);
    if (file.empty()) {
        return nullptr;
    }
    const std::string folder = GetCSBFileDir(sceneId);
    // The folder must stay on the search path until the map, the animation and the two hooks below
    // are done; both ways out from here pop it again.
    ResourceUtil::PuseImageSearchPath(folder);
    Vesk::replace_all_distinct(file, "swf/scene", folder);
    Vesk::replace_all_distinct(file, ".swf", ".csb");
    engine::Node* root = engine::ui::LayoutLoader::createNode(file);
    if (root == nullptr) {
        ResourceUtil::PopImageSearchPath();
        return nullptr;
    }
    InitMap("map.jpg");
    m_bgLayer = root->getChildByName("bgLayer");
    m_itemLayer = root->getChildByName("itemLayer");
    m_fgLayer = root->getChildByName("fgLayer");
    m_uiLayer = root->getChildByName("uiLayer");
    AnimUtil::PlayNodeAnim(root);
    PlayBackgroundMusic();
    // An override runs while m_uiLayer still hangs under the new layout and before m_root is set
    // to it.
    LoadUI();
    ResourceUtil::PopImageSearchPath();

    m_root = root;
    if (m_uiLayer) {
        // Kept off the scrolled root, so the HUD does not move with the camera.
        m_uiLayer->retain();
        // The retain above keeps the layer alive between losing one parent and gaining the next.
        m_uiLayer->removeFromParentAndCleanup(false);
        addChild(m_uiLayer, kUiLayerZ);
        m_uiLayer->release();
    }
    addChild(m_root);
    // When the view is already on screen, onEnter has run with the former layer, so the cursor is
    // told of the new one here; otherwise onEnter will do it.
    if (isRunning()) {
        Cursor::Instance()->OnEnterScene(m_bgLayer);
    }
    return m_root;
}

// On failure the pointer is emptied, which drops the map again; touches are then ignored.
void StageScene::InitMap(const std::string& file) {
    m_map = new stage::Map;
    if (!m_map->Init(file)) {
        m_map = nullptr;
    }
}

void StageScene::SetSceneOffset(float x, float y) {
    m_offsetX = x;
    m_offsetY = y;
    if (m_root) {
        m_root->setPosition(x, y);
    }
}

engine::Size StageScene::GetSceneSize() const {
    return m_root ? m_root->getContentSize() : engine::Size();
}

// With a scene 600 high and an offset of (-100, 0), the location (50, 200) becomes the scene point
// (150, 400).
engine::Vec2 StageScene::ConvertPoint(const engine::Vec2& location) const {
    return engine::Vec2(location.x - m_offsetX, GetSceneSize().height - (location.y - m_offsetY));
}

bool StageScene::OnTouchBegan(engine::Touch* touch, engine::Event* /*event*/) {
    const engine::Vec2 p = ConvertPoint(touch->getLocation());
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    if (m_map && m_map->IsWalkable(x, y)) {
        // The cursor takes an engine height, so y is flipped back.
        Cursor::Instance()->OnShow(static_cast<float>(x), GetSceneSize().height - static_cast<float>(y));
        if (m_delegate) {
            m_delegate->OnTouchTerrain(Point_t(x, y));
        }
    }
    return false;
}

void StageScene::PlayerLayerSort() {
    if (m_itemLayer == nullptr || m_itemLayer->getChildrenCount() == 0) {
        return;
    }
    // Ascending int(y); a figure at the same y as one already placed goes after it.
    std::vector<engine::Node*> sorted(m_itemLayer->getChildren().begin(), m_itemLayer->getChildren().end());
    std::stable_sort(sorted.begin(), sorted.end(), [](const engine::Node* a, const engine::Node* b) {
        return static_cast<int>(a->getPosition().y) < static_cast<int>(b->getPosition().y);
    });
    // The fraction is cut off first: y 250.7 gives z 9750 and y 40 gives z 9960, which is drawn in
    // front.
    for (auto it = sorted.rbegin(); it != sorted.rend(); ++it) {
        (*it)->setLocalZOrder(kDepthBase - static_cast<int>((*it)->getPosition().y));
    }
}

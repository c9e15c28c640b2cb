/*
 * Loads the quiz's layouts and sets up nodes inside them, with no state between calls. Load is the
 * base: AddAtCentre builds on it, centres the node, attaches it and starts its timeline. A
 * timeline handed out by AddAtCentre carries a reference for the caller, which ReleaseTimeline
 * gives back.
 */
#include "magiccube/CubeAnimKit.h"

#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Text.h"
#include "util/ResourceUtil.h"

namespace magiccube {
namespace cubekit {

engine::Node* Load(const std::string& folder, const std::string& file, engine::ui::Timeline** timeline) {
    ResourceUtil::PuseImageSearchPath(folder);
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    // The timeline is read while the folder is still pushed, and the pop below runs on a failed
    // load too, so the search path stays balanced.
    if (timeline) {
        *timeline = node ? engine::ui::LayoutLoader::createTimeline(file) : nullptr;
    }
    ResourceUtil::PopImageSearchPath();
    return node;
}

void SetText(engine::Node* root, const std::string& name, const std::string& text) {
    engine::Node* node = root ? root->findChildByName(name) : nullptr;
    if (auto* label = dynamic_cast<engine::ui::Text*>(node)) {
        label->setString(text);
    } else if (auto* atlas = dynamic_cast<engine::ui::TextAtlas*>(node)) {
        atlas->setString(text);
    }
}

void Show(engine::Node* root, const std::string& name, bool visible) {
    if (engine::Node* node = root ? root->findChildByName(name) : nullptr) {
        node->setVisible(visible);
    }
}

// The visible origin counts: origin (0, 60) with size 1280 by 600 gives (640, 360). The node must
// not be null.
void PlaceAtCentre(engine::Node* node) {
    engine::Director* director = engine::Director::getInstance();
    const engine::Size size = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();
    node->setPosition(engine::Vec2(origin.x + size.width / 2, origin.y + size.height / 2));
}

engine::Node* AddAtCentre(engine::Node* parent, const std::string& folder, const std::string& file,
                          engine::ui::Timeline** timeline) {
    engine::ui::Timeline* loaded = nullptr;
    engine::Node* node = Load(folder, file, &loaded);
    // Cleared before the early return, so a missing layout leaves no stale pointer with the
    // caller.
    if (timeline) {
        *timeline = nullptr;
    }
    if (node == nullptr) {
        return nullptr;
    }
    PlaceAtCentre(node);
    parent->addChild(node);
    if (loaded) {
        node->runAction(loaded);
        if (timeline) {
            // The running action belongs to the node; this extra reference keeps the timeline
            // valid for the caller after the node is gone.
            loaded->retain();
            *timeline = loaded;
        }
    }
    return node;
}

void ReleaseTimeline(engine::ui::Timeline*& timeline) {
    if (timeline == nullptr) {
        return;
    }
    // Callbacks go first, so that stopping cannot call into an owner that is being torn down. The
    // pointer is nulled at the end, which makes a second call harmless.
    timeline->clearLastFrameCallFunc();
    timeline->clearFrameEndCallFuncs();
    if (engine::Node* target = timeline->getTarget()) {
        target->stopAction(timeline);
    }
    timeline->release();
    timeline = nullptr;
}

}  // namespace cubekit
}  // namespace magiccube

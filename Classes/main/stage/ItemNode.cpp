/*
 * Turns an item id into a layout node and a timeline by way of the item table's path, and wires
 * the timeline's last frame and the touch box back to the item. Init must succeed before the play
 * calls have an effect. The wired callbacks hold a plain pointer to the item, so Release unhooks
 * them before it gives up its references, both on destruction and when Init loads another item.
 */
#include "stage/ItemNode.h"

#include <tinyxml2.h>

#include "engine/2d/Node.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/widgets/Widget.h"
#include "util/GameConfigUtil.h"
#include "util/ResourceUtil.h"
#include "vesk/Vesk.h"

namespace {

const char* const kTouchBox = "touch_box";
const char* const kBodyTimeline = "body.csb";

// Null when the node is null, has no such child, or the child is not a widget; callers then go
// without touches.
engine::ui::Widget* TouchBox(engine::Node* node) {
    return node ? dynamic_cast<engine::ui::Widget*>(node->getChildByName(kTouchBox)) : nullptr;
}

}  // namespace

ItemNode::ItemNode(IDelegate* delegate) : m_node(nullptr), m_timeline(nullptr), m_delegate(delegate) {}

ItemNode::~ItemNode() {
    Release();
}

void ItemNode::Release() {
    if (m_timeline) {
        // The timeline can outlive the item if something else retains it, and its last-frame
        // callback captures this.
        m_timeline->clearLastFrameCallFunc();
        m_timeline->clearFrameEndCallFuncs();
    }
    if (m_node) {
        // The node may live on in someone else's hands; nothing in it may reach this item any more.
        if (engine::ui::Widget* box = TouchBox(m_node)) {
            box->addTouchEventListener(nullptr);
            box->setUserData(nullptr);
        }
        m_node->stopAllActions();
        m_node->removeFromParent();
    }
    engine::safeRelease(m_timeline);
    engine::safeRelease(m_node);
}

void ItemNode::AnimPathToFiles(const std::string& animPath, std::string* file, std::string* folder) {
    *file = animPath;
    Vesk::replace_all_distinct(*file, "swf/", "");
    Vesk::replace_all_distinct(*file, ".swf", ".csb");
    *folder = animPath;
    Vesk::replace_all_distinct(*folder, "swf/", "");
    Vesk::replace_all_distinct(*folder, ".swf", "");
    // A path that already names a layout works too: "swf/a/b.csb" gives the file "a/b.csb" and the
    // folder "a/b".
    Vesk::replace_all_distinct(*folder, ".csb", "");
}

bool ItemNode::Init(int itemId) {
    const tinyxml2::XMLElement* row = GameConfigUtil::GetItemByIid(itemId);
    if (row == nullptr) {
        return false;
    }
    const char* animPath = row->Attribute("anim_path");
    std::string file;
    std::string folder;
    AnimPathToFiles(animPath ? animPath : "", &file, &folder);

    // Stays pushed across both loads, and each return below pops it first; a missed pop would
    // leave this item's folder in the path for later loads.
    ResourceUtil::PuseImageSearchPath(folder);
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    if (node == nullptr) {
        ResourceUtil::PopImageSearchPath();
        return false;
    }
    // A "body.csb" found through the search path takes precedence; otherwise the timeline comes
    // from the layout file itself.
    engine::ui::Timeline* timeline = engine::ui::LayoutLoader::exists(kBodyTimeline)
                                         ? engine::ui::LayoutLoader::createTimeline(kBodyTimeline)
                                         : engine::ui::LayoutLoader::createTimeline(file);
    if (timeline == nullptr) {
        ResourceUtil::PopImageSearchPath();
        return false;
    }

    // The old node and timeline go only once both new ones are loaded, so a failed Init leaves the
    // item as it was.
    Release();
    engine::assignRetained(m_node, node);
    engine::assignRetained(m_timeline, timeline);
    m_timeline->setLastFrameCallFunc([this]() { OnLastFrame(); });
    if (engine::ui::Widget* box = TouchBox(m_node)) {
        box->setUserData(this);
        box->setTouchEnabled(true);
        box->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::BEGAN && m_delegate) {
                m_delegate->OnTouchBegan();
            }
        });
    }
    ResourceUtil::PopImageSearchPath();
    return true;
}

void ItemNode::ResetAnimAction() {
    if (m_node && m_timeline) {
        // Stopped first so that a repeated call restarts the timeline instead of running it on the
        // node twice.
        m_node->stopAction(m_timeline);
        m_node->runAction(m_timeline);
    }
}

void ItemNode::PlayAnim(bool loop) {
    if (m_node && m_timeline) {
        ResetAnimAction();
        m_timeline->gotoFrameAndPlay(0, loop);
    }
}

void ItemNode::PlayAnim(const std::string& name, bool loop) {
    if (m_node && m_timeline) {
        ResetAnimAction();
        // Starts the named animation, where the other overload plays from frame 0; this one is not
        // virtual.
        m_timeline->play(name, loop);
    }
}

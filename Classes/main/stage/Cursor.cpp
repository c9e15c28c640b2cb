/*
 * Keeps a single marker node and its timeline, loaded on the first stage entry that succeeds and
 * then moved from parent to parent. Leaving a stage only detaches and hides the node, so the next
 * entry reuses it and OnShow or Show makes it visible again.
 */
#include "stage/Cursor.h"

#include "engine/2d/Node.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "util/ResourceUtil.h"

namespace {

const char* const kFolder = "stage/cursor";
const char* const kLayout = "cursor.csb";

}  // namespace

Cursor* Cursor::Instance() {
    static Cursor cursor;
    return &cursor;
}

void Cursor::OnEnterScene(engine::Node* parent) {
    // A failed load leaves m_node null, so the next entry tries again; until then the other calls
    // do nothing.
    if (m_node == nullptr) {
        ResourceUtil::PuseImageSearchPath(kFolder);
        engine::Node* node = engine::ui::LayoutLoader::createNode(kLayout);
        engine::ui::Timeline* timeline = node ? engine::ui::LayoutLoader::createTimeline(kLayout) : nullptr;
        ResourceUtil::PopImageSearchPath();
        engine::assignRetained(m_node, node);
        engine::assignRetained(m_timeline, timeline);
    }
    if (m_node == nullptr || parent == nullptr) {
        return;
    }
    // A node has one parent at a time, so it leaves the old one first; the reference kept in
    // m_node holds it alive in between.
    m_node->removeFromParent();
    parent->addChild(m_node);
}

void Cursor::OnExitScene() {
    if (m_node) {
        m_node->removeFromParent();
        m_node->setVisible(false);
    }
}

void Cursor::OnShow(float x, float y) {
    if (m_node == nullptr) {
        return;
    }
    if (m_timeline) {
        m_node->stopAction(m_timeline);
        m_node->runAction(m_timeline);
        m_timeline->gotoFrameAndPlay(0, true);
    }
    m_node->setVisible(true);
    m_node->setPosition(x, y);
}

void Cursor::Show() {
    if (m_node)
        m_node->setVisible(true);
}

void Cursor::Hide() {
    if (m_node)
        m_node->setVisible(false);
}

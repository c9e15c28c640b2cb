/*
 * Shows the sums answered wrong as rows in a loaded frame and closes on a tap of its button.
 * create runs init, which loads the frame into m_root and wires the button; SetData then adds one
 * row for each question to the frame's list view. SetData reads m_root, so it does nothing when
 * the frame did not load.
 */
#include "rozodor/RozOdorErrorListUI.h"

#include <new>

#include "base/Spew.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "game/ReleaseAfterPass.h"
#include "util/ResourceUtil.h"

namespace {

engine::Node* Load(const char* file) {
    ResourceUtil::PuseImageSearchPath(RozOdorErrorListUI::kFolder);
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    // Popped before the null test, so a failed load leaves no extra search path behind.
    ResourceUtil::PopImageSearchPath();
    if (!node) {
        Warning("RozOdorErrorListUI: %s is missing\n", file);
    }
    return node;
}

void SetText(engine::Node* parent, const char* name, const std::string& text) {
    if (auto* widget = parent ? dynamic_cast<engine::ui::Text*>(parent->findChildByName(name)) : nullptr) {
        widget->setString(text);
    }
}

}  // namespace

RozOdorErrorListUI* RozOdorErrorListUI::create() {
    auto* list = new (std::nothrow) RozOdorErrorListUI();
    if (!list || !list->init()) {
        // Not yet autoreleased, so a failed init is undone by a plain delete.
        delete list;
        return nullptr;
    }
    list->autorelease();
    return list;
}

bool RozOdorErrorListUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    m_root = Load("ks_errorlist.csb");
    if (!m_root) {
        return true;
    }
    addChild(m_root);
    if (auto* close = dynamic_cast<engine::ui::Widget*>(m_root->findChildByName("Button_1"))) {
        close->addClickEventListener([this](engine::Ref* button) { onClickClose(button); });
    }
    return true;
}

void RozOdorErrorListUI::onClickClose(engine::Ref*) {
    // The removal can drop the last reference while the button's click is still being handled.
    HoldUntilPassEnd(this);
    removeFromParent();
}

void RozOdorErrorListUI::SetData(const std::vector<rozodor::question_t>& questions) {
    auto* list = m_root ? dynamic_cast<engine::ui::ListView*>(m_root->findChildByName("ListView_1")) : nullptr;
    if (!list) {
        return;
    }
    list->setClippingEnabled(true);
    for (const rozodor::question_t& question : questions) {
        // Rows are appended: a second call adds to those already there.
        list->pushBackCustomItem(GetContent(question));
    }
}

engine::ui::Layout* RozOdorErrorListUI::GetContent(const rozodor::question_t& question) {
    engine::ui::Layout* item = engine::ui::Layout::create();
    item->setContentSize(engine::Size(760, 80));
    if (engine::Node* content = Load("content.csb")) {
        SetText(content, "Text_3", question.question);
        SetText(content, "Text_3_0", question.answer);
        // The middle of the 760 by 80 row.
        content->setPosition(engine::Vec2(380, 40));
        item->addChild(content);
    }
    return item;
}

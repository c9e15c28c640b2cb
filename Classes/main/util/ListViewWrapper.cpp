#include "util/ListViewWrapper.h"

#include "engine/ui/widgets/ListView.h"

void TapOrDrag::OnTouch(const engine::ui::Widget* widget, engine::ui::Widget::TouchEventType type, bool& touching,
                        bool& dragged) {
    using Type = engine::ui::Widget::TouchEventType;
    switch (type) {
        case Type::BEGAN:
            touching = true;
            break;
        case Type::MOVED:
            if (widget && widget->getTouchBeganPosition().distance(widget->getTouchMovePosition()) > kDragDistance) {
                dragged = true;
            }
            break;
        case Type::ENDED:
        case Type::CANCELED:
            touching = false;
            dragged = false;
            break;
    }
}

ListViewWrapper::ListViewWrapper() : m_pListView(nullptr), m_bTouching(false), m_bDragged(false) {}

ListViewWrapper::~ListViewWrapper() { SetListView(nullptr); }

void ListViewWrapper::SetListView(engine::ui::ListView* listView) {
    if (m_pListView) {
        // The view may outlive us; it must not call back into a wrapper that is gone.
        m_pListView->addTouchEventListener(nullptr);
        m_pListView->release();
        m_pListView = nullptr;
    }
    m_bTouching = false;
    m_bDragged = false;
    if (!listView) {
        return;
    }
    listView->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { OnTouchListView(sender, type); });
    listView->retain();
    m_pListView = listView;
}

void ListViewWrapper::OnTouchListView(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    TapOrDrag::OnTouch(dynamic_cast<engine::ui::Widget*>(sender), type, m_bTouching, m_bDragged);
}

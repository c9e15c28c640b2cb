#pragma once

#include "base/NiRefObject.h"
#include "engine/ui/widgets/Widget.h"

namespace engine {
namespace ui {
class ListView;
}
}  // namespace engine

// Tells a tap from a drag on a list view: a move more than 10 points from where the touch began marks a
// drag until the touch ends. An owner accepts an item tap only while touching and not dragged.
class ListViewWrapper : public NiRefObject {
public:
    ListViewWrapper();
    ~ListViewWrapper() override;

    // Releases the view held before (and stops listening to it), then retains and listens to the new one.
    void SetListView(engine::ui::ListView* listView);
    engine::ui::ListView* GetListView() const { return m_pListView; }

    void OnTouchListView(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

    bool IsTouching() const { return m_bTouching; }
    bool IsDragged() const { return m_bDragged; }
    // An item tap counts now.
    bool IsTap() const { return m_bTouching && !m_bDragged; }

private:
    engine::ui::ListView* m_pListView;
    bool m_bTouching;
    bool m_bDragged;
};

// The touch rule shared by the list and page wrappers.
namespace TapOrDrag {
constexpr float kDragDistance = 10.0f;
void OnTouch(const engine::ui::Widget* widget, engine::ui::Widget::TouchEventType type, bool& touching,
             bool& dragged);
}  // namespace TapOrDrag

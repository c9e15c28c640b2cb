#pragma once

#include "base/NiPointer.h"
#include "util/ListViewWrapper.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
namespace ui {
class ListView;
}
}  // namespace engine

namespace tolvane {

// The weekly page's popups: loaded off the right edge, they slide in once their reply is there and slide
// out to the right (on a touch left of x = 300 once shown, or on a failure); the popup claims every touch.
class SlidingPopup : public SwallowTouchLayerColor {
public:
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void ShowAction();
    void HideAction();
    bool IsShown() const { return m_shown; }
    bool IsLeaving() const { return m_leaving; }

protected:
    // Puts the layout's root off the right edge.
    void PlaceRoot(engine::Node* root);
    // The popups' list look: scroll bar, bounce and clipping.
    static void StyleList(engine::ui::ListView* list);
    // Releases the list; the end of the slide-out.
    virtual void Exit() = 0;

    engine::Node* m_root = nullptr;
    NiPointer<ListViewWrapper> m_wrapper{new ListViewWrapper()};

private:
    bool m_shown = false;
    bool m_leaving = false;
};

}  // namespace tolvane

#pragma once

#include "base/NiRefObject.h"
#include "engine/ui/widgets/PageView.h"

// A page view with a row of page dots, telling a tap from a drag (a move more than 10 points from where the
// touch began marks a drag until the touch ends).
class PageViewWrap : public NiRefObject {
public:
    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void OnPageTurning(PageViewWrap* wrap) = 0;
    };

    explicit PageViewWrap(IDelegate* delegate);
    ~PageViewWrap() override;

    // Clipping on, transparent background, turn threshold 50, touches passed on, and the wrap listening.
    void InitPageView(engine::ui::PageView* pageView);
    engine::ui::PageView* GetPageView() const { return m_pPageView; }

    void PageViewTouchEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void PageViewEvent(engine::Ref* sender, engine::ui::PageView::EventType type);

    // A row of dots ("dian.csb", 30 apart, centred on (x, y)) under parent; none for fewer than 2 pages.
    void InitDotNode(engine::Node* parent, float x, float y);
    // The current page's dot shows "dian_2", the others "dian_1".
    void UpdateDotNode();
    engine::Node* GetDotNode() const { return m_pDotNode; }

    // False while a drag is marked; otherwise whether the current page has a child with the node's tag.
    bool CheckNodeClick(engine::Node* node) const;

    bool IsDragged() const { return m_bDragged; }
    bool IsTouching() const { return m_bTouching; }
    IDelegate* GetDelegate() const { return m_pDelegate; }
    void SetDelegate(IDelegate* delegate) { m_pDelegate = delegate; }

private:
    void ReleasePageView();
    void RemoveDotNode();

    // Both retained while held, so the wrap never reaches into a view or a row that is gone.
    engine::ui::PageView* m_pPageView;
    engine::Node* m_pDotNode;
    bool m_bDragged;
    bool m_bTouching;
    IDelegate* m_pDelegate;
};

/*
 * Ties a page view to a row of dots and to a delegate that hears of page turns. InitPageView must
 * come before InitDotNode, which counts the view's pages. Touch events feed the drag flags that
 * CheckNodeClick reads, and a turning event tells the delegate and then repaints the dots.
 */
#include "util/PageViewWrap.h"

#include <string>

#include "engine/ui/layout/LayoutLoader.h"
#include "util/ListViewWrapper.h"
#include "util/ResourceUtil.h"

namespace {

constexpr float kScrollThreshold = 50.0f;
constexpr float kDotSpacing = 30.0f;

// Names a dot after its page index, so UpdateDotNode can find again what InitDotNode made.
std::string DotName(long i) { return "dot_" + std::to_string(i); }

}  // namespace

PageViewWrap::PageViewWrap(IDelegate* delegate)
    : m_pPageView(nullptr), m_pDotNode(nullptr), m_bDragged(false), m_bTouching(false), m_pDelegate(delegate) {}

PageViewWrap::~PageViewWrap() {
    RemoveDotNode();
    ReleasePageView();
}

void PageViewWrap::ReleasePageView() {
    if (!m_pPageView) {
        return;
    }
    // The listeners capture this wrap, and the view can outlive it in the scene, so they are taken
    // off before the reference is given up.
    m_pPageView->addTouchEventListener(nullptr);
    m_pPageView->addEventListener(engine::ui::PageView::PageCallback());
    // The user data is cleared only while it still points here; someone else may have set it
    // since.
    if (m_pPageView->getUserData() == this) {
        m_pPageView->setUserData(nullptr);
    }
    m_pPageView->release();
    m_pPageView = nullptr;
}

// Passing null just detaches from the present view.
void PageViewWrap::InitPageView(engine::ui::PageView* pageView) {
    ReleasePageView();
    if (!pageView) {
        return;
    }
    pageView->setClippingEnabled(true);
    pageView->setBackGroundColorOpacity(0);
    pageView->setCustomScrollThreshold(kScrollThreshold);
    pageView->setUsingCustomScrollThreshold(true);
    pageView->setUserData(this);
    pageView->setSwallowTouches(false);
    pageView->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { PageViewTouchEvent(sender, type); });
    pageView->addEventListener(
        [this](engine::Ref* sender, engine::ui::PageView::EventType type) { PageViewEvent(sender, type); });
    pageView->retain();
    m_pPageView = pageView;
}

void PageViewWrap::PageViewTouchEvent(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    TapOrDrag::OnTouch(dynamic_cast<engine::ui::Widget*>(sender), type, m_bTouching, m_bDragged);
}

// The delegate is told first and may rebuild or drop the dots; UpdateDotNode copes with either.
void PageViewWrap::PageViewEvent(engine::Ref*, engine::ui::PageView::EventType type) {
    if (type != engine::ui::PageView::EventType::TURNING) {
        return;
    }
    if (m_pDelegate) {
        m_pDelegate->OnPageTurning(this);
    }
    UpdateDotNode();
}

void PageViewWrap::RemoveDotNode() {
    if (!m_pDotNode) {
        return;
    }
    m_pDotNode->removeFromParent();
    m_pDotNode->release();
    m_pDotNode = nullptr;
}

// The old row goes even when no new one is built. The number of dots is fixed here, so call this
// again after adding or removing pages.
void PageViewWrap::InitDotNode(engine::Node* parent, float x, float y) {
    RemoveDotNode();
    if (!m_pPageView || !parent) {
        return;
    }
    const long n = static_cast<long>(m_pPageView->getPages().size());
    if (n < 2) {
        return;
    }
    m_pDotNode = engine::Node::create();
    m_pDotNode->retain();
    m_pDotNode->setPosition(x, y);
    parent->addChild(m_pDotNode);
    for (long i = 0; i < n; ++i) {
        // The search path is pushed for this one load and popped before the null check, so a
        // failed load does not leave it in place.
        ResourceUtil::PuseImageSearchPath("classroom/select_unit");
        engine::Node* dot = engine::ui::LayoutLoader::createNode("dian.csb");
        ResourceUtil::PopImageSearchPath();
        if (!dot) {
            continue;
        }
        dot->setName(DotName(i));
        // Centres the row on the node: 3 dots stand at -30, 0 and 30, and 4 dots at -45, -15, 15
        // and 45.
        dot->setPosition(kDotSpacing * i - (15.0f * n - 15.0f), 0);
        m_pDotNode->addChild(dot);
    }
    UpdateDotNode();
}

void PageViewWrap::UpdateDotNode() {
    if (!m_pPageView || !m_pDotNode) {
        return;
    }
    const long n = static_cast<long>(m_pPageView->getPages().size());
    if (n < 2) {
        return;
    }
    const long current = static_cast<long>(m_pPageView->getCurrentPageIndex());
    for (long i = 0; i < n; ++i) {
        engine::Node* dot = m_pDotNode->getChildByName(DotName(i));
        // A dot that failed to load, or a page added after the row was built, has nothing to
        // update; the other dots keep their own index.
        if (!dot) {
            continue;
        }
        engine::Node* on = dot->findChildByName("dian_2");
        engine::Node* off = dot->findChildByName("dian_1");
        if (on) {
            on->setVisible(i == current);
        }
        if (off) {
            off->setVisible(i != current);
        }
    }
}

// Compares tags rather than pointers, so the node itself need not be the child that is found. The
// drag flag comes first: a swipe ending on an item is no click.
bool PageViewWrap::CheckNodeClick(engine::Node* node) const {
    if (m_bDragged || !node || !m_pPageView) {
        return false;
    }
    engine::ui::Widget* page = m_pPageView->getItem(m_pPageView->getCurrentPageIndex());
    return page && page->getChildByTag(node->getTag()) != nullptr;
}

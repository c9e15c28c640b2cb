/*
 * Turns a horizontal list into pages by keeping a current index and moving the container to that
 * page's left edge. A released drag picks a page in onDragReleased and hands it to scrollToPage,
 * which starts the glide and tells the listener.
 */
#include "engine/ui/widgets/PageView.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace ui {

bool PageView::init() {
    if (!ListView::init()) return false;
    setDirection(Direction::HORIZONTAL);
    setInertiaScrollEnabled(false);
    setBounceEnabled(true);
    return true;
}

void PageView::removePage(Widget* page) { removeChild(page); }

void PageView::removePageAtIndex(ssize_t index) { removeItem(index); }

Vec2 PageView::pagePosition(ssize_t index) const {
    Widget* page = getItem(index);
    if (!page) return getInnerContainerPosition();
    const float left = page->getPositionX() - page->getAnchorPoint().x * page->getContentSize().width;
    return clampToBounds(Vec2(-left, getInnerContainerPosition().y));
}

void PageView::doLayout() {
    // The list must place the pages first, since pagePosition reads their positions.
    ListView::doLayout();
    if (!_innerContainer) return;
    const ssize_t count = static_cast<ssize_t>(_items.size());
    // Removing pages can leave the index past the end: page 4 of 5 becomes page 2 once 3 are left.
    _currentPage = count == 0 ? 0 : std::clamp<ssize_t>(_currentPage, 0, count - 1);
    // A running glide or a finger on the view keeps control of the position.
    if (!_autoScrolling && !_dragTouch) moveContainer(pagePosition(_currentPage));
}

void PageView::setCurrentPageIndex(ssize_t index) {
    if (index < 0 || index >= static_cast<ssize_t>(_items.size())) return;
    _currentPage = index;
    stopAutoScroll();
    moveContainer(pagePosition(index));
}

void PageView::scrollToPage(ssize_t index, float time) {
    if (index < 0 || index >= static_cast<ssize_t>(_items.size())) return;
    RefGuard keep(this);
    const bool turned = index != _currentPage;
    // Set before the callback, so a listener that asks for the current page gets the new one.
    _currentPage = index;
    startAutoScroll(pagePosition(index), time, true);
    PageCallback callback = _pageCallback;
    if (turned && callback) callback(this, EventType::TURNING);
}

void PageView::onDragReleased(const Vec2& releaseLocation) {
    const float moved = releaseLocation.x - _pressLocation.x;
    // In a view 400 wide the default is 200: a drag of -210 turns to the next page, one of -150
    // does not.
    const float threshold = _usingCustomThreshold ? _customThreshold : getContentSize().width / 2;
    ssize_t target = _currentPage;
    const ssize_t last = static_cast<ssize_t>(_items.size()) - 1;
    if (std::fabs(moved) > threshold) {
        if (moved < 0 && _currentPage < last) target = _currentPage + 1;
        if (moved > 0 && _currentPage > 0) target = _currentPage - 1;
    }
    scrollToPage(target);  // the same page glides back into place
}

}  // namespace ui
}  // namespace engine

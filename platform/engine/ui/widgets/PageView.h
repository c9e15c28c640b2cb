#pragma once

#include <functional>
#include <vector>

#include "engine/ui/widgets/ListView.h"

namespace engine {
namespace ui {

// Pages side by side, one on view at a time. A drag released further than the threshold from where the finger
// went down turns to the next page (dragged left) or the previous one (dragged right); a shorter one goes
// back to the current page. The threshold is half the view's width, or the custom scroll threshold while that
// is switched on. Whenever the current page changes by a drag or by `scrollToPage`, the listener hears
// TURNING (once, at the release); the view then glides to the page. `setCurrentPageIndex` jumps silently.
class PageView : public ListView {
public:
    enum class EventType { TURNING };
    using PageCallback = std::function<void(Ref* sender, EventType type)>;

    ENGINE_CREATE_FUNC(PageView)
    bool init() override;

    std::string getDescription() const override { return "PageView"; }

    void addPage(Widget* page) { pushBackCustomItem(page); }
    void insertPage(Widget* page, int index) { insertCustomItem(page, index); }
    void removePage(Widget* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages() { removeAllItems(); }
    const std::vector<Widget*>& getPages() const { return getItems(); }

    ssize_t getCurrentPageIndex() const { return _currentPage; }
    void setCurrentPageIndex(ssize_t index);
    void scrollToPage(ssize_t index, float time = kBounceTime);
    void scrollToItem(ssize_t index) { scrollToPage(index); }

    void setCustomScrollThreshold(float threshold) { _customThreshold = threshold; }
    float getCustomScrollThreshold() const { return _customThreshold; }
    void setUsingCustomScrollThreshold(bool use) { _usingCustomThreshold = use; }
    bool isUsingCustomScrollThreshold() const { return _usingCustomThreshold; }

    using ListView::addEventListener;
    void addEventListener(PageCallback callback) { _pageCallback = std::move(callback); }

protected:
    PageView() = default;
    void onDragReleased(const Vec2& releaseLocation) override;
    void doLayout() override;

private:
    Vec2 pagePosition(ssize_t index) const;

    ssize_t _currentPage = 0;
    float _customThreshold = 0.0f;
    bool _usingCustomThreshold = false;
    PageCallback _pageCallback;
};

}  // namespace ui
}  // namespace engine

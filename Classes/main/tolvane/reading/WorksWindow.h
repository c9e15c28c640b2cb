#pragma once

#include <string>

#include <boost/property_tree/ptree.hpp>

#include "base/NiPointer.h"
#include "util/ListViewWrapper.h"
#include "util/SwallowTouchLayerColor.h"

namespace tolvane {
namespace reading {

// The child's takes of a picture book ("huiben_zuopin.csb"): the story pages in a page view with a strip of
// thumbnails under it; turning to a page plays its take. Its owner gives the entry, the takes, back and share.
class WorksWindow : public SwallowTouchLayerColor {
public:
    void onEnter() override;
    void onExit() override;

    void UpdateTurn();
    void OnClickItem(engine::Ref* sender);
    void PageViewEvent(int type);
    // Where the thumbnail strip goes for the current page, in percent; -1 with fewer than two pages.
    static float JumpPercent(int current, int pages);
    // The page view turns freely; kept as the hook where a limit on it would go.
    void LimitPageView() {}
    engine::Node* GetRoot() const { return m_root; }
    ListViewWrapper* GetWrapper() const { return m_wrapper; }

protected:
    WorksWindow() = default;
    bool init() override;

    // Null once the owner has gone.
    virtual const boost::property_tree::ptree* Entry() const = 0;
    virtual std::string PakPath() const = 0;
    // The file of page i's take, "" when it has none.
    virtual std::string TakeOf(int page) const = 0;
    virtual void OnClickBack() = 0;
    virtual void OnClickShare() = 0;

private:
    engine::Node* CreateItem(const std::string& thumbnail, int index);

    engine::Node* m_root = nullptr;
    NiPointer<ListViewWrapper> m_wrapper;
    bool m_entered = false;
};

// The works window of a page that gives its entry, package path, takes (`TakeOf`), `Back` and `Share`.
template <class Page>
class PageWorksWindow : public WorksWindow {
public:
    // The page went first.
    void Forget() { m_page = nullptr; }

protected:
    explicit PageWorksWindow(Page* page) : m_page(page) {}
    const boost::property_tree::ptree* Entry() const override { return m_page ? m_page->GetEntry() : nullptr; }
    std::string PakPath() const override { return m_page ? m_page->GetPakPath() : std::string(); }
    std::string TakeOf(int page) const override { return m_page ? m_page->TakeOf(page) : std::string(); }
    void OnClickBack() override {
        if (m_page) {
            m_page->Back();
        }
    }
    void OnClickShare() override {
        if (m_page) {
            m_page->Share();
        }
    }

    Page* m_page;
};

}  // namespace reading
}  // namespace tolvane

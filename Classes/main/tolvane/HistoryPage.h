#pragma once

#include <memory>
#include <string>
#include <vector>

#include "base/NiPointer.h"
#include "game/GameState.h"
#include "tolvane/HistoryInfoDownloader.h"
#include "util/ListViewWrapper.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
class Scene;
}  // namespace engine

namespace tolvane {

// The past-weeks page that a mode-1 launch opens: the grade's weeks in a horizontal list, with a
// back-to-start button that flies in once the list is scrolled far.
class HistoryPage : public GameState, public HistoryInfoDownloader::IDelegate {
public:
    class UI : public SwallowTouchLayerColor {
    public:
        // Rocket states.
        enum { kHidden = 0, kFlyingIn = 1, kShown = 2, kFlyingOut = 3 };

        static UI* create(HistoryPage* page);
        std::string getDescription() const override { return "HistoryPage::UI"; }

        void onEnter() override;
        void onExit() override;

        void UpdateList(const std::vector<HistoryInfoDownloader::info_t>& weeks);
        void UpdateOnScrolling(float x);
        void onClickItem(engine::Ref* sender);
        void onClickRocket(engine::Ref* sender);
        int GetRocketState() const { return m_rocketState; }
        // The page went first: the screen acts on nothing any more.
        void Forget() { m_page = nullptr; }

    protected:
        explicit UI(HistoryPage* page) : m_page(page) {}
        bool init() override;

    private:
        engine::Node* CreateListItem(const HistoryInfoDownloader::info_t& week, int isoYear, int isoWeek);
        void FlyIn();
        void FlyOut();

        HistoryPage* m_page;
        engine::Node* m_root = nullptr;
        int m_rocketState = kHidden;
        float m_homeX = 0.0f;
        float m_homeY = 0.0f;
        NiPointer<ListViewWrapper> m_wrapper{new ListViewWrapper()};
    };

    HistoryPage(GameState::IDelegate* parent, int gradeId);
    ~HistoryPage() override;

    void OnInit() override;
    void OnShutdown() override;

    void OnInfoListDone(const std::vector<HistoryInfoDownloader::info_t>& weeks) override;
    void OnError() override;

    // Asks the module for the weekly page of that week.
    void OpenPage(int id);
    void Exit();

    int GetGradeId() const { return m_gradeId; }
    UI* GetUI() const { return m_ui; }

private:
    int m_gradeId;
    engine::Scene* m_scene = nullptr;  // retained
    UI* m_ui = nullptr;
    std::unique_ptr<HistoryInfoDownloader> m_downloader;
};

}  // namespace tolvane

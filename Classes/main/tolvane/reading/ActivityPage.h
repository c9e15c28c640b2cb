#pragma once

#include <string>

#include <boost/property_tree/ptree.hpp>

#include "game/GameState.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Scene;
}

namespace tolvane {
namespace reading {

// An activity of a picture book under the hub: its catalog entry (owned by the hub) with the activity's
// folder in the package, the book, the user, the activity's stars and the page's scene.
class ActivityPage : public GameState {
public:
    ~ActivityPage() override;

    // The entry names a "version": the second-generation screens.
    bool IsSecondGeneration() const;
    const boost::property_tree::ptree* GetEntry() const { return m_entry; }
    const std::string& GetPakPath() const { return m_pakPath; }
    // The activity's folder in the package, ending with "/".
    const std::string& GetRoot() const { return m_root; }
    int GetStars() const { return m_stars; }
    engine::Scene* GetScene() const { return m_scene; }

protected:
    // `what` names the activity in the warnings about its entry.
    ActivityPage(GameState::IDelegate* parent, const boost::property_tree::ptree* entry, std::string pakPath, int rid,
                 std::string userId, const char* what, int stars = 0);

    // Keeps the scene and hands it to the parent.
    void ShowScene(engine::Scene* scene);
    // The activity's three stars: kept, and sent to the reading service without waiting for its answer.
    void SendStar(int type);

    const boost::property_tree::ptree* m_entry;
    std::string m_pakPath;
    int m_rid;
    std::string m_userId;
    std::string m_root;
    int m_stars;
    engine::Scene* m_scene = nullptr;  // retained
};

// The quiz and the cards: one screen, of the generation the entry names; the back key asks it once.
class ScreenActivityPage : public ActivityPage {
public:
    class BaseUI : public SwallowTouchLayerColor {
    public:
        virtual void OnBack();
        // The page went first: the screen and its windows act on nothing.
        virtual void Forget() {}

    protected:
        BaseUI() = default;
    };

    void OnShutdown() override;
    void OnAction(const std::string& name) override;
    virtual void Back() = 0;
    BaseUI* GetUI() const { return m_ui; }

protected:
    using ActivityPage::ActivityPage;

    BaseUI* m_ui = nullptr;
    bool m_backRequested = false;
};

}  // namespace reading
}  // namespace tolvane

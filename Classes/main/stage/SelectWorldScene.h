#pragma once

#include <string>
#include <vector>

#include "engine/2d/Layer.h"

namespace engine {
class Node;
class Ref;
class Scene;
namespace ui {
class Button;
}
}  // namespace engine

// A screen of up to ten worlds, each a button with its name and its load as stars; the first choice goes to
// the listener. No state of the app shows it: the world list enters its first world by itself. Engine thread.
class SelectWorldScene : public engine::Layer {
public:
    class IListener {
    public:
        virtual void OnSelect(int worldId) = 0;

    protected:
        ~IListener() = default;
    };

    struct item_t {
        int worldId;
        std::string name;
        int load;
    };

    static constexpr int kButtonCount = 10;
    static constexpr int kStarCount = 5;
    // A star for every twenty of load.
    static constexpr int kLoadPerStar = 20;

    // A new engine scene holding the screen, which is stored in `view`.
    static engine::Scene* createScene(IListener* listener, SelectWorldScene** view);
    ENGINE_CREATE_FUNC(SelectWorldScene)
    bool init() override;

    // Shows a button per item, in order, while there are buttons.
    void UpdateWorldList(const std::vector<item_t>& items);
    void menuSelectCallback(engine::Ref* sender);
    void menuCloseCallback(engine::Ref* /*sender*/) {}
    void LoadedImg() {}

    static engine::ui::Button* FindButton(engine::Node* root, int index);
    void SetListener(IListener* listener) { m_listener = listener; }
    engine::Node* GetRoot() const { return m_root; }

protected:
    SelectWorldScene() = default;
    ~SelectWorldScene() override;

private:
    IListener* m_listener = nullptr;
    engine::Node* m_root = nullptr;  // retained
};

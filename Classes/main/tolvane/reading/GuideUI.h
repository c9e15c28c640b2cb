#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "util/SoundConfigUtil.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
namespace ui {
class Timeline;
}
}  // namespace engine

namespace tolvane {
namespace reading {

// The small ripple played where a screen of the picture books is tapped.
class ClickAnimation : public engine::Node {
public:
    static ClickAnimation* create();
    std::string getDescription() const override { return "ClickAnimation"; }

    void Play(const engine::Vec2& position, bool withSound);

protected:
    ClickAnimation() = default;
    ~ClickAnimation() override;
    bool init() override;

private:
    engine::ui::Timeline* m_timeline = nullptr;  // retained
};

// The picture-book screens' overlay: a first-time tutorial (types 1 hub, 2 cards, 3 recording), shown once
// per device and closed by the first tap, or a hint layer (type 0) that lets touches through and shows a
// tapping hand where its owner asks.
class GuideUI : public SwallowTouchLayerColor, public SoundConfigUtil::IPlayEffectCallback {
public:
    class IDelegate {
    public:
        virtual void OnTouch() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kName = "guide_ui";

    // Autoreleased; null when it cannot be built.
    static GuideUI* CreateUI(IDelegate* delegate, int type);
    std::string getDescription() const override { return "GuideUI"; }

    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void SetClickSound(bool on) { m_clickSound = on; }
    void SetPos(const engine::Vec2& position);
    bool IsGuided() const;
    void SaveGuided() const;
    static void StopAnimation(engine::Node* node);
    void OnPlayDone(const std::string& file) override;

    int GetType() const { return m_type; }
    engine::Node* GetContent() const { return m_content; }
    // The owner goes first: the overlay tells nobody.
    void ForgetDelegate() { m_delegate = nullptr; }

protected:
    GuideUI() = default;
    bool init() override;

private:
    int m_type = -1;
    engine::Node* m_content = nullptr;
    IDelegate* m_delegate = nullptr;
    ClickAnimation* m_clickAnimation = nullptr;
    bool m_clickSound = true;
    bool m_closing = false;
};

}  // namespace reading
}  // namespace tolvane

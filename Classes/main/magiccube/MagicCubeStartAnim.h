#pragma once

#include <string>

#include "util/SwallowTouchLayerColor.h"

namespace engine {
namespace ui {
class Timeline;
}  // namespace ui
}  // namespace engine

namespace magiccube {

// The count down to the start of a game ("StarAnim"), ending in the countdown animation when the first
// question comes. Touches pass through it, so the child walks while it shows. Engine thread.
class MagicCubeStartAnim : public SwallowTouchLayerColor {
public:
    class IDelegate {
    public:
        // The word animation has left: the start animation may go.
        virtual void OnStartAnimPlayDone() = 0;
        // The countdown animation has played: the first board may come in.
        virtual void OnCountdownAnimPlayDone() = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kName = "StarAnim";
    static constexpr const char* kWordFolder = "cube2/word_anim";
    static constexpr const char* kWordLayout = "word_anim.csb";
    static constexpr const char* kCountdownFolder = "cube2/countdown_anim";
    static constexpr const char* kCountdownLayout = "countdown_anim.csb";
    static constexpr const char* kCountdownSound = "cube2/countdown_anim/countdown.mp3";

    // Autoreleased, for the caller to put on screen.
    static MagicCubeStartAnim* CreateAnim(IDelegate* delegate);
    ENGINE_CREATE_FUNC(MagicCubeStartAnim)
    bool init() override;
    void onEnter() override;
    void onExit() override;
    // Declines every touch.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    // The seconds to the start as hours, minutes and seconds of two digits each.
    void UpdateTiem(long seconds);
    void PlayCountdownAnim();

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    engine::Node* GetWordNode() const { return m_wordNode; }
    engine::Node* GetCountdownNode() const { return m_countdownNode; }
    engine::ui::Timeline* GetWordTimeline() const { return m_wordTimeline; }
    engine::ui::Timeline* GetCountdownTimeline() const { return m_countdownTimeline; }
    std::string getDescription() const override { return "MagicCubeStartAnim"; }

protected:
    MagicCubeStartAnim() = default;
    ~MagicCubeStartAnim() override;

private:
    void OnCountdownEnd();
    void ReleaseTimelines();

    IDelegate* m_delegate = nullptr;
    engine::Node* m_wordNode = nullptr;
    engine::ui::Timeline* m_wordTimeline = nullptr;
    engine::Node* m_countdownNode = nullptr;
    engine::ui::Timeline* m_countdownTimeline = nullptr;
};

}  // namespace magiccube

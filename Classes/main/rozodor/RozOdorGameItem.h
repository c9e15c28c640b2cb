#pragma once

#include <string>

#include "engine/2d/Node.h"

namespace engine {
class Ref;
namespace ui {
class Timeline;
class Widget;
}  // namespace ui
}  // namespace engine

// One answer fish of the mental-arithmetic play scene: a body that swims across the screen by a fixed step
// per update, wraps around the edges, dodges on request and plays its verdict when tapped. The scene drives
// it every 1/60 s and decides what a tap means. It keeps no reference to itself: the scene's lists and its
// parent hold it, so a fish that never swam goes with its list. Engine thread.
class RozOdorGameItem : public engine::Node {
public:
    class IDelegate {
    public:
        virtual void OnClickGameItem(RozOdorGameItem* fish) = 0;
        // The verdict's animation ended (ok: the right answer). After a success the fish leaves its parent
        // right after this call.
        virtual void OnActionCompleted(bool ok) = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kFolder = "rozodor/game";
    static constexpr const char* kWrongSound = "sound/rozodor_wrong.mp3";
    static constexpr const char* kRightSound = "sound/rozodor_right.mp3";
    // The band the fish swim in: y from the bottom of the screen up to this.
    static constexpr float kWaterTop = 500.0f;
    static constexpr float kSpeedUpSeconds = 1.0f;
    static constexpr float kSpeedUpAcross = 1.7f;
    static constexpr float kSpeedUpUpDown = 1.0f;

    // Autoreleased; null when no body could be loaded.
    static RozOdorGameItem* CreateItem(IDelegate* delegate, const std::string& answer);

    std::string getDescription() const override { return "RozOdorGameItem"; }
    void onEnter() override;

    // The base speed of the level (3.5 for index 1, 4.5 for 2, else 2.5) plus a random -1 to 1.
    void SetLevel(int levelIndex);
    // Left (velocity -speed) for a draw of 0 to 49 of 0 to 100, else right; the body and its text face
    // the way it swims.
    void SetDirectionAndSpeed();
    void UpdateAnswer();
    void SetEnabled(bool on);
    void OnClick(engine::Ref* button);

    void Update(float dt);
    bool IsNear(RozOdorGameItem* other) const;
    bool IsNear(const engine::Vec2& point) const;
    void SpeedUp(bool up);
    void Success();
    void Fail();

    const std::string& GetAnswer() const { return m_answer; }
    // Takes a new answer; UpdateAnswer shows it.
    void SetAnswer(const std::string& answer) { m_answer = answer; }
    // The body carries the fish's position: the fish node itself stays at its parent's origin.
    engine::Node* GetBody() const { return m_body; }
    engine::Vec2 GetBodyPosition() const;
    void SetBodyPosition(const engine::Vec2& at);
    float GetSpeed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    float GetVelocity() const { return m_velocity; }
    void SetVelocity(float velocity) { m_velocity = velocity; }
    bool IsAnswered() const { return m_answered; }
    bool IsSpeedUp() const { return m_speedUp; }
    float GetSpeedUpX() const { return m_speedUpX; }
    float GetSpeedUpY() const { return m_speedUpY; }
    // The content size of the body's "Button_1".
    const engine::Size& GetItemSize() const { return m_size; }

protected:
    RozOdorGameItem(IDelegate* delegate, const std::string& answer);
    ~RozOdorGameItem() override;
    bool Init();

private:
    // The net, the minus or the plus at the body's place, played once and gone at its last frame.
    void PlayEffect(const char* file);
    void AddParticle(const char* plist);
    engine::Node* AnswerText() const;

    IDelegate* m_delegate;
    engine::Node* m_body = nullptr;
    engine::ui::Timeline* m_timeline = nullptr;
    engine::ui::Widget* m_button = nullptr;
    std::string m_answer;
    float m_speed = 5.0f;
    float m_velocity = 0.0f;
    bool m_answered = false;
    bool m_speedUp = false;
    float m_speedUpTime = 0.0f;
    float m_speedUpX = 0.0f;
    float m_speedUpY = 0.0f;
    engine::Size m_size;
};

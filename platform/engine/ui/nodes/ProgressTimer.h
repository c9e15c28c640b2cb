#pragma once

#include "engine/2d/Node.h"
#include "engine/ui/nodes/Sprite.h"

namespace engine {

// A sprite shown in part: a radial sweep or a bar, to a percentage (0 to 100; values outside are clamped).
class ProgressTimer : public Node {
public:
    enum class Type { RADIAL, BAR };

    // Null without a sprite.
    static ProgressTimer* create(Sprite* sprite);
    std::string getDescription() const override { return "ProgressTimer"; }

    Sprite* getSprite() const { return _sprite; }
    void setType(Type type) { _type = type; }
    Type getType() const { return _type; }
    void setPercentage(float percentage);
    float getPercentage() const { return _percentage; }
    void setReverseDirection(bool reverse) { _reverse = reverse; }
    bool isReverseDirection() const { return _reverse; }
    void setMidpoint(const Vec2& midpoint) { _midpoint = midpoint; }
    const Vec2& getMidpoint() const { return _midpoint; }
    void setBarChangeRate(const Vec2& rate) { _barChangeRate = rate; }
    const Vec2& getBarChangeRate() const { return _barChangeRate; }

protected:
    ProgressTimer() = default;
    ~ProgressTimer() override;

private:
    Sprite* _sprite = nullptr;  // retained
    Type _type = Type::RADIAL;
    float _percentage = 0.0f;
    bool _reverse = false;
    Vec2 _midpoint = Vec2(0.5f, 0.5f);
    Vec2 _barChangeRate = Vec2(1, 1);
};

}  // namespace engine

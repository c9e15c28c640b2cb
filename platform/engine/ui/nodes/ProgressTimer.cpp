/*
 * Wraps a sprite, takes over its size and stores how much of it to show as a clamped percentage.
 */
#include "engine/ui/nodes/ProgressTimer.h"

namespace engine {

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
    if (!sprite) return nullptr;
    auto* timer = new ProgressTimer();
    timer->_sprite = sprite;
    // The sprite is not added as a child, so this reference, released in the destructor, keeps it
    // alive.
    sprite->retain();
    timer->setAnchorPoint(Vec2(0.5f, 0.5f));
    timer->setContentSize(sprite->getContentSize());
    timer->autorelease();
    return timer;
}

ProgressTimer::~ProgressTimer() { safeRelease(_sprite); }

void ProgressTimer::setPercentage(float percentage) {
    if (!(percentage >= 0.0f)) percentage = 0.0f;  // also NaN
    if (percentage > 100.0f) percentage = 100.0f;
    _percentage = percentage;
}

}  // namespace engine

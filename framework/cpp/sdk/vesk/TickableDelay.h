#pragma once

#include "vesk/Interpolator.h"
#include "vesk/Tickable.h"

namespace Vesk {

// Waits for a number of milliseconds of the owner's clock.
class TickableDelay : public Tickable {
public:
    explicit TickableDelay(uint32_t delay) : m_Interpolator(delay) {}

    int Tick(uint32_t now, uint32_t dt) override;

private:
    Interpolator m_Interpolator;
};

}  // namespace Vesk

#include "vesk/TickableDelay.h"

namespace Vesk {

int TickableDelay::Tick(uint32_t /*now*/, uint32_t dt) { return m_Interpolator.Tick(dt) < 1.0f ? 1 : 0; }

}  // namespace Vesk

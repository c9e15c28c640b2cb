#pragma once

#include "util/SwallowTouchLayerColor.h"

namespace tolvane {
namespace reading {

// A new layer set up (through the public base: the screens keep their own init protected) and
// autoreleased; null when it could not be made or set up.
template <class T>
T* MadeLayer(T* layer) {
    SwallowTouchLayerColor* base = layer;
    if (layer && !base->init()) {
        base->release();
        return nullptr;
    }
    if (layer) {
        layer->autorelease();
    }
    return layer;
}

}  // namespace reading
}  // namespace tolvane

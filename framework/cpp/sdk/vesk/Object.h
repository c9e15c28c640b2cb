#pragma once

#include "base/NiRefObject.h"

namespace Vesk {

// The counted base of the tick framework and the thread class.
class Object : public NiRefObject {
public:
    ~Object() override = default;
    void DeleteThis() override { delete this; }
};

}  // namespace Vesk

#pragma once

// Included once per fuzz target: the targets' warnings about bad input would only slow the run down.
#include "base/Spew.h"

namespace fuzzsupport {
inline SpewRetval_t Quiet(SpewType_t, const char*) { return SPEW_CONTINUE; }
}  // namespace fuzzsupport

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    SpewOutputFunc(fuzzsupport::Quiet);
    return 0;
}

/*
 * Asks the host activity class for its reachability, answering 0 when no number comes back.
 */
#include "util/NetworkToolUtil.h"

#include "java/JavaCalls.h"
#include "util/JniUtil.h"

int NetworkToolUtil::GetCurrentReachabilityStatus() {
    return java::JavaCalls::getInstance()
        .callWith(GetHostActivityClass(), "getReachableStatus", "()I")
        .as<std::int32_t>(0);
}

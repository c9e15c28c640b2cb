#include "java/JavaCalls.h"

namespace java {

JavaCalls& JavaCalls::getInstance() {
    static JavaCalls* table = new JavaCalls();  // may be used by threads that outlive static destruction
    return *table;
}

JavaNatives& JavaNatives::getInstance() {
    static JavaNatives* table = new JavaNatives();
    return *table;
}

}  // namespace java

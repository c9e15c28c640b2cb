#pragma once

#include "java/JavaMethodTable.h"

namespace java {

// Core to Java: the static Java methods the core calls, by class, name and JNI signature. On the device the
// JNI layer is the table's fallback and looks each method up in the JVM; on the desktop the host stand-ins
// register themselves, and tests register recorders or leave a method out to take the "lookup failed" path.
class JavaCalls : public JavaMethodTable {
public:
    static JavaCalls& getInstance();
};

// Java to core: the native entry points. Each native is a plain C++ function of the Java name, taking the
// border types (std::string for a Java String, std::int32_t for int, ByteArray for byte[]). The core registers
// it here under its Java class, name and signature, as JNI's RegisterNatives would, for example
//     JavaNatives::getInstance().addFunction("com.brennick.framework.network.NetworkHelper",
//         "nativeOnConnect", "(Ljava/lang/String;)V", &nativeOnConnect);
// The desktop stand-ins of the Java side (socket helper, host activity) call natives through this table,
// since they sit below the app and cannot name its functions.
class JavaNatives : public JavaMethodTable {
public:
    static JavaNatives& getInstance();
};

}  // namespace java

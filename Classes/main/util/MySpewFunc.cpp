/*
 * Sends each message to the Android log and maps its type to the answer its caller gets.
 */
#include "util/MySpewFunc.h"

#include "android/log.h"

SpewRetval_t MySpewFunc(SpewType_t type, const char* text) {
    // Passing the text through "%s" keeps percent signs in it from being read as formats.
    __android_log_print(ANDROID_LOG_DEBUG, kAppLogTag, "%s", text ? text : "");
    switch (type) {
        case SPEW_ASSERT:
            return SPEW_DEBUGGER;
        case SPEW_ERROR:
            return SPEW_ABORT;
        default:
            return SPEW_CONTINUE;
    }
}

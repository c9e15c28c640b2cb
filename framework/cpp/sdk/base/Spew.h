#pragma once

#include <cstdarg>

// The app's one logging path: printf-style text, formatted into one shared buffer, handed with its type to
// one replaceable output hook. Formatting and the hook call are serialised, so any thread may log.

enum SpewType_t {
    SPEW_MESSAGE = 0,
    SPEW_WARNING = 1,
    SPEW_ASSERT = 2,
    SPEW_ERROR = 3,
    SPEW_LOG = 4,
};

enum SpewRetval_t {
    SPEW_DEBUGGER = 0,  // nothing in this system reacts to it
    SPEW_CONTINUE = 1,
    SPEW_ABORT = 2,  // the process ends, with a failure status, once the hook has returned
};

typedef SpewRetval_t (*SpewOutputFunc_t)(SpewType_t spewType, const char* pMsg);

// Size of the shared message buffer; a message is cut to one byte less (its terminator).
constexpr int SPEW_BUFFER_SIZE = 1048576;
// Longest group name kept in the group table.
constexpr int MAX_SPEW_GROUP_NAME = 47;

#define SPEW_PRINTF(fmtIndex, firstArg) __attribute__((format(printf, fmtIndex, firstArg)))

// Installs the hook (null installs DefaultSpewFunc); returns the hook now installed.
SpewOutputFunc_t SpewOutputFunc(SpewOutputFunc_t func);
SpewOutputFunc_t GetSpewOutputFunc();
// Prints to standard output; 0 for an assert, 2 for an error, 1 otherwise.
SpewRetval_t DefaultSpewFunc(SpewType_t spewType, const char* pMsg);

// Records type, file base name and line for the next _SpewMessage of the calling thread.
void _SpewInfo(SpewType_t type, const char* pFile, int line);
SpewRetval_t _SpewMessage(SpewType_t spewType, const char* pMsgFormat, va_list args) SPEW_PRINTF(2, 0);
SpewRetval_t _SpewMessage(const char* pMsgFormat, ...) SPEW_PRINTF(1, 2);
SpewRetval_t _DSpewMessage(const char* pGroupName, int level, const char* pMsgFormat, ...) SPEW_PRINTF(3, 4);

SpewRetval_t Msg(const char* pMsgFormat, ...) SPEW_PRINTF(1, 2);
SpewRetval_t Warning(const char* pMsgFormat, ...) SPEW_PRINTF(1, 2);
SpewRetval_t Log(const char* pMsgFormat, ...) SPEW_PRINTF(1, 2);
SpewRetval_t Error(const char* pMsgFormat, ...) SPEW_PRINTF(1, 2);

SpewRetval_t DevMsg(const char* pMsgFormat, ...) SPEW_PRINTF(1, 2);
SpewRetval_t DevWarning(const char* pMsgFormat, ...) SPEW_PRINTF(1, 2);
SpewRetval_t DevLog(const char* pMsgFormat, ...) SPEW_PRINTF(1, 2);
SpewRetval_t DevMsg(int level, const char* pMsgFormat, ...) SPEW_PRINTF(2, 3);
SpewRetval_t DevWarning(int level, const char* pMsgFormat, ...) SPEW_PRINTF(2, 3);
SpewRetval_t DevLog(int level, const char* pMsgFormat, ...) SPEW_PRINTF(2, 3);

SpewRetval_t DMsg(const char* pGroupName, int level, const char* pMsgFormat, ...) SPEW_PRINTF(3, 4);
SpewRetval_t DWarning(const char* pGroupName, int level, const char* pMsgFormat, ...) SPEW_PRINTF(3, 4);
SpewRetval_t DLog(const char* pGroupName, int level, const char* pMsgFormat, ...) SPEW_PRINTF(3, 4);

// Groups: names compare without regard to case; "*" sets the level of every group not in the table.
void SpewActivate(const char* pGroupName, int level);
bool IsSpewActive(const char* pGroupName, int level);
// Binary search of the group table: true with the group's index, or false with its insertion index.
bool FindSpewGroup(const char* pGroupName, int* pInd);

// Appends "file:line" to "simple.log" in the current folder; returns 0.
int Plat_SimpleLog(const char* file, int line);

// Pointer checks of debug builds; they check nothing here.
inline void _AssertValidReadPtr(const void* /*ptr*/, int /*count*/ = 1) {}
inline void _AssertValidWritePtr(void* /*ptr*/, int /*count*/ = 1) {}
inline void _AssertValidReadWritePtr(void* /*ptr*/, int /*count*/ = 1) {}
inline void AssertValidStringPtr(const char* /*ptr*/, int /*maxchar*/ = 0xFFFFFF) {}

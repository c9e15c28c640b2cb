/*
 * Formats printf-style log messages and passes each finished text to a replaceable output hook.
 * The hook's verdict goes back to the caller, except that SPEW_ABORT ends the process. The
 * level-based functions first ask a sorted table of groups whether the message is wanted, and
 * release the table's lock before the message lock is taken. An assertion takes two calls on the
 * same thread: _SpewInfo records type, file and line, then _SpewMessage uses them.
 */
#include "base/Spew.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

namespace {

// One buffer for every message; the mutex keeps threads from formatting into it at the same time and
// keeps the hook from seeing a text that another thread is overwriting.
std::mutex g_spewMutex;
char g_spewBuffer[SPEW_BUFFER_SIZE];
// Atomic, so that SpewOutputFunc can swap the hook without the message mutex, even from inside a
// running hook, where that mutex is already held.
std::atomic<SpewOutputFunc_t> g_spewOutputFunc{DefaultSpewFunc};

// The assertion context belongs to the thread that records it, so that _SpewInfo and the message that
// follows it stay a pair even when other threads log in between.
constexpr int kSpewFileSize = 260;
thread_local SpewType_t t_spewType = SPEW_MESSAGE;
thread_local char t_spewFile[kSpewFileSize] = "";
thread_local int t_spewLine = 0;
// Set while this thread is inside the hook: a hook that logs again must not wait on its own lock.
thread_local bool t_inSpewHook = false;

struct SpewGroup_t {
    char name[MAX_SPEW_GROUP_NAME + 1];
    int level;
};

std::mutex g_groupMutex;
std::vector<SpewGroup_t> g_spewGroups;  // sorted by name, without regard to case
int g_defaultSpewLevel = 0;

// Lowers ASCII letters only and ignores the locale, so the order of the table cannot change while
// the program runs.
int AsciiLower(unsigned char c) {
    return (c >= 'A' && c <= 'Z') ? c - 'A' + 'a' : c;
}

// Compares at most the part of a name that the table keeps.
int CompareGroupNames(const char* a, const char* b) {
    for (int i = 0; i < MAX_SPEW_GROUP_NAME; ++i) {
        int ca = AsciiLower(static_cast<unsigned char>(a[i]));
        int cb = AsciiLower(static_cast<unsigned char>(b[i]));
        if (ca != cb) {
            return ca - cb;
        }
        // Both characters are equal here, so a zero means that both names ended together; going on
        // would read past their terminators.
        if (ca == 0) {
            return 0;
        }
    }
    // Names that agree in their first MAX_SPEW_GROUP_NAME characters count as the same group.
    return 0;
}

// Binary search; the caller must hold g_groupMutex. On a miss the index is the place where the
// name would keep the table sorted: with "ai" and "net" stored, "developer" yields 1.
bool FindSpewGroupLocked(const char* pGroupName, int* pInd) {
    int lo = 0;
    int hi = static_cast<int>(g_spewGroups.size()) - 1;
    while (lo <= hi) {
        int mid = lo + (hi - lo) / 2;
        int cmp = CompareGroupNames(pGroupName, g_spewGroups[mid].name);
        if (cmp == 0) {
            *pInd = mid;
            return true;
        }
        if (cmp < 0) {
            hi = mid - 1;
        } else {
            lo = mid + 1;
        }
    }
    *pInd = lo;
    return false;
}

// Accepts both kinds of slash: "src/base/Spew.cpp" gives "Spew.cpp". The result points into the
// argument, and a path that ends in a slash gives an empty name.
const char* BaseName(const char* pFile) {
    const char* base = pFile;
    for (const char* p = pFile; *p; ++p) {
        if (*p == '/' || *p == '\\') {
            base = p + 1;
        }
    }
    return base;
}

SpewRetval_t FormatAndCallHook(char* buffer, int size, SpewType_t spewType, const char* pMsgFormat,
                               va_list args) {
    int len = 0;
    if (spewType == SPEW_ASSERT) {
        len = snprintf(buffer, size, "%s (%d) : ", t_spewFile, t_spewLine);
        if (len < 0) {
            len = 0;
        } else if (len > size - 1) {
            // snprintf returns the length the full text would have had, so it is cut back to what
            // the buffer really holds before it serves as an offset.
            len = size - 1;
        }
    }
    buffer[len] = '\0';
    int n = vsnprintf(buffer + len, size - len, pMsgFormat, args);
    if (n < 0) {
        buffer[len] = '\0';
        n = 0;
    } else if (n > size - 1 - len) {
        n = size - 1 - len;  // cut at the end of the buffer
    }
    int total = len + n;
    if (spewType == SPEW_ASSERT) {
        // A cut assert text gives up its last byte to the newline.
        int at = total < size - 1 ? total : size - 2;
        // With a size of 100, a text of 98 characters gets its newline at 98 and the terminator at
        // 99. A full text of 99 loses its last character to the newline.
        buffer[at] = '\n';
        buffer[at + 1] = '\0';
    }

    // For an outer message the hook runs with g_spewMutex held. The text is valid only during the
    // call, so a hook that wants to keep it must copy it.
    SpewRetval_t ret = g_spewOutputFunc.load()(spewType, buffer);
    if (ret == SPEW_ABORT) {
        // The text has reached the hook; make sure it is out before ending with a failure status.
        fflush(nullptr);
        // _Exit runs no atexit handlers or static destructors and need not flush streams, hence
        // the explicit flush before it.
        std::_Exit(EXIT_FAILURE);
    }
    return ret;
}

struct HookGuard {
    HookGuard() { t_inSpewHook = true; }
    ~HookGuard() { t_inSpewHook = false; }
};

}  // namespace

// Null restores the default hook. The return value is the hook now installed, not the previous
// one, so a caller that wants to put the old one back must fetch it with GetSpewOutputFunc first.
SpewOutputFunc_t SpewOutputFunc(SpewOutputFunc_t func) {
    if (!func) {
        func = DefaultSpewFunc;
    }
    g_spewOutputFunc.store(func);
    return func;
}

SpewOutputFunc_t GetSpewOutputFunc() {
    return g_spewOutputFunc.load();
}

SpewRetval_t DefaultSpewFunc(SpewType_t spewType, const char* pMsg) {
    // Printed through "%s" because the text is already formatted, and a percent sign in it must
    // not be read as a directive.
    printf("%s", pMsg);
    switch (spewType) {
        case SPEW_ASSERT:
            return SPEW_DEBUGGER;
        case SPEW_ERROR:
            // With this hook installed, Error() does not return: the verdict makes
            // FormatAndCallHook end the process.
            return SPEW_ABORT;
        default:
            return SPEW_CONTINUE;
    }
}

// The context stays in force for this thread until the next call, and the file name is cut to 259
// characters.
void _SpewInfo(SpewType_t type, const char* pFile, int line) {
    t_spewType = type;
    snprintf(t_spewFile, sizeof(t_spewFile), "%s", pFile ? BaseName(pFile) : "");
    t_spewLine = line;
}

SpewRetval_t _SpewMessage(SpewType_t spewType, const char* pMsgFormat, va_list args) {
    if (t_inSpewHook) {
        // Logged from inside the hook: the shared buffer is in use by the outer message.
        std::unique_ptr<char[]> nested(new char[SPEW_BUFFER_SIZE]);
        // No HookGuard here: its destructor would clear the flag while the outer hook is still
        // running, and the next nested message would then block on the mutex.
        return FormatAndCallHook(nested.get(), SPEW_BUFFER_SIZE, spewType, pMsgFormat, args);
    }
    std::lock_guard<std::mutex> lock(g_spewMutex);
    HookGuard guard;
    return FormatAndCallHook(g_spewBuffer, SPEW_BUFFER_SIZE, spewType, pMsgFormat, args);
}

// Has to expand inside the variadic function itself, as va_start needs that function's last named
// parameter. The result is kept in a variable so that va_end runs before the return.
#define SPEW_FORWARD(type, fmt)                           \
    va_list args;                                         \
    va_start(args, fmt);                                  \
    SpewRetval_t ret = _SpewMessage((type), (fmt), args); \
    va_end(args);                                         \
    return ret

// Tests the level before any formatting, so an inactive message costs only the table lookup.
#define SPEW_FORWARD_IF(group, level, inactive, type, fmt) \
    if (!IsSpewActive((group), (level))) {                 \
        return (inactive);                                 \
    }                                                      \
    SPEW_FORWARD(type, fmt)

SpewRetval_t _SpewMessage(const char* pMsgFormat, ...) {
    SPEW_FORWARD(t_spewType, pMsgFormat);
}

SpewRetval_t _DSpewMessage(const char* pGroupName, int level, const char* pMsgFormat, ...) {
    SPEW_FORWARD_IF(pGroupName, level, SPEW_CONTINUE, t_spewType, pMsgFormat);
}

SpewRetval_t Msg(const char* pMsgFormat, ...) {
    SPEW_FORWARD(SPEW_MESSAGE, pMsgFormat);
}
SpewRetval_t Warning(const char* pMsgFormat, ...) {
    SPEW_FORWARD(SPEW_WARNING, pMsgFormat);
}
SpewRetval_t Log(const char* pMsgFormat, ...) {
    SPEW_FORWARD(SPEW_LOG, pMsgFormat);
}
SpewRetval_t Error(const char* pMsgFormat, ...) {
    SPEW_FORWARD(SPEW_ERROR, pMsgFormat);
}

// The default level starts at 0, so this stays silent until "developer" or "*" is activated at 1
// or higher.
SpewRetval_t DevMsg(const char* pMsgFormat, ...) {
    SPEW_FORWARD_IF("developer", 1, SPEW_DEBUGGER, SPEW_MESSAGE, pMsgFormat);
}
SpewRetval_t DevWarning(const char* pMsgFormat, ...) {
    SPEW_FORWARD(SPEW_WARNING, pMsgFormat);
}
SpewRetval_t DevLog(const char* pMsgFormat, ...) {
    SPEW_FORWARD(SPEW_LOG, pMsgFormat);
}

SpewRetval_t DevMsg(int level, const char* pMsgFormat, ...) {
    SPEW_FORWARD_IF("developer", level, SPEW_DEBUGGER, SPEW_MESSAGE, pMsgFormat);
}
SpewRetval_t DevWarning(int level, const char* pMsgFormat, ...) {
    SPEW_FORWARD_IF("developer", level, SPEW_DEBUGGER, SPEW_WARNING, pMsgFormat);
}
SpewRetval_t DevLog(int level, const char* pMsgFormat, ...) {
    SPEW_FORWARD_IF("developer", level, SPEW_DEBUGGER, SPEW_LOG, pMsgFormat);
}

SpewRetval_t DMsg(const char* pGroupName, int level, const char* pMsgFormat, ...) {
    SPEW_FORWARD_IF(pGroupName, level, SPEW_DEBUGGER, SPEW_MESSAGE, pMsgFormat);
}
SpewRetval_t DWarning(const char* pGroupName, int level, const char* pMsgFormat, ...) {
    SPEW_FORWARD_IF(pGroupName, level, SPEW_DEBUGGER, SPEW_WARNING, pMsgFormat);
}
SpewRetval_t DLog(const char* pGroupName, int level, const char* pMsgFormat, ...) {
    SPEW_FORWARD_IF(pGroupName, level, SPEW_DEBUGGER, SPEW_LOG, pMsgFormat);
}

void SpewActivate(const char* pGroupName, int level) {
    if (!pGroupName) {
        return;
    }
    std::lock_guard<std::mutex> lock(g_groupMutex);
    // "*" is not stored as a group; it sets the level for names that are not in the table.
    if (strcmp(pGroupName, "*") == 0) {
        g_defaultSpewLevel = level;
        return;
    }
    int ind = 0;
    if (!FindSpewGroupLocked(pGroupName, &ind)) {
        SpewGroup_t group;
        snprintf(group.name, sizeof(group.name), "%s", pGroupName);
        group.level = level;
        // Inserting at the position the search returned keeps the table sorted, which the binary
        // search depends on.
        g_spewGroups.insert(g_spewGroups.begin() + ind, group);
        return;
    }
    g_spewGroups[ind].level = level;
}

bool IsSpewActive(const char* pGroupName, int level) {
    std::lock_guard<std::mutex> lock(g_groupMutex);
    int ind = 0;
    if (pGroupName && FindSpewGroupLocked(pGroupName, &ind)) {
        // A group's own level wins even when it is lower than the default: with "*" at 2 and "net"
        // at 0, level 1 is off for "net" but on for unlisted groups.
        return g_spewGroups[ind].level >= level;
    }
    return g_defaultSpewLevel >= level;
}

// On a miss the index is the insertion position, and a null name gives 0 and false. A later
// SpewActivate may insert a group and shift the entries, so the index should not be kept.
bool FindSpewGroup(const char* pGroupName, int* pInd) {
    int ind = 0;
    bool found = false;
    if (pGroupName) {
        std::lock_guard<std::mutex> lock(g_groupMutex);
        found = FindSpewGroupLocked(pGroupName, &ind);
    }
    if (pInd) {
        *pInd = ind;
    }
    return found;
}

int Plat_SimpleLog(const char* file, int line) {
    // Opened and closed on each call, so a line has left the process's buffers even if it dies
    // right afterwards. A failed open is ignored, and the result is 0 either way.
    FILE* f = fopen("simple.log", "a");
    if (f) {
        fprintf(f, "%s:%i\n", file ? file : "", line);
        fclose(f);
    }
    return 0;
}

/*
 * Keeps a process command line as one text, m_cmdLine, and as the parameter list m_parms split
 * from it. CreateCmdLine, RemoveParm and AppendParm change the text and then call
 * ParseCommandLine, which rebuilds the list, so that the two agree again. FindParm, GetParm and
 * the ParmValue forms read the list, while CheckParm searches the raw text. Pointers that
 * GetCmdLine, GetParm and ParmValue hand out from these members must not be kept across a change.
 */
#include "commandline/CCommandLine.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/Spew.h"
#include "strings/strtools.h"

namespace {

bool IsBlank(char c) {
    // The cast matters: isspace is undefined for a negative char, which a byte above 127 can be.
    return std::isspace(static_cast<unsigned char>(c)) != 0;
}

bool HasBlankOrIsEmpty(const char* s) {
    if (!*s) {
        return true;
    }
    for (; *s; ++s) {
        if (IsBlank(*s)) {
            return true;
        }
    }
    return false;
}

// Appends text to out while out stays below limit; false when something had to be cut.
bool AppendBounded(std::string& out, const char* text, size_t len, size_t limit) {
    if (out.size() + len <= limit) {
        out.append(text, len);
        return true;
    }
    // Needs out.size() <= limit, or the subtraction would wrap. With limit 10, 8 bytes held and 5
    // offered, 2 are taken and the result is false.
    out.append(text, limit - out.size());
    return false;
}

// Appends the contents of the parameter file, line breaks as blanks, followed by one blank.
bool AppendParameterFile(std::string& out, const std::string& fileName, size_t limit) {
    FILE* fp = std::fopen(fileName.c_str(), "rb");
    if (!fp) {
        std::printf("Parameter file '%s' not found, skipping...", fileName.c_str());
        // A file that cannot be opened adds nothing and leaves the rest of the command line in
        // force; false is kept for running out of room.
        return true;
    }
    bool fits = true;
    int c;
    while (fits && (c = std::fgetc(fp)) != EOF) {
        char ch = (c == '\n' || c == '\r') ? ' ' : char(c);
        fits = AppendBounded(out, &ch, 1, limit);
    }
    std::fclose(fp);
    return fits && AppendBounded(out, " ", 1, limit);
}

// One buffer for the whole process: a value from CheckParm lasts only until the next CheckParm
// that finds one.
char s_checkParmValue[CCommandLine::MAX_CHECKPARM_VALUE + 1];

}  // namespace

ICommandLine* CommandLine() {
    static CCommandLine s_CommandLine;
    return &s_CommandLine;
}

CCommandLine::CCommandLine() : m_bHaveCmdLine(false) {}

CCommandLine::~CCommandLine() {}

void CCommandLine::CreateCmdLine(const char* commandline) {
    const size_t limit = MAX_CMDLINE_LENGTH - 1;
    std::string expanded;
    bool fits = true;
    const char* p = commandline ? commandline : "";
    while (*p && fits) {
        // An "@" at any position opens a file name that runs to the next blank. The file's text is
        // copied in as it stands, so an "@" inside it is not expanded again.
        if (*p == '@') {
            const char* pName = ++p;
            while (*p && !IsBlank(*p)) {
                ++p;
            }
            fits = AppendParameterFile(expanded, std::string(pName, p - pName), limit);
            continue;
        }
        fits = AppendBounded(expanded, p, 1, limit);
        ++p;
    }
    if (!fits) {
        Warning("CCommandLine: command line longer than %d bytes, cut to fit\n", int(limit));
    }
    m_cmdLine = expanded;
    m_bHaveCmdLine = true;
    ParseCommandLine();
}

void CCommandLine::CreateCmdLine(int argc, char** argv) {
    const size_t limit = MAX_ARGV_LENGTH - 1;
    std::string joined;
    for (int i = 0; i < argc; ++i) {
        const char* arg = argv[i] ? argv[i] : "";
        // Empty arguments are quoted too, since ParseCommandLine would otherwise lose them: the
        // arguments app, an empty one and a b become app "" "a b" and a closing blank.
        std::string piece = HasBlankOrIsEmpty(arg) ? "\"" + std::string(arg) + "\" " : std::string(arg) + " ";
        // An argument is kept whole or not at all, and the first that does not fit ends the join.
        if (joined.size() + piece.size() > limit) {
            Warning("CCommandLine: arguments longer than %d bytes, %d of %d kept\n", int(limit), i, argc);
            break;
        }
        joined += piece;
    }
    CreateCmdLine(joined.c_str());
}

const char* CCommandLine::GetCmdLine() const {
    return m_bHaveCmdLine ? m_cmdLine.c_str() : nullptr;
}

const char* CCommandLine::CheckParm(const char* psz, const char** ppszValue) const {
    if (ppszValue) {
        *ppszValue = nullptr;
    }
    if (!m_bHaveCmdLine || !psz) {
        return nullptr;
    }
    // This search respects case, while FindParm compares whole parameters without regard to it.
    const char* pMatch = std::strstr(m_cmdLine.c_str(), psz);
    if (!pMatch || !ppszValue) {
        return pMatch;
    }
    // A value only when a blank follows the match itself: "-game" inside "-gamedir x" has none.
    const char* p = pMatch + std::strlen(psz);
    if (*p != ' ') {
        return pMatch;
    }
    ++p;
    int n = 0;
    while (p[n] && p[n] != ' ' && n < MAX_CHECKPARM_VALUE) {
        s_checkParmValue[n] = p[n];
        ++n;
    }
    s_checkParmValue[n] = '\0';
    *ppszValue = s_checkParmValue;
    return pMatch;
}

void CCommandLine::RemoveParm(const char* parm) {
    if (!m_bHaveCmdLine || !parm || !*parm) {
        return;
    }
    const size_t n = std::strlen(parm);
    std::string& s = m_cmdLine;
    size_t pos = 0;
    while ((pos = s.find(parm, pos)) != std::string::npos) {
        // Only a whole parameter counts: "-game" must not take "-gamedir" with it.
        bool startsWord = pos == 0 || IsBlank(s[pos - 1]);
        bool endsWord = pos + n == s.size() || IsBlank(s[pos + n]);
        if (!startsWord || !endsWord) {
            pos += 1;
            continue;
        }
        // Its values run up to the next word that starts with "+" or "-".
        size_t end = pos + n;
        while (end < s.size()) {
            // end is at least 1 here, because parm is not empty, so s[end - 1] exists. The blank
            // test lets a hyphen inside a value, as in my-mod, pass.
            if ((s[end] == '-' || s[end] == '+') && IsBlank(s[end - 1])) {
                break;
            }
            ++end;
        }
        // pos stays put after the erase: the text behind has moved up to it, so a repeat is found
        // next. Taking -game out of "app -game tf -w 640" leaves "app -w 640".
        s.erase(pos, end - pos);
    }
    while (!s.empty() && s.back() == ' ') {
        s.pop_back();
    }
    ParseCommandLine();
}

void CCommandLine::AppendParm(const char* pszParm, const char* pszValues) {
    if (!pszParm || !*pszParm) {
        return;
    }
    // Earlier occurrences go first, with their values, so the new setting replaces them instead of
    // standing behind them.
    RemoveParm(pszParm);
    if (m_bHaveCmdLine) {
        m_cmdLine += ' ';
    }
    m_cmdLine += pszParm;
    if (pszValues) {
        m_cmdLine += ' ';
        m_cmdLine +=
            HasBlankOrIsEmpty(pszValues) ? "\"" + std::string(pszValues) + "\"" : std::string(pszValues);
    }
    m_bHaveCmdLine = true;
    ParseCommandLine();
}

const char* CCommandLine::FindValue(const char* psz) const {
    int i = FindParm(psz);
    if (i == 0 || i + 1 >= ParmCount()) {
        return nullptr;
    }
    const std::string& next = m_parms[i + 1];
    // A negative number counts as a switch here: with "-x -5", ParmValue("-x", 3) gives 3.
    if (!next.empty() && (next[0] == '-' || next[0] == '+')) {
        return nullptr;
    }
    return next.c_str();
}

const char* CCommandLine::ParmValue(const char* psz, const char* pDefaultVal) const {
    const char* pValue = FindValue(psz);
    return pValue ? pValue : pDefaultVal;
}

int CCommandLine::ParmValue(const char* psz, int nDefaultVal) const {
    const char* pValue = FindValue(psz);
    if (!pValue) {
        return nDefaultVal;
    }
    // Text that does not start with a number converts to 0, not to the default. The limits below
    // matter where long is wider than int: "3000000000" gives INT_MAX instead of a wrapped value.
    long v = std::strtol(pValue, nullptr, 10);
    if (v > INT_MAX) {
        return INT_MAX;
    }
    if (v < INT_MIN) {
        return INT_MIN;
    }
    return int(v);
}

float CCommandLine::ParmValue(const char* psz, float flDefaultVal) const {
    const char* pValue = FindValue(psz);
    return pValue ? float(std::strtod(pValue, nullptr)) : flDefaultVal;
}

int CCommandLine::ParmCount() const {
    return int(m_parms.size());
}

int CCommandLine::FindParm(const char* psz) const {
    if (!psz) {
        return 0;
    }
    // The search starts at 1, so parameter 0, the program name, is never matched and 0 is free to
    // mean "not found".
    for (int i = 1; i < ParmCount(); ++i) {
        if (Q_stricmp(m_parms[i].c_str(), psz) == 0) {
            return i;
        }
    }
    return 0;
}

const char* CCommandLine::GetParm(int nIndex) const {
    if (nIndex < 0 || nIndex >= ParmCount()) {
        return "";
    }
    return m_parms[nIndex].c_str();
}

void CCommandLine::ParseCommandLine() {
    m_parms.clear();
    const char* p = m_cmdLine.c_str();
    bool dropped = false;
    while (true) {
        while (*p && IsBlank(*p)) {
            ++p;
        }
        if (!*p) {
            break;
        }
        const char* pStart;
        const char* pEnd;
        // A quote groups text only at the start of a word, and the quotes themselves are not
        // stored: app "a b" c gives the three parameters app, a b and c. An empty pair gives an
        // empty parameter.
        if (*p == '"') {
            // A quote that is never closed runs to the end.
            pStart = ++p;
            while (*p && *p != '"') {
                ++p;
            }
            pEnd = p;
            if (*p) {
                ++p;
            }
        } else {
            pStart = p;
            while (*p && !IsBlank(*p)) {
                ++p;
            }
            pEnd = p;
        }
        if (m_parms.size() < size_t(MAX_PARAMETERS)) {
            m_parms.emplace_back(pStart, pEnd);
        } else {
            dropped = true;
        }
    }
    if (dropped) {
        Warning("CCommandLine: more than %d parameters, the rest ignored\n", int(MAX_PARAMETERS));
    }
}

/*
 * Searches folders by wildcard and finds files whose names are given in the wrong case. Both jobs
 * read a folder through ScanFolder, which filters the entries and sorts the matches. FindFirstFile
 * stores the whole list in the caller's data, and FillDataStruct then hands it out from the back,
 * one entry per call. Nothing is kept between calls outside that data, so the handle arguments are
 * ignored.
 */
#include "stdio/FindFile.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "strings/strtools.h"

namespace {

// Folds ASCII letters only, so matching does not depend on the locale.
char LowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? char(c - 'A' + 'a') : c;
}

// Names of the folder's entries that pass the filter, in ascending byte order; false when it cannot be read.
template <class Filter>
bool ScanFolder(const std::string& folder, Filter filter, std::vector<std::string>& names) {
    DIR* dir = opendir(folder.c_str());
    if (!dir) {
        return false;
    }
    // readdir promises no particular order, so the names are collected first and sorted below to
    // make results repeatable.
    while (dirent* entry = readdir(dir)) {
        if (filter(entry->d_name)) {
            names.emplace_back(entry->d_name);
        }
    }
    closedir(dir);
    // std::string compares by unsigned byte value, independent of the locale.
    std::sort(names.begin(), names.end());
    return true;
}

bool IsFolder(const std::string& path) {
    struct stat st;
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

}  // namespace

bool CheckName(const char* name, const char* wanted) {
    return Q_stricmp(name, wanted) == 0;
}

// Walks name and wildcard together in one pass. "*.txt" takes "Map.TXT", but not "a.b.txt": the
// star stops at the first point, and then "b" does not match "t".
bool FileSelect(const char* name, const char* wildcard) {
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) {
        return false;
    }
    if (std::strcmp(wildcard, "*.*") == 0) {
        return true;
    }
    const char* n = name;
    for (const char* w = wildcard; *w; ++w) {
        if (*w == '?') {
            if (!*n) {
                return false;
            }
            ++n;
        } else if (*w == '*') {
            if (!w[1]) {
                return true;
            }
            // A star before "?" skips nothing, so "*?" takes only names of one character.
            if (w[1] != '?') {
                // No backtracking: the first occurrence is taken.
                while (*n && LowerAscii(*n) != LowerAscii(w[1])) {
                    ++n;
                }
                if (!*n) {
                    return false;
                }
            }
        } else {
            if (!*n || LowerAscii(*n) != LowerAscii(*w)) {
                return false;
            }
            ++n;
        }
    }
    // The name must be used up as well: "map" does not take "maps".
    return *n == '\0';
}

bool FillDataStruct(FILESYSTEM_FIND_DATA* data) {
    if (data->numLeft < 0) {
        return false;
    }
    // With names a, b, c the index starts at 2, so c, b and a come out in turn; it then stands at
    // -1 and the next call fails.
    const std::string& name = data->names[size_t(data->numLeft)];
    Q_strncpy(data->cFileName, name.c_str(), int(sizeof(data->cFileName)));
    // The entry is looked up in the scanned folder, not in the working folder.
    struct stat st;
    std::string full = data->folder + "/" + name;
    data->dwFileAttributes = stat(full.c_str(), &st) == 0 ? int(st.st_mode) : 0;
    --data->numLeft;
    return true;
}

int FindFirstFile(const char* pattern, FILESYSTEM_FIND_DATA* data) {
    // Cleared before any check, so after a failed search FindNextFile reports the end instead of
    // entries from an earlier one.
    data->names.clear();
    data->numLeft = -1;
    if (!pattern || !std::strchr(pattern, '/')) {
        return -1;
    }
    // Cut components off the end until what remains is a folder.
    std::string folder = pattern;
    size_t slash;
    do {
        slash = folder.rfind('/');
        if (slash == std::string::npos || slash == 0) {
            return -1;
        }
        folder.resize(slash);
    } while (!IsFolder(folder));
    std::string wildcard = std::string(pattern).substr(slash + 1);

    std::vector<std::string> names;
    if (!ScanFolder(
            folder, [&wildcard](const char* name) { return FileSelect(name, wildcard.c_str()); }, names)) {
        std::printf("scandir failed:%s\n", folder.c_str());
        return -1;
    }
    if (names.empty()) {
        return -1;
    }
    data->folder = folder;
    data->names = std::move(names);
    data->numLeft = int(data->names.size()) - 1;
    FillDataStruct(data);
    return 1;
}

int FindNextFile(int /*handle*/, FILESYSTEM_FIND_DATA* data) {
    if (!FillDataStruct(data)) {
        data->names.clear();
        data->names.shrink_to_fit();
        return 0;
    }
    return 1;
}

int FindClose(int /*handle*/) {
    return 1;
}

bool findFileInDirCaseInsensitive(const char* path, std::string& realPath) {
    if (!path) {
        return false;
    }
    // A backslash separates parts only when the path has no "/" at all. The result is joined with
    // "/" in either case.
    char sep = std::strchr(path, '/') ? '/' : '\\';
    if (!std::strchr(path, sep)) {
        return false;
    }
    // Folders of the path may differ in case as well: each part that does not exist as given is replaced by
    // its first case-insensitive match in ascending name order.
    std::string text = path;
    std::string resolved = text[0] == sep ? "/" : "";
    size_t start = text[0] == sep ? 1 : 0;
    while (start <= text.size()) {
        size_t end = text.find(sep, start);
        if (end == std::string::npos) {
            end = text.size();
        }
        std::string part = text.substr(start, end - start);
        // Empty parts are skipped, so "a//b" resolves to "a/b" and a trailing separator is
        // dropped.
        if (!part.empty()) {
            std::string folder = resolved.empty() ? "." : resolved;
            std::string candidate =
                (resolved.empty() || resolved == "/") ? resolved + part : resolved + "/" + part;
            struct stat st;
            // With "Data/map.txt" on disk, "data/Map.txt" first becomes "Data", and the next part
            // is then looked up inside that corrected folder.
            if (stat(candidate.c_str(), &st) != 0) {
                std::vector<std::string> names;
                if (!ScanFolder(
                        folder, [&part](const char* name) { return CheckName(name, part.c_str()); }, names) ||
                    names.empty()) {
                    return false;
                }
                candidate = (resolved.empty() || resolved == "/") ? resolved + names.front()
                                                                  : resolved + "/" + names.front();
            }
            resolved = candidate;
        }
        start = end + 1;
    }
    // Written only on success; the caller's string is untouched when the lookup fails.
    realPath = resolved;
    return true;
}

#pragma once

#include <string>
#include <vector>

// Find-first/find-next over a folder scan with a wildcard filter, and the case-insensitive name lookup
// that lets names given in the wrong case still find their file.

enum { FILESYSTEM_FIND_NAME_SIZE = 4096 };

// The state of one search.
struct FILESYSTEM_FIND_DATA {
    // Type and permission bits of the current entry as stat gives them (0 when stat fails).
    int dwFileAttributes = 0;
    char cFileName[FILESYSTEM_FIND_NAME_SIZE] = {};
    // Index of the next entry to hand out, counting down; -1 when none is left.
    int numLeft = -1;
    // The scanned folder and its matching names in ascending byte order, kept until the search ends.
    std::string folder;
    std::vector<std::string> names;
};

// Starts a scan of pattern (a folder, "/", then a wildcard): 1 with the first entry in data, or -1.
// Entries come out in descending name order.
int FindFirstFile(const char* pattern, FILESYSTEM_FIND_DATA* data);
// 1 with the next entry in data, or 0 when none is left (the entry list is then freed).
int FindNextFile(int handle, FILESYSTEM_FIND_DATA* data);
// Returns 1; the search state lives in the caller's data.
int FindClose(int handle);

// The wildcard filter: "?" is any one character, "*" at the end the rest, "*" elsewhere skips to the next
// occurrence of the character after it; other characters match regardless of case. "*.*" takes every name.
// "." and ".." are never taken.
bool FileSelect(const char* name, const char* wildcard);
// Equal regardless of case.
bool CheckName(const char* name, const char* wanted);
// Hands out the next entry of data into its name and attributes; false when none is left.
bool FillDataStruct(FILESYSTEM_FIND_DATA* data);

// The real path of a file whose path differs from the given one only in case: every part that does not
// exist as given is taken as its first case-insensitive match in ascending name order. False when there is
// none or the path has no folder part ("/", or "\\" when it has no "/").
bool findFileInDirCaseInsensitive(const char* path, std::string& realPath);

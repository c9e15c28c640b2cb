/*
 * Carries out the file system's low-level operations with C library streams, and its searches with
 * the functions of FindFile.h. The base class interface reaches the disk through the FS_ methods,
 * which pass FILE pointers and results through with little change. Opening and status queries add
 * a second attempt under a name found without regard to case. The level-loading, progress and
 * preloading hooks have no work to do here and return at once. One object serves the process and
 * is reached through g_pFileSystem.
 */
#include "stdio/CFileSystem_Stdio.h"

#include <sys/stat.h>

#include <cstring>
#include <string>

#include "strings/strtools.h"

CFileSystem_Stdio* get_i_file_system() {
    // Built on the first call, so initializers in other source files can call this function before
    // g_pFileSystem below has been set.
    static CFileSystem_Stdio s_FileSystem;
    return &s_FileSystem;
}

IFileSystem* g_pFileSystem = get_i_file_system();

CFileSystem_Stdio::CFileSystem_Stdio() {}

CFileSystem_Stdio::~CFileSystem_Stdio() {}

void CFileSystem_Stdio::GetLocalCopy(const char* /*pFileName*/) {}

void CFileSystem_Stdio::LogLevelLoadStarted(const char* /*name*/) {}

void CFileSystem_Stdio::LogLevelLoadFinished(const char* /*name*/) {}

int CFileSystem_Stdio::ProgressCounter(const char* /*description*/, int /*total*/) {
    return 0;
}

int CFileSystem_Stdio::HintResourceNeed(const char* /*hintlist*/, int /*forgetEverything*/) {
    return 0;
}

int CFileSystem_Stdio::BlockForResources(const char* /*hintlist*/) {
    return 0;
}

int CFileSystem_Stdio::PauseResourcePreloading() {
    return 0;
}

int CFileSystem_Stdio::ResumeResourcePreloading() {
    return 0;
}

void CFileSystem_Stdio::TrackProgress(int /*enable*/) {}

void CFileSystem_Stdio::RegisterAppProgressCallback(FileSystemProgressFunc_t /*func*/, int /*interval*/) {}

void CFileSystem_Stdio::RegisterAppKeepAliveTicCallback(FileSystemKeepAliveFunc_t /*func*/) {}

void CFileSystem_Stdio::UpdateProgress() {}

int CFileSystem_Stdio::SetVBuf(FileHandle_t file, char* buffer, int mode, long size) {
    if (!file) {
        Warning(FILESYSTEM_WARNING, "FS:  Tried to SetVBuf NULL file handle!\n");
        return 0;
    }
    CFileHandle* fh = ToHandle(file);
    // An archive's file is shared and already in use; its buffering cannot change any more.
    if (!fh->m_pFile || fh->m_bPack) {
        return 0;
    }
    return setvbuf(fh->m_pFile, buffer, mode, size_t(size));
}

void CFileSystem_Stdio::GetInterfaceVersion(char* p, int maxlen) {
    if (p && maxlen > 0) {
        Q_strncpy(p, "Stdio", maxlen);
    }
}

bool CFileSystem_Stdio::IsFileImmediatelyAvailable(const char* /*pFileName*/) {
    return true;
}

FILE* CFileSystem_Stdio::FS_fopen(const char* filename, const char* options) {
    FILE* fp = std::fopen(filename, options);
    // Modes with 'w' or '+' are not retried, so such an open cannot end up on an existing file
    // whose name differs in case.
    if (!fp && !std::strchr(options, 'w') && !std::strchr(options, '+')) {
        std::string realPath;
        if (findFileInDirCaseInsensitive(filename, realPath)) {
            fp = std::fopen(realPath.c_str(), options);
        }
    }
    // A folder opens for reading on POSIX but reads nothing; it is no file.
    struct stat st;
    if (fp && fstat(fileno(fp), &st) == 0 && S_ISDIR(st.st_mode)) {
        std::fclose(fp);
        fp = nullptr;
    }
    return fp;
}

void CFileSystem_Stdio::FS_fclose(FILE* fp) {
    std::fclose(fp);
}

void CFileSystem_Stdio::FS_fseek(FILE* fp, int64_t pos, int seekType) {
    // Any value other than CURRENT and TAIL seeks from the start of the file.
    int whence = seekType == FILESYSTEM_SEEK_CURRENT
                     ? SEEK_CUR
                     : (seekType == FILESYSTEM_SEEK_TAIL ? SEEK_END : SEEK_SET);
    // fseeko and ftello work in off_t rather than long, so where off_t has 64 bits, offsets past 2
    // GB are kept.
    fseeko(fp, off_t(pos), whence);
}

int64_t CFileSystem_Stdio::FS_ftell(FILE* fp) {
    return int64_t(ftello(fp));
}

int CFileSystem_Stdio::FS_feof(FILE* fp) {
    return std::feof(fp);
}

size_t CFileSystem_Stdio::FS_fread(void* dest, size_t size, FILE* fp) {
    // An item size of 1 makes the result a byte count, so a short read reports exactly how much
    // arrived. FS_fwrite does the same.
    return std::fread(dest, 1, size, fp);
}

size_t CFileSystem_Stdio::FS_fwrite(const void* src, size_t size, FILE* fp) {
    return std::fwrite(src, 1, size, fp);
}

int CFileSystem_Stdio::FS_vfprintf(FILE* fp, const char* fmt, va_list list) {
    return std::vfprintf(fp, fmt, list);
}

int CFileSystem_Stdio::FS_ferror(FILE* fp) {
    return std::ferror(fp);
}

int CFileSystem_Stdio::FS_fflush(FILE* fp) {
    return std::fflush(fp);
}

char* CFileSystem_Stdio::FS_fgets(char* dest, int destSize, FILE* fp) {
    return std::fgets(dest, destSize, fp);
}

int CFileSystem_Stdio::FS_stat(const char* path, struct stat* buf) {
    // The exact name is tried first and wins when both spellings exist. If the lookup finds
    // nothing, the first failure is returned.
    int result = stat(path, buf);
    if (result != 0) {
        std::string realPath;
        if (findFileInDirCaseInsensitive(path, realPath)) {
            result = stat(realPath.c_str(), buf);
        }
    }
    return result;
}

int CFileSystem_Stdio::FS_FindFirstFile(const char* findname, FILESYSTEM_FIND_DATA* dat) {
    // Returns 1 or -1, not a distinct handle. The search lives in dat, so several can run at once
    // if each has its own dat, and the same dat must go to every FS_FindNextFile call.
    return FindFirstFile(findname, dat);
}

int CFileSystem_Stdio::FS_FindNextFile(int handle, FILESYSTEM_FIND_DATA* dat) {
    return FindNextFile(handle, dat);
}

int CFileSystem_Stdio::FS_FindClose(int handle) {
    // The leading :: names the global function, whatever members of the same name are in scope.
    return ::FindClose(handle);
}

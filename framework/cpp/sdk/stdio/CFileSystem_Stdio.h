/*
 * Declares the disk-backed end of the file system: CBaseFileSystem supplies the common part and
 * this class overrides its hooks and low-level operations. Streams opened by FS_fopen are passed
 * back into the other FS_ methods and finally to FS_fclose. A single shared instance comes from
 * get_i_file_system.
 */
#pragma once

#include "filesystem/CBaseFileSystem.h"

// The concrete file system over the C library's buffered files. Opens that are not writes, and status
// queries, fall back to a name that differs only in case.
class CFileSystem_Stdio : public CBaseFileSystem {
public:
    CFileSystem_Stdio();
    ~CFileSystem_Stdio() override;

    // From here to UpdateProgress the overrides do nothing, and those with a result return 0.
    void GetLocalCopy(const char* pFileName) override;
    void LogLevelLoadStarted(const char* name) override;
    void LogLevelLoadFinished(const char* name) override;
    int ProgressCounter(const char* description, int total) override;
    int HintResourceNeed(const char* hintlist, int forgetEverything) override;
    int BlockForResources(const char* hintlist) override;
    int PauseResourcePreloading() override;
    int ResumeResourcePreloading() override;
    void TrackProgress(int enable) override;
    void RegisterAppProgressCallback(FileSystemProgressFunc_t func, int interval) override;
    void RegisterAppKeepAliveTicCallback(FileSystemKeepAliveFunc_t func) override;
    void UpdateProgress() override;
    // Returns 0 without touching the buffering for a null handle, a handle without a file or one
    // inside an archive; otherwise the result of setvbuf.
    int SetVBuf(FileHandle_t file, char* buffer, int mode, long size) override;
    void GetInterfaceVersion(char* p, int maxlen) override;
    bool IsFileImmediatelyAvailable(const char* pFileName) override;

    // Null when nothing opens, and also when the name turns out to be a folder.
    FILE* FS_fopen(const char* filename, const char* options) override;
    void FS_fclose(FILE* fp) override;
    void FS_fseek(FILE* fp, int64_t pos, int seekType) override;
    int64_t FS_ftell(FILE* fp) override;
    int FS_feof(FILE* fp) override;
    size_t FS_fread(void* dest, size_t size, FILE* fp) override;
    size_t FS_fwrite(const void* src, size_t size, FILE* fp) override;
    // The hidden this argument counts as the first, so fmt is number 3. The 0 says that the
    // arguments come as a va_list and cannot be checked against it.
    int FS_vfprintf(FILE* fp, const char* fmt, va_list list) override __attribute__((format(printf, 3, 0)));
    int FS_ferror(FILE* fp) override;
    int FS_fflush(FILE* fp) override;
    char* FS_fgets(char* dest, int destSize, FILE* fp) override;
    int FS_stat(const char* path, struct stat* buf) override;
    int FS_FindFirstFile(const char* findname, FILESYSTEM_FIND_DATA* dat) override;
    int FS_FindNextFile(int handle, FILESYSTEM_FIND_DATA* dat) override;
    int FS_FindClose(int handle) override;
};

// The process-wide object that g_pFileSystem refers to.
CFileSystem_Stdio* get_i_file_system();

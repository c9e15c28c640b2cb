#pragma once

#include "interfaces/InterfaceReg.h"

// A file system that finds files through an ordered list of search paths (folders, zip archives, pack
// files), with path IDs that restrict a lookup to the paths carrying them.

typedef void* FileHandle_t;
typedef int FileFindHandle_t;

enum { FILESYSTEM_INVALID_FIND_HANDLE = -1 };

enum FileSystemSeek_t {
    FILESYSTEM_SEEK_HEAD = 0,
    FILESYSTEM_SEEK_CURRENT = 1,
    FILESYSTEM_SEEK_TAIL = 2,
};

enum SearchPathAdd_t {
    PATH_ADD_TO_HEAD = 0,
    PATH_ADD_TO_TAIL = 1,
};

// A warning is shown when its level is at most the warning level (1 at construction).
enum FileWarningLevel_t {
    FILESYSTEM_WARNING = -1,  // always shown
    FILESYSTEM_WARNING_QUIET = 0,
    FILESYSTEM_WARNING_REPORTUNCLOSED = 1,  // files never closed
    FILESYSTEM_WARNING_REPORTUSAGE = 2,
    FILESYSTEM_WARNING_REPORTALLACCESSES = 3,  // opens and closes
    FILESYSTEM_WARNING_REPORTALLACCESSES_READ = 4,
    FILESYSTEM_WARNING_REPORTALLACCESSES_READWRITE = 5,
};

// Reads and writes done through the file system.
struct FileSystemStatistics {
    int nReads = 0;
    int nBytesRead = 0;
    int nWrites = 0;
    int nBytesWritten = 0;
};

typedef void (*FileSystemWarningFunc_t)(const char* fmt, ...);
typedef void (*FileSystemProgressFunc_t)();
typedef void (*FileSystemKeepAliveFunc_t)();

class IAppSystem {
public:
    virtual bool Connect(CreateInterfaceFn factory) = 0;
    virtual void Disconnect() = 0;
    virtual void* QueryInterface(const char* pInterfaceName) = 0;
    virtual int Init() = 0;
    virtual void Shutdown() = 0;

protected:
    virtual ~IAppSystem() {}
};

class IBaseFileSystem {
public:
    // Options without "r", or with "+", open for writing under the write path; others read through the
    // search paths. A name may start with "//ID/" to carry its own path ID ("*" for any).
    virtual FileHandle_t Open(const char* pFileName, const char* pOptions, const char* pathID = nullptr) = 0;
    virtual void Close(FileHandle_t file) = 0;
    virtual int Read(void* pOutput, int size, FileHandle_t file) = 0;
    virtual int Write(const void* pInput, int size, FileHandle_t file) = 0;
    virtual void Seek(FileHandle_t file, int pos, FileSystemSeek_t seekType) = 0;
    virtual unsigned int Tell(FileHandle_t file) = 0;
    virtual unsigned int Size(FileHandle_t file) = 0;
    virtual unsigned int Size(const char* pFileName, const char* pPathID = nullptr) = 0;

protected:
    virtual ~IBaseFileSystem() {}
};

struct CSysModule;

class IFileSystem : public IBaseFileSystem, public IAppSystem {
public:
    virtual long GetFileTime(const char* pFileName, const char* pPathID = nullptr) = 0;
    virtual void Flush(FileHandle_t file) = 0;
    virtual void Precache(const char* pFileName, const char* pPathID = nullptr) = 0;
    virtual bool FileExists(const char* pFileName, const char* pPathID = nullptr) = 0;
    virtual bool IsFileWritable(const char* pFileName, const char* pPathID = nullptr) = 0;

    virtual void RemoveAllSearchPaths() = 0;
    virtual void AddSearchPath(const char* pPath, const char* pathID,
                               SearchPathAdd_t addType = PATH_ADD_TO_TAIL) = 0;
    virtual bool RemoveSearchPath(const char* pPath, const char* pathID = nullptr) = 0;
    virtual void RemoveFile(const char* pRelativePath, const char* pathID = nullptr) = 0;
    virtual void CreateDirHierarchy(const char* path, const char* pathID = nullptr) = 0;
    virtual bool IsDirectory(const char* pFileName, const char* pathID = nullptr) = 0;
    virtual void FileTimeToString(char* pStrip, int maxCharsIncludingTerminator, long fileTime) = 0;

    virtual bool IsOk(FileHandle_t file) = 0;
    virtual bool EndOfFile(FileHandle_t file) = 0;
    virtual char* ReadLine(char* pOutput, int maxChars, FileHandle_t file) = 0;
    virtual int FPrintf(FileHandle_t file, const char* pFormat, ...)
        __attribute__((format(printf, 3, 4))) = 0;

    virtual const char* FindFirst(const char* pWildCard, FileFindHandle_t* pHandle) = 0;
    virtual const char* FindNext(FileFindHandle_t handle) = 0;
    virtual bool FindIsDirectory(FileFindHandle_t handle) = 0;
    virtual void FindClose(FileFindHandle_t handle) = 0;

    virtual void GetLocalCopy(const char* pFileName) = 0;
    virtual CSysModule* LoadModule(const char* pFileName) = 0;
    virtual int GetLocalPathLen(const char* pFileName) = 0;
    virtual const char* GetLocalPath(const char* pFileName, char* pLocalPath, int localPathBufferSize) = 0;
    virtual bool FullPathToRelativePath(const char* pFullpath, char* pRelative, int maxLen) = 0;
    virtual bool GetCurrentDirectory(char* pDirectory, int maxlen) = 0;

    virtual void PrintOpenedFiles() = 0;
    virtual void SetWarningFunc(FileSystemWarningFunc_t pfnWarning) = 0;
    virtual void SetWarningLevel(FileWarningLevel_t level) = 0;
    virtual bool RenameFile(const char* pOldPath, const char* pNewPath, const char* pathID = nullptr) = 0;
    virtual FileSystemStatistics GetFilesystemStatistics() = 0;

    virtual void LogLevelLoadStarted(const char* name) = 0;
    virtual void LogLevelLoadFinished(const char* name) = 0;
    virtual int ProgressCounter(const char* description, int total) = 0;
    virtual int HintResourceNeed(const char* hintlist, int forgetEverything) = 0;
    virtual int BlockForResources(const char* hintlist) = 0;
    virtual int PauseResourcePreloading() = 0;
    virtual int ResumeResourcePreloading() = 0;
    virtual void TrackProgress(int enable) = 0;
    virtual void RegisterAppProgressCallback(FileSystemProgressFunc_t func, int interval) = 0;
    virtual void RegisterAppKeepAliveTicCallback(FileSystemKeepAliveFunc_t func) = 0;
    virtual void UpdateProgress() = 0;
    virtual int SetVBuf(FileHandle_t file, char* buffer, int mode, long size) = 0;
    virtual void GetInterfaceVersion(char* p, int maxlen) = 0;
    virtual bool IsFileImmediatelyAvailable(const char* pFileName) = 0;

    virtual void PrintSearchPaths() = 0;
    virtual void UnloadModule(CSysModule* pModule) = 0;
    virtual void SetGameDirectory(const char* pDir) = 0;
    virtual const char* GetGameDirectory() = 0;
    // Makes a pack file (in the pack format) a search path with that ID; false when it cannot be read.
    virtual bool OpenPackFile(const char* pathID, const char* pFileName, SearchPathAdd_t addType) = 0;
    // Builds a pack file of a folder tree; 0, or -1 on failure.
    virtual int MakePackFile(const char* pFolder, const char* pFileName) = 0;
};

// The process-wide file system.
extern IFileSystem* g_pFileSystem;

#pragma once

#include <sys/stat.h>

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

#include "filesystem/IFileSystem.h"
#include "keyvalues/CUtlSymbol.h"
#include "packfile/CPackFile.h"
#include "stdio/FindFile.h"
#include "util/CUtlRBTree.h"
#include "util/CUtlVector.h"

// The search-path logic of the file system; a subclass supplies the primitive file operations.
//
// Names: "\\" counts as "/". A name that starts with "/" or holds ":" is taken as it stands, whatever the
// search paths. Archive entries are read as stored bytes (zip entries of method 0 only); every archive
// directory is checked against the archive's size before it is used. Handles into an archive keep their
// own position and never read past their entry.
class CBaseFileSystem : public IFileSystem {
public:
    CBaseFileSystem();
    ~CBaseFileSystem() override;

    // IBaseFileSystem
    FileHandle_t Open(const char* pFileName, const char* pOptions, const char* pathID = nullptr) override;
    void Close(FileHandle_t file) override;
    int Read(void* pOutput, int size, FileHandle_t file) override;
    int Write(const void* pInput, int size, FileHandle_t file) override;
    void Seek(FileHandle_t file, int pos, FileSystemSeek_t seekType) override;
    unsigned int Tell(FileHandle_t file) override;
    unsigned int Size(FileHandle_t file) override;
    unsigned int Size(const char* pFileName, const char* pPathID = nullptr) override;

    // IFileSystem
    long GetFileTime(const char* pFileName, const char* pPathID = nullptr) override;
    void Flush(FileHandle_t file) override;
    void Precache(const char* pFileName, const char* pPathID = nullptr) override;
    bool FileExists(const char* pFileName, const char* pPathID = nullptr) override;
    bool IsFileWritable(const char* pFileName, const char* pPathID = nullptr) override;
    void RemoveAllSearchPaths() override;
    void AddSearchPath(const char* pPath, const char* pathID,
                       SearchPathAdd_t addType = PATH_ADD_TO_TAIL) override;
    bool RemoveSearchPath(const char* pPath, const char* pathID = nullptr) override;
    void RemoveFile(const char* pRelativePath, const char* pathID = nullptr) override;
    void CreateDirHierarchy(const char* path, const char* pathID = nullptr) override;
    bool IsDirectory(const char* pFileName, const char* pathID = nullptr) override;
    void FileTimeToString(char* pStrip, int maxCharsIncludingTerminator, long fileTime) override;
    bool IsOk(FileHandle_t file) override;
    bool EndOfFile(FileHandle_t file) override;
    char* ReadLine(char* pOutput, int maxChars, FileHandle_t file) override;
    int FPrintf(FileHandle_t file, const char* pFormat, ...) override __attribute__((format(printf, 3, 4)));
    const char* FindFirst(const char* pWildCard, FileFindHandle_t* pHandle) override;
    const char* FindNext(FileFindHandle_t handle) override;
    bool FindIsDirectory(FileFindHandle_t handle) override;
    void FindClose(FileFindHandle_t handle) override;
    CSysModule* LoadModule(const char* pFileName) override;
    int GetLocalPathLen(const char* pFileName) override;
    const char* GetLocalPath(const char* pFileName, char* pLocalPath, int localPathBufferSize) override;
    bool FullPathToRelativePath(const char* pFullpath, char* pRelative, int maxLen) override;
    bool GetCurrentDirectory(char* pDirectory, int maxlen) override;
    void PrintOpenedFiles() override;
    void SetWarningFunc(FileSystemWarningFunc_t pfnWarning) override;
    void SetWarningLevel(FileWarningLevel_t level) override;
    bool RenameFile(const char* pOldPath, const char* pNewPath, const char* pathID = nullptr) override;
    FileSystemStatistics GetFilesystemStatistics() override;
    void PrintSearchPaths() override;
    void UnloadModule(CSysModule* pModule) override;
    void SetGameDirectory(const char* pDir) override;
    const char* GetGameDirectory() override;
    bool OpenPackFile(const char* pathID, const char* pFileName, SearchPathAdd_t addType) override;
    int MakePackFile(const char* pFolder, const char* pFileName) override;

    // IAppSystem
    bool Connect(CreateInterfaceFn factory) override;
    void Disconnect() override;
    void* QueryInterface(const char* pInterfaceName) override;
    // "fs_debug" and "fs_log" from the environment; the program's folder as "EXECUTABLE_PATH". Returns 0.
    int Init() override;
    void Shutdown() override;

    // Primitives.
    virtual FILE* FS_fopen(const char* filename, const char* options) = 0;
    virtual void FS_fclose(FILE* fp) = 0;
    virtual void FS_fseek(FILE* fp, int64_t pos, int seekType) = 0;
    virtual int64_t FS_ftell(FILE* fp) = 0;
    virtual int FS_feof(FILE* fp) = 0;
    virtual size_t FS_fread(void* dest, size_t size, FILE* fp) = 0;
    virtual size_t FS_fwrite(const void* src, size_t size, FILE* fp) = 0;
    virtual int FS_vfprintf(FILE* fp, const char* fmt, va_list list)
        __attribute__((format(printf, 3, 0))) = 0;
    virtual int FS_ferror(FILE* fp) = 0;
    virtual int FS_fflush(FILE* fp) = 0;
    virtual char* FS_fgets(char* dest, int destSize, FILE* fp) = 0;
    virtual int FS_stat(const char* path, struct stat* buf) = 0;
    virtual int FS_FindFirstFile(const char* findname, FILESYSTEM_FIND_DATA* dat) = 0;
    virtual int FS_FindNextFile(int handle, FILESYSTEM_FIND_DATA* dat) = 0;
    virtual int FS_FindClose(int handle) = 0;

    // Formats into 4,096 bytes and passes the text to Warning when level is at most the warning level.
    void Warning(FileWarningLevel_t level, const char* fmt, ...) __attribute__((format(printf, 3, 4)));

    // The folder that relative names written with this path ID go under; ".\\" when there is no folder.
    std::string GetWritePath(const char* pathID);

protected:
    // A zip or pack archive opened for reading, shared by its search path and the handles into it.
    class CArchiveFile {
    public:
        CArchiveFile(CBaseFileSystem* pFileSystem, FILE* fp) : m_pFileSystem(pFileSystem), m_pFile(fp) {}
        ~CArchiveFile();
        CBaseFileSystem* m_pFileSystem;  // null once the file system is gone
        FILE* m_pFile;
    };

    // What Open returns. An in-archive handle shares the archive's file.
    struct CFileHandle {
        FILE* m_pFile = nullptr;
        bool m_bPack = false;
        int64_t m_nStartOffset = 0;
        int m_nLength = 0;
        long m_nFileTime = 0;
        int64_t m_nPosition = 0;  // in-archive handles: position within the entry
        std::shared_ptr<CArchiveFile> m_pArchive;
    };

    static CFileHandle* ToHandle(FileHandle_t file) { return static_cast<CFileHandle*>(file); }

private:
    struct CPackFileEntry {
        UtlSymId_t m_Name;
        int64_t m_nPosition;  // from the start of the archive file
        int m_nLength;
    };
    static bool PackFileEntryLess(const CPackFileEntry& a, const CPackFileEntry& b) {
        return a.m_Name < b.m_Name;
    }

    class CSearchPath {
    public:
        CSearchPath();
        const char* GetPathString() const { return g_PathIDTable.String(m_Path); }
        const char* GetPathIDString() const { return g_PathIDTable.String(m_PathID); }

        CUtlSymbol m_Path;
        CUtlSymbol m_PathID;  // none for zip archives
        bool m_bIsArchive;
        bool m_bIsMapArchive;
        long m_lPackFileTime;
        std::shared_ptr<CArchiveFile> m_hPackFile;
        int m_nNumPackFiles;
        std::unique_ptr<CPackFile> m_pPackFile;       // pack-format archives
        CUtlRBTree<CPackFileEntry, int> m_PackFiles;  // zip directory by name symbol
    };

    struct COpenedFile {
        FILE* m_pFile;
        std::string m_Name;
    };

    // One running FindFirst; slots are reused, never moved, so every handle keeps its search.
    struct FindData_t {
        bool m_bInUse = false;
        bool m_bInPlatformFind = false;
        int m_nPlatformHandle = -1;
        int m_nCurrentSearchPath = -1;  // -2: an absolute wildcard, searched once
        std::string m_WildCard;
        std::set<std::string> m_FoundNames;
        FILESYSTEM_FIND_DATA m_FindData;
    };

    // Handle operations' guards: a warning and false for a null handle or a null file inside one.
    bool CheckHandle(FileHandle_t file, const char* nullHandleMsg, const char* nullFileMsg);
    // Takes a "//ID/" prefix off the name; the prefix's ID is used unless pathID was given.
    const char* StripPathID(const char* pFileName, const char*& pathID, std::string& idBuffer);
    bool PathIDMatches(const CSearchPath& path, const char* pathID) const;
    bool IsFolderPath(const CSearchPath& path) const { return !path.m_bIsArchive; }
    // The write path and the name, for names that are not taken as they stand.
    std::string FullWritePath(const char* pName, const char* pathID);

    FileHandle_t OpenForRead(const char* pFileName, const char* pOptions, const char* pathID);
    FileHandle_t OpenForWrite(const char* pFileName, const char* pOptions, const char* pathID);
    // A handle of a file on disk with its length and time.
    CFileHandle* DiskHandle(FILE* fp, const std::string& fullPath, bool mustExist);
    // One search path, or the name as it stands when pPath is null.
    FileHandle_t FindFile(const CSearchPath* pPath, const char* pFileName, const char* pOptions);
    bool FindInArchive(const CSearchPath& path, const char* pFileName, int64_t& start, int& length) const;
    // Size, stat-like queries of the folders: the first folder path (or the name itself) that has the name.
    bool FindOnDisk(const char* pFileName, const char* pathID, std::string& fullPath, struct stat& st);
    // The same for a name that may carry a "//ID/" prefix.
    bool StatByName(const char* pFileName, const char* pathID, struct stat& st);

    void AddMapPackFile(const char* pPath, SearchPathAdd_t addType);
    // Adds the folder's "zip%i.zip" archives behind index, the highest number first.
    void AddPackFiles(const std::string& folder, int index);
    bool PreparePackFile(CSearchPath& path, int64_t base, int64_t size);
    std::shared_ptr<CArchiveFile> OpenArchive(FILE* fp);
    int InsertSearchPath(CSearchPath&& path, SearchPathAdd_t addType);

    const char* FindNextInPaths(FindData_t& data);

    FILE* Trace_FOpen(const char* filename, const char* options);
    void Trace_FClose(FILE* fp);
    size_t Trace_FRead(void* dest, size_t size, FILE* fp);
    size_t Trace_FWrite(const void* src, size_t size, FILE* fp);
    int FindOpenedFile(FILE* fp) const;
    // "---FS:  read ..." or "---FS:  write ..." at the level of that access.
    void TraceAccess(FileWarningLevel_t level, const char* verb, size_t asked, size_t done, FILE* fp);

    CUtlVector<std::weak_ptr<CArchiveFile>> m_OpenArchives;
    CUtlVector<CSearchPath> m_SearchPaths;
    CUtlVector<std::unique_ptr<FindData_t>> m_FindData;  // a returned name stays where it is
    FileSystemStatistics m_Stats;
    FileSystemWarningFunc_t m_pfnWarning;
    FileWarningLevel_t m_fwLevelWarning;
    FILE* m_pLogFile;
    bool m_bDebug;
    char m_szGameDir[256];
    CUtlVector<COpenedFile> m_OpenedFiles;
};

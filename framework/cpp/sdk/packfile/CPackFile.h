#pragma once

#include <cstdint>
#include <string>

#include "filesystem/IFileSystem.h"
#include "util/CUtlBuffer.h"
#include "util/CUtlVector.h"

// The app's archive format: a directory block followed by the files' bytes, uncompressed. The block is the
// root directory's record, pre-order: name[32], int32 n, n file records {name[32], int32 offset, int32 size},
// int32 m, then m directory records. Integers are little-endian; offsets count from the start of the pack.
class CPackFile {
public:
    enum {
        NAME_SIZE = 32,  // names hold at most 31 bytes
        FILE_RECORD_SIZE = NAME_SIZE + 8,
        DIRECTORY_RECORD_SIZE = NAME_SIZE + 8,  // name, file count, subdirectory count
        MAX_DEPTH = 64,
        COPY_CHUNK = 4096,
    };

    class CDirectory;

    class CFileEntry {
    public:
        CFileEntry(const char* name, CDirectory* pOwner);
        virtual ~CFileEntry() {}

        char m_szName[NAME_SIZE];
        int m_nOffset;
        int m_nSize;
        CDirectory* m_pOwner;
    };

    class CDirectory {
    public:
        CDirectory(const char* name, CDirectory* pParent);
        virtual ~CDirectory() {}

        char m_szName[NAME_SIZE];
        CUtlVector<CDirectory*> m_SubDirectories;
        CUtlVector<CFileEntry*> m_Files;
        CDirectory* m_pParent;
    };

    // Reads and writes through pFileSystem, or g_pFileSystem when it is null.
    explicit CPackFile(IFileSystem* pFileSystem = nullptr);
    virtual ~CPackFile();
    CPackFile(const CPackFile&) = delete;
    CPackFile& operator=(const CPackFile&) = delete;

    // Makes the directory tree of a folder on disk; 0, or -1 when the folder cannot be listed or holds a
    // name longer than 31 bytes.
    int Encode(const char* pFolder);
    int MakeDirectoryTree(CDirectory* pDirectory, int depth = 0);
    // The folder on disk of a directory of the tree being built, ending with "/".
    std::string getCurrentDirectory(const CDirectory* pDirectory) const;

    // Writes the pack, reading every file from the folder that Encode was given or that a loaded pack's
    // root record names: to a temporary file renamed into place. 0, or -1 on failure, a file that cannot be
    // read included (nothing replaced).
    int Save(const char* pFileName);
    // 0, or -1 when the file cannot be opened or its directory block is not sound.
    int Load(const char* pFileName);
    int Load(FileHandle_t handle);

    // Offset and size of a file; a path with "/" descends through subdirectories. -1 when unknown.
    int getFileInfo(const char* pName, int& offset, int& size) const;

    const CDirectory* Root() const { return m_pRoot; }

    // Compares regardless of ASCII case.
    static int stricmp(const char* a, const char* b);

private:
    IFileSystem* FileSystem() const;
    void Destory(CDirectory* pDirectory);
    bool loadInfoHead(CDirectory* pDirectory, FileHandle_t handle, int64_t& remaining, int64_t fileSize,
                      int depth);
    int saveFileEntry(CDirectory* pDirectory, FileHandle_t out);
    int saveSingleFile(const std::string& path, FileHandle_t out, int& size);
    void saveInfoHead(const CDirectory* pDirectory, CUtlBuffer& block) const;

    IFileSystem* m_pFileSystem;
    CDirectory* m_pRoot;
    std::string m_rootFolder;  // the folder on disk that Encode was given or the loaded root record names
};

#include "packfile/CPackFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <vector>

#include "base/Spew.h"
#include "stdio/FindFile.h"
#include "strings/strtools.h"

namespace {

// Normalised to "/" separators, without a trailing "/".
std::string TrimFolder(const char* pFolder) {
    std::string folder = pFolder ? pFolder : "";
    for (char& c : folder) {
        if (c == '\\') {
            c = '/';
        }
    }
    while (folder.size() > 1 && folder.back() == '/') {
        folder.pop_back();
    }
    return folder;
}

// Files are read by full path, so a relative folder is anchored at the working folder; empty on failure.
std::string AnchorFolder(const std::string& folder) {
    if (folder.empty() || folder[0] == '/') {
        return folder;
    }
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof(cwd))) {
        return std::string();
    }
    return std::string(cwd) + "/" + folder;
}

bool IsFolderOnDisk(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

void CountDirectoryBlock(const CPackFile::CDirectory* pDirectory, int64_t& bytes) {
    bytes +=
        CPackFile::DIRECTORY_RECORD_SIZE + int64_t(CPackFile::FILE_RECORD_SIZE) * pDirectory->m_Files.Count();
    for (const CPackFile::CDirectory* pSub : pDirectory->m_SubDirectories) {
        CountDirectoryBlock(pSub, bytes);
    }
}

void CopyName(char (&dest)[CPackFile::NAME_SIZE], const char* src) {
    std::memset(dest, 0, sizeof(dest));
    Q_strncpy(dest, src ? src : "", int(sizeof(dest)));
}

// Reads exactly size bytes; false when the file ends or fails first.
bool ReadExactly(IFileSystem* fs, FileHandle_t handle, void* pDest, int size) {
    return size == 0 || fs->Read(pDest, size, handle) == size;
}

}  // namespace

CPackFile::CFileEntry::CFileEntry(const char* name, CDirectory* pOwner)
    : m_nOffset(0), m_nSize(0), m_pOwner(pOwner) {
    CopyName(m_szName, name);
}

CPackFile::CDirectory::CDirectory(const char* name, CDirectory* pParent) : m_pParent(pParent) {
    CopyName(m_szName, name);
}

CPackFile::CPackFile(IFileSystem* pFileSystem) : m_pFileSystem(pFileSystem), m_pRoot(nullptr) {}

CPackFile::~CPackFile() {
    if (m_pRoot) {
        Destory(m_pRoot);
    }
}

IFileSystem* CPackFile::FileSystem() const {
    return m_pFileSystem ? m_pFileSystem : g_pFileSystem;
}

int CPackFile::stricmp(const char* a, const char* b) {
    return Q_stricmp(a, b);
}

void CPackFile::Destory(CDirectory* pDirectory) {
    while (pDirectory->m_SubDirectories.Count() > 0) {
        Destory(pDirectory->m_SubDirectories[pDirectory->m_SubDirectories.Count() - 1]);
    }
    for (CFileEntry* pFile : pDirectory->m_Files) {
        delete pFile;
    }
    pDirectory->m_Files.RemoveAll();
    if (pDirectory->m_pParent) {
        pDirectory->m_pParent->m_SubDirectories.FindAndRemove(pDirectory);
    }
    if (pDirectory == m_pRoot) {
        m_pRoot = nullptr;
    }
    delete pDirectory;
}

int CPackFile::Encode(const char* pFolder) {
    if (m_pRoot) {
        Destory(m_pRoot);
    }
    if (!pFolder || !*pFolder) {
        return -1;
    }
    // The root record names the folder as given, and a loaded pack reads its files from there again: a
    // folder that does not fit the record fails like any other name over 31 bytes, never cut to another.
    if (std::strlen(pFolder) >= size_t(NAME_SIZE)) {
        Warning("CPackFile: folder name longer than %d bytes cannot be packed: %s\n", NAME_SIZE - 1, pFolder);
        return -1;
    }
    m_rootFolder = AnchorFolder(TrimFolder(pFolder));
    if (m_rootFolder.empty()) {
        return -1;
    }
    m_pRoot = new CDirectory(pFolder, nullptr);
    if (MakeDirectoryTree(m_pRoot) != 0) {
        Destory(m_pRoot);
        return -1;
    }
    return 0;
}

std::string CPackFile::getCurrentDirectory(const CDirectory* pDirectory) const {
    if (!pDirectory->m_pParent) {
        return m_rootFolder == "/" ? m_rootFolder : m_rootFolder + "/";
    }
    return getCurrentDirectory(pDirectory->m_pParent) + pDirectory->m_szName + "/";
}

int CPackFile::MakeDirectoryTree(CDirectory* pDirectory, int depth) {
    std::string folder = getCurrentDirectory(pDirectory);
    if (depth > MAX_DEPTH) {
        Warning("CPackFile: folders nested deeper than %d at %s\n", int(MAX_DEPTH), folder.c_str());
        return -1;
    }
    FILESYSTEM_FIND_DATA data;
    int handle = FindFirstFile((folder + "*.*").c_str(), &data);
    if (handle == -1) {
        // An empty folder lists nothing and is still a directory of the pack.
        return IsFolderOnDisk(folder) ? 0 : -1;
    }
    int result = 0;
    do {
        if (std::strlen(data.cFileName) >= size_t(NAME_SIZE)) {
            Warning("CPackFile: name longer than %d bytes cannot be packed: %s%s\n", NAME_SIZE - 1,
                    folder.c_str(), data.cFileName);
            result = -1;
            break;
        }
        if (S_ISDIR(data.dwFileAttributes)) {
            CDirectory* pSub = new CDirectory(data.cFileName, pDirectory);
            pDirectory->m_SubDirectories.AddToTail(pSub);
            if (MakeDirectoryTree(pSub, depth + 1) != 0) {
                result = -1;
                break;
            }
        } else {
            pDirectory->m_Files.AddToTail(new CFileEntry(data.cFileName, pDirectory));
        }
    } while (FindNextFile(handle, &data) == 1);
    FindClose(handle);
    return result;
}

int CPackFile::saveSingleFile(const std::string& path, FileHandle_t out, int& size) {
    IFileSystem* fs = FileSystem();
    size = 0;
    // A file that cannot be read fails the save: storing it empty would lose it without a word.
    FileHandle_t in = fs->Open(path.c_str(), "rb");
    if (!in) {
        Warning("CPackFile: cannot read %s\n", path.c_str());
        return -1;
    }
    int result = 0;
    std::vector<char> chunk(COPY_CHUNK);
    int n;
    while ((n = fs->Read(chunk.data(), COPY_CHUNK, in)) > 0) {
        if (n > INT_MAX - size || fs->Write(chunk.data(), n, out) != n) {
            result = -1;
            break;
        }
        size += n;
    }
    fs->Close(in);
    return result;
}

int CPackFile::saveFileEntry(CDirectory* pDirectory, FileHandle_t out) {
    IFileSystem* fs = FileSystem();
    std::string folder = getCurrentDirectory(pDirectory);
    for (CFileEntry* pFile : pDirectory->m_Files) {
        unsigned int position = fs->Tell(out);
        if (position > unsigned(INT_MAX)) {
            Warning("CPackFile: pack larger than %d bytes\n", INT_MAX);
            return -1;
        }
        pFile->m_nOffset = int(position);
        if (saveSingleFile(folder + pFile->m_szName, out, pFile->m_nSize) != 0) {
            return -1;
        }
    }
    for (CDirectory* pSub : pDirectory->m_SubDirectories) {
        if (saveFileEntry(pSub, out) != 0) {
            return -1;
        }
    }
    return 0;
}

void CPackFile::saveInfoHead(const CDirectory* pDirectory, CUtlBuffer& block) const {
    block.Put(pDirectory->m_szName, NAME_SIZE);
    block.PutInt(pDirectory->m_Files.Count());
    for (const CFileEntry* pFile : pDirectory->m_Files) {
        block.Put(pFile->m_szName, NAME_SIZE);
        block.PutInt(pFile->m_nOffset);
        block.PutInt(pFile->m_nSize);
    }
    block.PutInt(pDirectory->m_SubDirectories.Count());
    for (const CDirectory* pSub : pDirectory->m_SubDirectories) {
        saveInfoHead(pSub, block);
    }
}

int CPackFile::Save(const char* pFileName) {
    IFileSystem* fs = FileSystem();
    if (!m_pRoot || !pFileName || !*pFileName) {
        return -1;
    }
    if (m_rootFolder.empty()) {
        Warning("CPackFile: the pack names no folder to read its files from\n");
        return -1;
    }
    int64_t blockSize = 0;
    CountDirectoryBlock(m_pRoot, blockSize);
    if (blockSize > INT_MAX) {
        Warning("CPackFile: directory block too large for %s\n", pFileName);
        return -1;
    }
    // Written beside the target and renamed over it, so a failed save leaves the old pack whole.
    std::string tempName = std::string(pFileName) + ".tmp";
    FileHandle_t out = fs->Open(tempName.c_str(), "wb");
    if (!out) {
        Warning("CPackFile: cannot create %s\n", tempName.c_str());
        return -1;
    }
    fs->Seek(out, int(blockSize), FILESYSTEM_SEEK_HEAD);
    bool ok = saveFileEntry(m_pRoot, out) == 0;
    if (ok) {
        CUtlBuffer block(0, int(blockSize));
        saveInfoHead(m_pRoot, block);
        fs->Seek(out, 0, FILESYSTEM_SEEK_HEAD);
        ok = block.IsValid() && fs->Write(block.Base(), block.TellPut(), out) == block.TellPut();
    }
    fs->Flush(out);
    ok = ok && fs->IsOk(out);
    fs->Close(out);
    if (!ok || !fs->RenameFile(tempName.c_str(), pFileName)) {
        Warning("CPackFile: could not write %s\n", pFileName);
        fs->RemoveFile(tempName.c_str());
        return -1;
    }
    return 0;
}

int CPackFile::Load(const char* pFileName) {
    IFileSystem* fs = FileSystem();
    if (m_pRoot) {
        Destory(m_pRoot);
    }
    if (!pFileName) {
        return -1;
    }
    FileHandle_t handle = fs->Open(pFileName, "rb");
    if (!handle) {
        return -1;
    }
    int result = Load(handle);
    fs->Close(handle);
    return result;
}

int CPackFile::Load(FileHandle_t handle) {
    IFileSystem* fs = FileSystem();
    if (m_pRoot) {
        Destory(m_pRoot);
    }
    if (!handle) {
        return -1;
    }
    fs->Seek(handle, 0, FILESYSTEM_SEEK_HEAD);
    int64_t fileSize = fs->Size(handle);
    int64_t remaining = fileSize;
    m_pRoot = new CDirectory("", nullptr);
    if (!loadInfoHead(m_pRoot, handle, remaining, fileSize, 0)) {
        Warning("CPackFile: directory block is truncated or corrupt\n");
        Destory(m_pRoot);
        return -1;
    }
    // The root record names the folder the pack was built from; saving reads the files from there again.
    m_rootFolder = AnchorFolder(TrimFolder(m_pRoot->m_szName));
    return 0;
}

bool CPackFile::loadInfoHead(CDirectory* pDirectory, FileHandle_t handle, int64_t& remaining,
                             int64_t fileSize, int depth) {
    IFileSystem* fs = FileSystem();
    if (depth > MAX_DEPTH) {
        return false;
    }
    // Every count is checked against the bytes that are left, so nothing is read or allocated past the file.
    unsigned char head[NAME_SIZE + 4];
    if (remaining < DIRECTORY_RECORD_SIZE || !ReadExactly(fs, handle, head, int(sizeof(head)))) {
        return false;
    }
    remaining -= int(sizeof(head));
    CUtlBuffer headBuf(head, int(sizeof(head)), true);
    char name[NAME_SIZE];
    headBuf.Get(name, NAME_SIZE);
    name[NAME_SIZE - 1] = '\0';
    CopyName(pDirectory->m_szName, name);
    int fileCount = headBuf.GetInt();
    if (fileCount < 0 || int64_t(fileCount) * FILE_RECORD_SIZE > remaining - 4) {
        return false;
    }
    std::vector<unsigned char> records(size_t(fileCount) * FILE_RECORD_SIZE + 4);
    if (!ReadExactly(fs, handle, records.data(), int(records.size()))) {
        return false;
    }
    remaining -= int64_t(records.size());
    CUtlBuffer recordBuf(records.data(), int(records.size()), true);
    for (int i = 0; i < fileCount; ++i) {
        recordBuf.Get(name, NAME_SIZE);
        name[NAME_SIZE - 1] = '\0';
        CFileEntry* pFile = new CFileEntry(name, pDirectory);
        pDirectory->m_Files.AddToTail(pFile);
        pFile->m_nOffset = recordBuf.GetInt();
        pFile->m_nSize = recordBuf.GetInt();
        if (pFile->m_nOffset < 0 || pFile->m_nSize < 0 ||
            int64_t(pFile->m_nOffset) + pFile->m_nSize > fileSize) {
            return false;
        }
    }
    int subCount = recordBuf.GetInt();
    if (subCount < 0 || int64_t(subCount) * DIRECTORY_RECORD_SIZE > remaining) {
        return false;
    }
    for (int i = 0; i < subCount; ++i) {
        CDirectory* pSub = new CDirectory("", pDirectory);
        pDirectory->m_SubDirectories.AddToTail(pSub);
        if (!loadInfoHead(pSub, handle, remaining, fileSize, depth + 1)) {
            return false;
        }
    }
    return true;
}

int CPackFile::getFileInfo(const char* pName, int& offset, int& size) const {
    if (!m_pRoot || !pName) {
        return -1;
    }
    // "a/b/c.txt": directories from the root down, then the file.
    std::vector<std::string> parts;
    std::string part;
    for (const char* p = pName;; ++p) {
        if (*p == '/' || *p == '\\' || *p == '\0') {
            if (!part.empty()) {
                parts.push_back(part);
            }
            part.clear();
            if (!*p) {
                break;
            }
        } else {
            part += *p;
        }
    }
    if (parts.empty()) {
        return -1;
    }
    const CDirectory* pDirectory = m_pRoot;
    for (size_t i = 0; i + 1 < parts.size() && pDirectory; ++i) {
        const CDirectory* pNext = nullptr;
        for (const CDirectory* pSub : pDirectory->m_SubDirectories) {
            if (stricmp(pSub->m_szName, parts[i].c_str()) == 0) {
                pNext = pSub;
                break;
            }
        }
        pDirectory = pNext;
    }
    if (!pDirectory) {
        return -1;
    }
    for (const CFileEntry* pFile : pDirectory->m_Files) {
        if (stricmp(pFile->m_szName, parts.back().c_str()) == 0) {
            offset = pFile->m_nOffset;
            size = pFile->m_nSize;
            return 0;
        }
    }
    return -1;
}

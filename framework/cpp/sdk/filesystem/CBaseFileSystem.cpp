/*
 * Opens files by name through an ordered list of search paths, each a disk folder or an archive,
 * and tracks what is open. Open strips an optional "//ID/" prefix, tries the paths in turn for
 * reads and picks a folder path for writes. Handles on archive entries share the archive's FILE
 * but keep their own position. File work goes through the FS_ primitives of a subclass, with the
 * Trace_ wrappers maintaining m_OpenedFiles. Init adds the program's folder; Shutdown drops the
 * paths and then reports files still open.
 */
#include "filesystem/CBaseFileSystem.h"

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "base/Spew.h"
#include "commandline/ICommandLine.h"
#include "strings/strtools.h"

namespace {

constexpr int MAX_PATH_ID_LENGTH = 259;
constexpr int WARNING_BUFFER_SIZE = 4096;
constexpr int PRECACHE_CHUNK = 16 * 1024;

// The map format: magic, version, 64 lumps of {offset, length, version, four-character code}, revision.
constexpr uint32_t MAP_HEADER_MAGIC = ('P' << 24) | ('A' << 16) | ('M' << 8) | 'T';  // "TMAP" in the file
constexpr int MAP_VERSION = 18;
constexpr int MAP_LUMP_COUNT = 64;
constexpr int MAP_PAKFILE_LUMP = 40;
// 1036 bytes: magic and version (8), 64 lumps of 16 bytes (1024) and the revision (4).
constexpr int MAP_HEADER_SIZE = 4 + 4 + MAP_LUMP_COUNT * 16 + 4;

constexpr uint32_t ZIP_END_OF_CENTRAL_DIR = 0x06054B50;
constexpr uint32_t ZIP_CENTRAL_DIR_HEADER = 0x02014B50;
constexpr uint32_t ZIP_LOCAL_FILE_HEADER = 0x04034B50;
// The three record sizes here cover the fixed parts only; names, extra fields and comments follow
// them.
constexpr int ZIP_END_RECORD_SIZE = 22;
constexpr int ZIP_MAX_COMMENT = 65535;
constexpr int ZIP_CENTRAL_RECORD_SIZE = 46;
constexpr int ZIP_LOCAL_RECORD_SIZE = 30;

std::string Normalized(const char* pName) {
    // Null becomes an empty name. With backslashes turned into slashes, later tests need look for
    // '/' only.
    std::string name = pName ? pName : "";
    for (char& c : name) {
        if (c == '\\') {
            c = '/';
        }
    }
    return name;
}

// Taken as it stands: an absolute name, or one with a drive.
bool IsAbsoluteName(const std::string& name) {
    return !name.empty() && (name[0] == '/' || name.find(':') != std::string::npos);
}

bool IsWriteMode(const char* pOptions) {
    // "rb" is a read, while "r+b", "wb" and "ab" are writes: the first of these has a '+', the
    // others lack the 'r'.
    return !std::strchr(pOptions, 'r') || std::strchr(pOptions, '+');
}

uint16_t Le16(const unsigned char* p) {
    return uint16_t(p[0] | p[1] << 8);
}
uint32_t Le32(const unsigned char* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

std::string LowerAscii(std::string text) {
    if (!text.empty()) {
        Q_strlower(&text[0]);
    }
    return text;
}

bool CopyOut(const std::string& text, char* pDest, int destSize) {
    // Copies everything or nothing: a text of 5 bytes needs destSize 6 because of its terminator,
    // and with less pDest stays untouched.
    if (!pDest || destSize <= 0 || text.size() >= size_t(destSize)) {
        return false;
    }
    std::memcpy(pDest, text.c_str(), text.size() + 1);
    return true;
}

}  // namespace

// Archive files and search paths.

CBaseFileSystem::CArchiveFile::~CArchiveFile() {
    // Null once the file system has been destroyed, which an archive can outlive through an open
    // handle; the file is then closed without tracing.
    if (m_pFileSystem) {
        m_pFileSystem->Trace_FClose(m_pFile);
    } else {
        std::fclose(m_pFile);
    }
}

CBaseFileSystem::CSearchPath::CSearchPath()
    : m_bIsArchive(false),
      m_bIsMapArchive(false),
      m_lPackFileTime(0),
      m_nNumPackFiles(0),
      m_PackFiles(0, 32, &CBaseFileSystem::PackFileEntryLess) {}

CBaseFileSystem::CBaseFileSystem()
    : m_pfnWarning(nullptr),
      m_fwLevelWarning(FILESYSTEM_WARNING_REPORTUNCLOSED),
      m_pLogFile(nullptr),
      m_bDebug(false),
      m_szGameDir() {
    CUtlSymbol::DisableStaticSymbolTable();
}

CBaseFileSystem::~CBaseFileSystem() {
    // The primitives are gone with the subclass: archives close their files directly from here on, also
    // those that handles still open keep alive.
    for (const std::weak_ptr<CArchiveFile>& weak : m_OpenArchives) {
        if (std::shared_ptr<CArchiveFile> archive = weak.lock()) {
            archive->m_pFileSystem = nullptr;
        }
    }
    // Has to follow the loop above: the purge destroys archives, and their destructors would
    // otherwise reach a primitive of the subclass through Trace_FClose.
    m_SearchPaths.Purge();
    if (m_pLogFile) {
        std::fclose(m_pLogFile);
    }
}

// Warnings and tracing.

void CBaseFileSystem::Warning(FileWarningLevel_t level, const char* fmt, ...) {
    // A message above the current level is dropped before any formatting is done.
    if (level > m_fwLevelWarning) {
        return;
    }
    // Longer text is cut to 4,095 bytes. The result goes on as the argument of "%s", so a percent
    // sign in a file name is not read as a format.
    char buf[WARNING_BUFFER_SIZE];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buf, sizeof(buf), fmt, args);
    va_end(args);
    ::Warning("%s", buf);
}

int CBaseFileSystem::FindOpenedFile(FILE* fp) const {
    for (int i = 0; i < m_OpenedFiles.Count(); ++i) {
        if (m_OpenedFiles[i].m_pFile == fp) {
            return i;
        }
    }
    return -1;
}

FILE* CBaseFileSystem::Trace_FOpen(const char* filename, const char* options) {
    FILE* fp = FS_fopen(filename, options);
    if (fp) {
        // Only Trace_FClose takes the entry out again, and whatever is left in the list is what
        // PrintOpenedFiles reports.
        m_OpenedFiles.AddToTail(COpenedFile{fp, filename});
        Warning(FILESYSTEM_WARNING_REPORTALLACCESSES, "---FS:  open %s %p %i\n", filename,
                static_cast<void*>(fp), m_OpenedFiles.Count());
    }
    return fp;
}

void CBaseFileSystem::Trace_FClose(FILE* fp) {
    if (!fp) {
        return;
    }
    int i = FindOpenedFile(fp);
    if (i >= 0) {
        // The name is copied, because Remove destroys the entry and the message, which shows the
        // new count, comes after it.
        std::string name = m_OpenedFiles[i].m_Name;
        m_OpenedFiles.Remove(i);
        Warning(FILESYSTEM_WARNING_REPORTALLACCESSES, "---FS:  close %s %p %i\n", name.c_str(),
                static_cast<void*>(fp), m_OpenedFiles.Count());
    } else {
        Warning(FILESYSTEM_WARNING_REPORTALLACCESSES, "Tried to close unknown file pointer %p\n",
                static_cast<void*>(fp));
    }
    FS_fclose(fp);
}

void CBaseFileSystem::TraceAccess(FileWarningLevel_t level, const char* verb, size_t asked, size_t done,
                                  FILE* fp) {
    // A known file is logged with the bytes moved (done), an unknown pointer with the bytes
    // requested (asked).
    int i = FindOpenedFile(fp);
    if (i >= 0) {
        Warning(level, "---FS:  %s %s %i %p\n", verb, m_OpenedFiles[i].m_Name.c_str(), int(done),
                static_cast<void*>(fp));
    } else {
        Warning(level, "Tried to %s %i bytes from unknown file pointer %p\n", verb, int(asked),
                static_cast<void*>(fp));
    }
}

size_t CBaseFileSystem::Trace_FRead(void* dest, size_t size, FILE* fp) {
    size_t n = FS_fread(dest, size, fp);
    TraceAccess(FILESYSTEM_WARNING_REPORTALLACCESSES_READ, "read", size, n, fp);
    return n;
}

size_t CBaseFileSystem::Trace_FWrite(const void* src, size_t size, FILE* fp) {
    size_t n = FS_fwrite(src, size, fp);
    TraceAccess(FILESYSTEM_WARNING_REPORTALLACCESSES_READWRITE, "write", size, n, fp);
    return n;
}

void CBaseFileSystem::PrintOpenedFiles() {
    for (const COpenedFile& file : m_OpenedFiles) {
        Warning(FILESYSTEM_WARNING_REPORTUNCLOSED, "File %s was never closed\n", file.m_Name.c_str());
    }
}

void CBaseFileSystem::SetWarningFunc(FileSystemWarningFunc_t pfnWarning) {
    m_pfnWarning = pfnWarning;
}

void CBaseFileSystem::SetWarningLevel(FileWarningLevel_t level) {
    m_fwLevelWarning = level;
}

FileSystemStatistics CBaseFileSystem::GetFilesystemStatistics() {
    return m_Stats;
}

// Names and path IDs.

const char* CBaseFileSystem::StripPathID(const char* pFileName, const char*& pathID, std::string& idBuffer) {
    // Turns "//GAME/maps/a.txt" into "maps/a.txt" with the path ID GAME. Only forward slashes make
    // a prefix, as callers strip before they normalise. A name such as "//x", without a further
    // slash, comes back unchanged.
    if (pFileName[0] != '/' || pFileName[1] != '/') {
        return pFileName;
    }
    const char* pEnd = std::strchr(pFileName + 2, '/');
    if (!pEnd) {
        return pFileName;
    }
    size_t len = size_t(pEnd - (pFileName + 2));
    std::string id(pFileName + 2, len < size_t(MAX_PATH_ID_LENGTH) ? len : size_t(MAX_PATH_ID_LENGTH));
    if (pathID) {
        // The ID passed by the caller wins, yet the prefix is still cut off the name.
        Warning(FILESYSTEM_WARNING, "FS:  Specified two path IDs (%s, %s).\n", id.c_str(), pathID);
    } else {
        idBuffer = id;
        // pathID now points into idBuffer, so the caller has to keep that string alive and
        // unchanged for as long as it uses pathID.
        pathID = idBuffer.c_str();
    }
    return pEnd + 1;
}

bool CBaseFileSystem::PathIDMatches(const CSearchPath& path, const char* pathID) const {
    if (!pathID || std::strcmp(pathID, "*") == 0) {
        return true;
    }
    // The validity test keeps a path that has no ID from being matched by an ID that the table
    // does not know.
    return path.m_PathID.IsValid() && path.m_PathID == g_PathIDTable.Find(pathID);
}

// An ID that names no folder path brings a warning and then the same choice as no ID: the first
// folder path, or the current folder when there is none. Archives are passed over, since they are
// read-only.
std::string CBaseFileSystem::GetWritePath(const char* pathID) {
    if (pathID && *pathID && std::strcmp(pathID, "*") != 0) {
        for (const CSearchPath& path : m_SearchPaths) {
            if (IsFolderPath(path) && PathIDMatches(path, pathID)) {
                return path.GetPathString();
            }
        }
        Warning(FILESYSTEM_WARNING, "Requested non-existent write path %s!\n", pathID);
    }
    for (const CSearchPath& path : m_SearchPaths) {
        if (IsFolderPath(path)) {
            return path.GetPathString();
        }
    }
    return ".\\";
}

std::string CBaseFileSystem::FullWritePath(const char* pName, const char* pathID) {
    std::string name = Normalized(pName);
    if (IsAbsoluteName(name)) {
        return name;
    }
    // Plain joining works because AddSearchPath ends each folder with a slash. Normalising the
    // result also turns the fallback ".\" into "./".
    return Normalized((GetWritePath(pathID) + name).c_str());
}

bool CBaseFileSystem::CheckHandle(FileHandle_t file, const char* nullHandleMsg, const char* nullFileMsg) {
    if (!file) {
        Warning(FILESYSTEM_WARNING, "%s", nullHandleMsg);
        return false;
    }
    if (!ToHandle(file)->m_pFile) {
        Warning(FILESYSTEM_WARNING, "%s", nullFileMsg);
        return false;
    }
    return true;
}

// Opening.

FileHandle_t CBaseFileSystem::Open(const char* pFileName, const char* pOptions, const char* pathID) {
    if (!pFileName || !pOptions) {
        return nullptr;
    }
    std::string idBuffer;
    const char* pName = StripPathID(pFileName, pathID, idBuffer);
    if (IsWriteMode(pOptions)) {
        return OpenForWrite(pName, pOptions, pathID);
    }
    return OpenForRead(pName, pOptions, pathID);
}

FileHandle_t CBaseFileSystem::OpenForRead(const char* pFileName, const char* pOptions, const char* pathID) {
    std::string name = Normalized(pFileName);
    if (IsAbsoluteName(name)) {
        return FindFile(nullptr, name.c_str(), pOptions);
    }
    // The first path that has the file wins, so the order of m_SearchPaths decides which of
    // several files with one name is opened.
    for (const CSearchPath& path : m_SearchPaths) {
        if (!PathIDMatches(path, pathID)) {
            continue;
        }
        if (FileHandle_t file = FindFile(&path, name.c_str(), pOptions)) {
            return file;
        }
    }
    return nullptr;
}

FileHandle_t CBaseFileSystem::OpenForWrite(const char* pFileName, const char* pOptions, const char* pathID) {
    std::string full = FullWritePath(pFileName, pathID);
    // No folder is made on the way; CreateDirHierarchy is there for that.
    FILE* fp = Trace_FOpen(full.c_str(), pOptions);
    if (!fp) {
        return nullptr;
    }
    return DiskHandle(fp, full, false);
}

CBaseFileSystem::CFileHandle* CBaseFileSystem::DiskHandle(FILE* fp, const std::string& fullPath,
                                                          bool mustExist) {
    CFileHandle* fh = new CFileHandle;
    fh->m_pFile = fp;
    struct stat st;
    // Runs after the open, so a file that a write mode has just created or emptied is measured as
    // it now is. If it fails, length and time keep the values of a new handle, and only the read
    // path reports it.
    if (FS_stat(fullPath.c_str(), &st) == 0) {
        fh->m_nLength = int(st.st_size);
        fh->m_nFileTime = long(st.st_mtime);
    } else if (mustExist) {
        Warning(FILESYSTEM_WARNING, "_stat on file %s which appeared to exist failed!!!\n", fullPath.c_str());
    }
    return fh;
}

bool CBaseFileSystem::FindInArchive(const CSearchPath& path, const char* pFileName, int64_t& start,
                                    int& length) const {
    if (path.m_pPackFile) {
        int offset, size;
        // getFileInfo answers 0 when it has the entry; its offset is then used as a position in
        // the archive file.
        if (path.m_pPackFile->getFileInfo(pFileName, offset, size) != 0) {
            return false;
        }
        start = offset;
        length = size;
        return true;
    }
    // PreparePackFile stores names in lower case, so this lookup ignores case. A name that is not
    // in the symbol table cannot be in this tree, which saves the search. The zeros in the probe
    // entry rely on the tree being ordered by symbol alone.
    CUtlSymbol symbol = g_PathIDTable.Find(LowerAscii(pFileName).c_str());
    if (!symbol.IsValid()) {
        return false;
    }
    int i = path.m_PackFiles.Find(CPackFileEntry{symbol, 0, 0});
    if (i == path.m_PackFiles.InvalidIndex()) {
        return false;
    }
    start = path.m_PackFiles[i].m_nPosition;
    length = path.m_PackFiles[i].m_nLength;
    return true;
}

FileHandle_t CBaseFileSystem::FindFile(const CSearchPath* pPath, const char* pFileName,
                                       const char* pOptions) {
    if (pPath && pPath->m_bIsArchive) {
        int64_t start;
        int length;
        if (!FindInArchive(*pPath, pFileName, start, length)) {
            return nullptr;
        }
        CFileHandle* fh = new CFileHandle;
        // The FILE is shared, not opened again. m_pArchive holds a reference, so the archive stays
        // open for this handle even when its search path is removed. pOptions has no effect on an
        // archive entry.
        fh->m_pFile = pPath->m_hPackFile->m_pFile;
        fh->m_pArchive = pPath->m_hPackFile;
        fh->m_bPack = true;
        fh->m_nStartOffset = start;
        fh->m_nLength = length;
        fh->m_nFileTime = pPath->m_lPackFileTime;
        return fh;
    }
    // A null pPath stands for an absolute name, which is used as it is.
    std::string full =
        pPath ? Normalized((std::string(pPath->GetPathString()) + pFileName).c_str()) : pFileName;
    FILE* fp = Trace_FOpen(full.c_str(), pOptions);
    if (!fp) {
        return nullptr;
    }
    if (m_bDebug) {
        std::fprintf(stderr, "fs_debug: %s\n", full.c_str());
    }
    if (m_pLogFile) {
        // Only the copy line: a generated folder-creation command would run whatever the names hold.
        std::fprintf(m_pLogFile, "copy \"\\srcdir\\%s\" \"\\targetdir\\%s\"\n", pFileName, pFileName);
    }
    return DiskHandle(fp, full, true);
}

// Handle operations.

void CBaseFileSystem::Close(FileHandle_t file) {
    if (!CheckHandle(file, "FS:  Tried to Close NULL file handle!\n",
                     "FS:  Tried to Close NULL file pointer inside valid file handle!\n")) {
        // Frees a handle that has no file; for a null handle the delete does nothing.
        delete ToHandle(file);
        return;
    }
    CFileHandle* fh = ToHandle(file);
    // The FILE of an archive belongs to its CArchiveFile. Deleting the handle drops one reference,
    // and the last reference to go closes the file.
    if (!fh->m_bPack) {
        Trace_FClose(fh->m_pFile);
    }
    delete fh;
}

int CBaseFileSystem::Read(void* pOutput, int size, FileHandle_t file) {
    if (!CheckHandle(file, "FS:  Tried to Read NULL file handle!\n",
                     "FS:  Tried to Read NULL file pointer inside valid file handle!\n")) {
        return 0;
    }
    if (!pOutput || size <= 0) {
        return 0;
    }
    CFileHandle* fh = ToHandle(file);
    size_t n;
    if (fh->m_bPack) {
        // Bounded by the entry, from this handle's own position: handles into one archive never interfere.
        int64_t left = fh->m_nLength - fh->m_nPosition;
        if (left <= 0) {
            return 0;
        }
        // In an entry of 100 bytes, a request for 20 at position 90 is cut to 10, so data behind
        // the entry is never handed out.
        size_t want = size_t(size < left ? size : left);
        // Needed before every read, because other handles on the same archive move the position of
        // the shared FILE.
        FS_fseek(fh->m_pFile, fh->m_nStartOffset + fh->m_nPosition, FILESYSTEM_SEEK_HEAD);
        n = Trace_FRead(pOutput, want, fh->m_pFile);
        fh->m_nPosition += int64_t(n);
    } else {
        n = Trace_FRead(pOutput, size_t(size), fh->m_pFile);
    }
    m_Stats.nReads++;
    m_Stats.nBytesRead += int(n);
    return int(n);
}

int CBaseFileSystem::Write(const void* pInput, int size, FileHandle_t file) {
    if (!CheckHandle(file, "FS:  Tried to Write NULL file handle!\n",
                     "FS:  Tried to Write NULL file pointer inside valid file handle!\n")) {
        return 0;
    }
    CFileHandle* fh = ToHandle(file);
    if (fh->m_bPack || !pInput || size <= 0) {
        return 0;  // archives are read-only
    }
    size_t n = Trace_FWrite(pInput, size_t(size), fh->m_pFile);
    m_Stats.nWrites++;
    m_Stats.nBytesWritten += int(n);
    return int(n);
}

void CBaseFileSystem::Seek(FileHandle_t file, int pos, FileSystemSeek_t seekType) {
    if (!CheckHandle(file, "Tried to Seek NULL file handle!\n",
                     "FS:  Tried to Seek NULL file pointer inside valid file handle!\n")) {
        return;
    }
    CFileHandle* fh = ToHandle(file);
    if (!fh->m_bPack) {
        FS_fseek(fh->m_pFile, pos, seekType);
        return;
    }
    // An archive position counts from the start of the entry and is held between 0 and its length:
    // with 100 bytes, -10 from the tail gives 90 and -200 gives 0. The file itself is not moved
    // here; Read and ReadLine do that when they need it.
    int64_t target = pos;
    if (seekType == FILESYSTEM_SEEK_CURRENT) {
        target += fh->m_nPosition;
    } else if (seekType == FILESYSTEM_SEEK_TAIL) {
        target += fh->m_nLength;
    }
    fh->m_nPosition = target < 0 ? 0 : (target > fh->m_nLength ? fh->m_nLength : target);
}

unsigned int CBaseFileSystem::Tell(FileHandle_t file) {
    if (!CheckHandle(file, "FS:  Tried to Tell NULL file handle!\n",
                     "FS:  Tried to Tell NULL file pointer inside valid file handle!\n")) {
        return 0;
    }
    CFileHandle* fh = ToHandle(file);
    return unsigned(fh->m_bPack ? fh->m_nPosition : FS_ftell(fh->m_pFile));
}

unsigned int CBaseFileSystem::Size(FileHandle_t file) {
    if (!CheckHandle(file, "FS:  Tried to Size NULL file handle!\n",
                     "FS:  Tried to Size NULL file pointer inside valid file handle!\n")) {
        return 0;
    }
    // The length noted when the handle was made, from stat or from the archive entry.
    return unsigned(ToHandle(file)->m_nLength);
}

bool CBaseFileSystem::EndOfFile(FileHandle_t file) {
    if (!CheckHandle(file, "FS:  Tried to EndOfFile NULL file handle!\n",
                     "FS:  Tried to EndOfFile NULL file pointer inside valid file handle!\n")) {
        // A bad handle counts as ended, so that a loop which reads until the end stops.
        return true;
    }
    CFileHandle* fh = ToHandle(file);
    // An archive handle is at its end as soon as its position reaches the length. A disk file
    // follows feof, which turns true only after a read has run into the end.
    return fh->m_bPack ? fh->m_nPosition >= fh->m_nLength : FS_feof(fh->m_pFile) != 0;
}

bool CBaseFileSystem::IsOk(FileHandle_t file) {
    if (!CheckHandle(file, "FS:  Tried to IsOk NULL file handle!\n",
                     "FS:  Tried to IsOk NULL file pointer inside valid file handle!\n")) {
        return false;
    }
    // For an archive entry this is the state of the shared FILE, so a failed read through another
    // handle shows here too.
    return FS_ferror(ToHandle(file)->m_pFile) == 0;
}

void CBaseFileSystem::Flush(FileHandle_t file) {
    if (!CheckHandle(file, "FS:  Tried to Flush NULL file handle!\n",
                     "FS:  Tried to Flush NULL file pointer inside valid file handle!\n")) {
        return;
    }
    if (!ToHandle(file)->m_bPack) {
        FS_fflush(ToHandle(file)->m_pFile);
    }
}

char* CBaseFileSystem::ReadLine(char* pOutput, int maxChars, FileHandle_t file) {
    if (!CheckHandle(file, "FS:  Tried to ReadLine NULL file handle!\n",
                     "FS:  Tried to ReadLine NULL file pointer inside valid file handle!\n")) {
        // A bad handle reads an empty line; the end of a file is still null.
        if (!pOutput || maxChars <= 0) {
            return nullptr;
        }
        pOutput[0] = '\0';
        return pOutput;
    }
    if (!pOutput || maxChars <= 0) {
        return nullptr;
    }
    CFileHandle* fh = ToHandle(file);
    m_Stats.nReads++;
    if (!fh->m_bPack) {
        char* pLine = FS_fgets(pOutput, maxChars, fh->m_pFile);
        if (pLine) {
            m_Stats.nBytesRead += int(std::strlen(pLine));
        }
        return pLine;
    }
    // Within the entry only, one byte at a time from this handle's position.
    int n = 0;
    // Behaves like fgets: at most maxChars - 1 bytes, the newline kept, then the terminator. With
    // maxChars 4, the text "abcdef" comes back as "abc" and then "def"; when no byte is left the
    // result is null.
    while (n < maxChars - 1 && fh->m_nPosition < fh->m_nLength) {
        char c;
        FS_fseek(fh->m_pFile, fh->m_nStartOffset + fh->m_nPosition, FILESYSTEM_SEEK_HEAD);
        if (FS_fread(&c, 1, fh->m_pFile) != 1) {
            break;
        }
        fh->m_nPosition++;
        pOutput[n++] = c;
        if (c == '\n') {
            break;
        }
    }
    pOutput[n] = '\0';
    m_Stats.nBytesRead += n;
    return n > 0 ? pOutput : nullptr;
}

int CBaseFileSystem::FPrintf(FileHandle_t file, const char* pFormat, ...) {
    if (!CheckHandle(file, "FS:  Tried to FPrintf NULL file handle!\n",
                     "FS:  Tried to FPrintf NULL file pointer inside valid file handle!\n")) {
        return 0;
    }
    // Archive entries are read-only, as in Write, so nothing is printed.
    if (ToHandle(file)->m_bPack) {
        return 0;
    }
    va_list args;
    va_start(args, pFormat);
    int n = FS_vfprintf(ToHandle(file)->m_pFile, pFormat, args);
    va_end(args);
    return n;
}

// Queries by name.

bool CBaseFileSystem::FindOnDisk(const char* pFileName, const char* pathID, std::string& fullPath,
                                 struct stat& st) {
    std::string name = Normalized(pFileName);
    if (IsAbsoluteName(name)) {
        fullPath = name;
        return FS_stat(name.c_str(), &st) == 0;
    }
    for (const CSearchPath& path : m_SearchPaths) {
        // Archives are skipped, since an entry inside one has no path of its own on the disk.
        if (!IsFolderPath(path) || !PathIDMatches(path, pathID)) {
            continue;
        }
        // fullPath counts only when the result is true; after a failure it may hold the last path
        // tried.
        fullPath = std::string(path.GetPathString()) + name;
        if (FS_stat(fullPath.c_str(), &st) == 0) {
            return true;
        }
    }
    return false;
}

unsigned int CBaseFileSystem::Size(const char* pFileName, const char* pPathID) {
    if (!pFileName || !*pFileName) {
        Warning(FILESYSTEM_WARNING, "FS:  Tried to Size NULL filename!\n");
        return 0;
    }
    std::string idBuffer;
    std::string name = Normalized(StripPathID(pFileName, pPathID, idBuffer));
    struct stat st;
    if (IsAbsoluteName(name)) {
        return FS_stat(name.c_str(), &st) == 0 ? unsigned(st.st_size) : 0;
    }
    for (const CSearchPath& path : m_SearchPaths) {
        if (!PathIDMatches(path, pPathID)) {
            continue;
        }
        if (path.m_bIsArchive) {
            int64_t start;
            int length;
            // An empty match does not end the search: a file of 0 bytes in one path gives way to a
            // later path where it has content. A result of 0 therefore means missing or empty.
            if (FindInArchive(path, name.c_str(), start, length) && length > 0) {
                return unsigned(length);
            }
        } else {
            std::string full = std::string(path.GetPathString()) + name;
            if (FS_stat(full.c_str(), &st) == 0 && st.st_size > 0) {
                return unsigned(st.st_size);
            }
        }
    }
    return 0;
}

bool CBaseFileSystem::FileExists(const char* pFileName, const char* pPathID) {
    // Opens the file instead of asking for its status, so that entries in archives are found as
    // well.
    FileHandle_t file = pFileName ? Open(pFileName, "rb", pPathID) : nullptr;
    if (!file) {
        return false;
    }
    Close(file);
    return true;
}

long CBaseFileSystem::GetFileTime(const char* pFileName, const char* pPathID) {
    FileHandle_t file = pFileName ? Open(pFileName, "rb", pPathID) : nullptr;
    if (!file) {
        return 0;
    }
    long time = ToHandle(file)->m_nFileTime;
    Close(file);
    // 0 is the answer for a missing file, so a file whose noted time is 0 reports 1.
    return time == 0 ? 1 : time;
}

bool CBaseFileSystem::StatByName(const char* pFileName, const char* pathID, struct stat& st) {
    if (!pFileName) {
        return false;
    }
    std::string idBuffer, full;
    const char* pName = StripPathID(pFileName, pathID, idBuffer);
    return FindOnDisk(pName, pathID, full, st);
}

bool CBaseFileSystem::IsFileWritable(const char* pFileName, const char* pPathID) {
    struct stat st;
    // Looks at the owner's write bit of the first match on disk; archive entries are not
    // considered.
    return StatByName(pFileName, pPathID, st) && (st.st_mode & S_IWUSR) != 0;
}

bool CBaseFileSystem::IsDirectory(const char* pFileName, const char* pathID) {
    struct stat st;
    return StatByName(pFileName, pathID, st) && S_ISDIR(st.st_mode);
}

const char* CBaseFileSystem::GetLocalPath(const char* pFileName, char* pLocalPath, int localPathBufferSize) {
    std::string full;
    struct stat st;
    // Null covers three cases: no such file, a file present only in an archive, and a buffer too
    // small for the whole path.
    if (!pFileName || !FindOnDisk(pFileName, nullptr, full, st) ||
        !CopyOut(full, pLocalPath, localPathBufferSize)) {
        return nullptr;
    }
    return pLocalPath;
}

int CBaseFileSystem::GetLocalPathLen(const char* pFileName) {
    std::string full;
    struct stat st;
    // The terminator is not counted: a result of 20 calls for a buffer of 21 bytes in
    // GetLocalPath.
    return pFileName && FindOnDisk(pFileName, nullptr, full, st) ? int(full.size()) : 0;
}

bool CBaseFileSystem::FullPathToRelativePath(const char* pFullpath, char* pRelative, int maxLen) {
    if (!pFullpath) {
        return false;
    }
    std::string full = Normalized(pFullpath);
    for (const CSearchPath& path : m_SearchPaths) {
        if (path.m_bIsMapArchive) {
            continue;
        }
        const char* pPath = path.GetPathString();
        size_t len = std::strlen(pPath);
        // The folder's closing slash is part of the prefix: "/data/game/" turns
        // "/data/game/maps/a.txt" into "maps/a.txt" and does not match "/data/game2/a.txt". Case
        // is ignored, and the first matching path decides, even when the buffer then proves too
        // small.
        if (len > 0 && Q_strnicmp(full.c_str(), pPath, int(len)) == 0) {
            return CopyOut(full.substr(len), pRelative, maxLen);
        }
    }
    // Without a match the name is still copied as it was given, if it fits, and false tells the
    // caller that it is not relative to any path.
    CopyOut(pFullpath, pRelative, maxLen);
    return false;
}

void CBaseFileSystem::Precache(const char* pFileName, const char* pPathID) {
    FileHandle_t file = pFileName ? Open(pFileName, "rb", pPathID) : nullptr;
    if (!file) {
        return;
    }
    std::vector<char> chunk(PRECACHE_CHUNK);
    // The bytes are thrown away; the use lies in the system's file cache, which is likely to hold
    // them afterwards. These reads count in m_Stats like any others.
    while (Read(chunk.data(), PRECACHE_CHUNK, file) > 0) {
    }
    Close(file);
}

// Search paths.

std::shared_ptr<CBaseFileSystem::CArchiveFile> CBaseFileSystem::OpenArchive(FILE* fp) {
    std::shared_ptr<CArchiveFile> archive = std::make_shared<CArchiveFile>(this, fp);
    // Forget archives that are gone before remembering a new one.
    for (int i = m_OpenArchives.Count() - 1; i >= 0; --i) {
        if (m_OpenArchives[i].expired()) {
            m_OpenArchives.Remove(i);
        }
    }
    // Kept as a weak reference: the destructor can find the archives still alive, while the list
    // itself keeps none of them open.
    m_OpenArchives.AddToTail(archive);
    return archive;
}

int CBaseFileSystem::InsertSearchPath(CSearchPath&& path, SearchPathAdd_t addType) {
    // The index returned lets AddSearchPath place a folder's zip files right behind the folder.
    if (addType == PATH_ADD_TO_HEAD) {
        return m_SearchPaths.InsertBefore(0, std::move(path));
    }
    return m_SearchPaths.AddToTail(std::move(path));
}

void CBaseFileSystem::AddSearchPath(const char* pPath, const char* pathID, SearchPathAdd_t addType) {
    if (!pPath) {
        return;
    }
    // Any name that contains ".bsp" is taken as a map, and pathID plays no part for it.
    if (std::strstr(pPath, ".bsp")) {
        AddMapPackFile(pPath, addType);
        return;
    }
    std::string folder = Normalized(pPath);
    if (folder.empty()) {
        folder = ".";
    }
    if (folder.back() != '/') {
        folder += '/';
    }
    CUtlSymbol pathSymbol = g_PathIDTable.AddString(folder.c_str());
    CUtlSymbol idSymbol = g_PathIDTable.AddString(pathID);
    // A folder already listed with the same ID keeps its place, whatever addType asks for, and its
    // zip files are not added a second time.
    for (const CSearchPath& path : m_SearchPaths) {
        if (path.m_Path == pathSymbol && path.m_PathID == idSymbol) {
            return;
        }
    }
    CSearchPath sp;
    sp.m_Path = pathSymbol;
    sp.m_PathID = idSymbol;
    int index = InsertSearchPath(std::move(sp), addType);
    AddPackFiles(folder, index + 1);
}

void CBaseFileSystem::AddPackFiles(const std::string& folder, int index) {
    std::vector<std::string> zips;
    struct stat st;
    for (int i = 0;; ++i) {
        std::string name = folder + "zip" + std::to_string(i) + ".zip";
        // The numbers have to run from 0 without a gap: with zip0, zip1 and zip3 present, the
        // search ends at zip2 and zip3 is not used.
        if (FS_stat(name.c_str(), &st) != 0) {
            break;
        }
        zips.push_back(name);
    }
    // Goes from the highest number down, each archive behind the one before. With index 1 and two
    // archives, zip1 lands at 1 and zip0 at 2, so a higher number hides equal names in a lower
    // one, while the folder in front of them hides both.
    for (auto it = zips.rbegin(); it != zips.rend(); ++it) {
        FILE* fp = Trace_FOpen(it->c_str(), "rb");
        if (!fp) {
            continue;
        }
        CSearchPath sp;
        sp.m_Path = g_PathIDTable.AddString(it->c_str());
        sp.m_bIsArchive = true;
        sp.m_hPackFile = OpenArchive(fp);
        bool known = FS_stat(it->c_str(), &st) == 0;
        sp.m_lPackFileTime = known ? long(st.st_mtime) : 0;
        int64_t size = known ? int64_t(st.st_size) : 0;
        if (!PreparePackFile(sp, 0, size)) {
            Warning(FILESYSTEM_WARNING, "FS:  %s is not a readable zip archive\n", it->c_str());
            continue;  // the archive closes with its search path
        }
        m_SearchPaths.InsertBefore(index++, std::move(sp));
    }
}

void CBaseFileSystem::AddMapPackFile(const char* pPath, SearchPathAdd_t addType) {
    // Keeps the list to one map archive. The old one goes before the new file is even opened, so a
    // map that fails to load leaves none behind. Running backwards keeps the indices still to be
    // visited valid.
    for (int i = m_SearchPaths.Count() - 1; i >= 0; --i) {
        if (m_SearchPaths[i].m_bIsMapArchive) {
            m_SearchPaths.Remove(i);
        }
    }
    std::string full = Normalized(pPath);
    if (!IsAbsoluteName(full)) {
        struct stat st;
        if (!FindOnDisk(pPath, nullptr, full, st)) {
            Warning(FILESYSTEM_WARNING, "Couldn't open .bsp %s for embedded pack file check\n", pPath);
            return;
        }
    }
    FILE* fp = Trace_FOpen(full.c_str(), "rb");
    if (!fp) {
        Warning(FILESYSTEM_WARNING, "Couldn't open .bsp %s for embedded pack file check\n", pPath);
        return;
    }
    CSearchPath sp;
    // From here on sp holds the file through m_hPackFile, so each early return below closes it.
    sp.m_hPackFile = OpenArchive(fp);
    unsigned char header[MAP_HEADER_SIZE];
    struct stat st;
    if (FS_stat(full.c_str(), &st) != 0 || FS_fread(header, sizeof(header), fp) != sizeof(header)) {
        return;
    }
    // Lump 40 starts at byte 648 (8 + 40 * 16), with its offset first and its length 4 bytes
    // later. Read as signed, values above INT32_MAX turn negative and are refused by the tests
    // below.
    const unsigned char* lump = header + 8 + MAP_PAKFILE_LUMP * 16;
    int64_t lumpOffset = int32_t(Le32(lump));
    int64_t lumpLength = int32_t(Le32(lump + 4));
    // Ends without a warning: a file of another format or version, or one whose pack is 16 bytes
    // or shorter, simply adds no archive.
    if (Le32(header) != MAP_HEADER_MAGIC || Le32(header + 4) != uint32_t(MAP_VERSION) || lumpLength <= 16) {
        return;
    }
    if (lumpOffset < 0 || lumpOffset + lumpLength > int64_t(st.st_size)) {
        Warning(FILESYSTEM_WARNING, "FS:  embedded pack of %s lies outside the file\n", full.c_str());
        return;
    }
    sp.m_Path = g_PathIDTable.AddString(full.c_str());
    sp.m_bIsArchive = true;
    sp.m_bIsMapArchive = true;
    sp.m_lPackFileTime = long(st.st_mtime);
    if (!PreparePackFile(sp, lumpOffset, lumpLength)) {
        Warning(FILESYSTEM_WARNING, "FS:  embedded pack of %s is not a readable zip archive\n", full.c_str());
        return;
    }
    InsertSearchPath(std::move(sp), addType);
}

bool CBaseFileSystem::PreparePackFile(CSearchPath& path, int64_t base, int64_t size) {
    FILE* fp = path.m_hPackFile->m_pFile;
    // Offsets count from base, and a read that would leave the size bytes behind it fails. For a
    // map this keeps every read inside the lump.
    auto readAt = [this, fp, base, size](int64_t offset, void* pDest, int64_t n) {
        if (offset < 0 || n < 0 || offset + n > size) {
            return false;
        }
        FS_fseek(fp, base + offset, FILESYSTEM_SEEK_HEAD);
        return FS_fread(pDest, size_t(n), fp) == size_t(n);
    };
    if (size < ZIP_END_RECORD_SIZE) {
        return false;
    }
    // The end record lies within the last 22 bytes plus the longest comment.
    int64_t tailSize =
        size < ZIP_END_RECORD_SIZE + ZIP_MAX_COMMENT ? size : ZIP_END_RECORD_SIZE + ZIP_MAX_COMMENT;
    std::vector<unsigned char> tail(static_cast<size_t>(tailSize));
    if (!readAt(size - tailSize, tail.data(), tailSize)) {
        return false;
    }
    int64_t end = -1;
    // Starts at the last place where a whole end record fits and moves to the front, so the
    // signature nearest the end is taken. For an archive of 100 bytes the tail is the whole
    // archive and the scan starts at 78.
    for (int64_t i = tailSize - ZIP_END_RECORD_SIZE; i >= 0; --i) {
        if (Le32(&tail[size_t(i)]) == ZIP_END_OF_CENTRAL_DIR) {
            end = i;
            break;
        }
    }
    if (end < 0) {
        return false;
    }
    const unsigned char* pEnd = &tail[size_t(end)];
    int entryCount = Le16(pEnd + 10);
    int64_t dirSize = Le32(pEnd + 12);
    int64_t dirOffset = Le32(pEnd + 16);
    // Comes before the allocation below, so a damaged size field cannot ask for more memory than
    // the archive has bytes.
    if (dirOffset + dirSize > size) {
        return false;
    }
    std::vector<unsigned char> dir(static_cast<size_t>(dirSize));
    if (!readAt(dirOffset, dir.data(), dirSize)) {
        return false;
    }
    // Filled on the side and moved into path only at the end, so a false result leaves the table
    // of path as it was.
    CUtlRBTree<CPackFileEntry, int> entries(0, 32, &CBaseFileSystem::PackFileEntryLess);
    int64_t pos = 0;
    for (int k = 0; k < entryCount; ++k) {
        // The size test has to stand first, as it guards the read of the signature behind it.
        if (pos + ZIP_CENTRAL_RECORD_SIZE > dirSize || Le32(&dir[size_t(pos)]) != ZIP_CENTRAL_DIR_HEADER) {
            return false;
        }
        const unsigned char* rec = &dir[size_t(pos)];
        int method = Le16(rec + 10);
        uint32_t compressedSize = Le32(rec + 20);
        uint32_t uncompressedSize = Le32(rec + 24);
        int nameLen = Le16(rec + 28);
        int extraLen = Le16(rec + 30);
        int commentLen = Le16(rec + 32);
        int64_t localOffset = Le32(rec + 42);
        // A record with a name of 8 bytes and neither extra field nor comment is 54 bytes long.
        int64_t recordSize = int64_t(ZIP_CENTRAL_RECORD_SIZE) + nameLen + extraLen + commentLen;
        if (pos + recordSize > dirSize) {
            return false;
        }
        std::string name(reinterpret_cast<const char*>(rec + ZIP_CENTRAL_RECORD_SIZE), size_t(nameLen));
        pos += recordSize;
        if (name.empty() || name.back() == '/') {
            continue;  // a folder entry
        }
        // The INT_MAX limit is there because the length of an entry is kept as an int.
        if (method != 0 || compressedSize != uncompressedSize || compressedSize > uint32_t(INT_MAX)) {
            // Compressed bytes are not the file: only stored entries are served.
            Warning(FILESYSTEM_WARNING, "FS:  %s is compressed in its zip archive and is skipped\n",
                    name.c_str());
            continue;
        }
        unsigned char local[ZIP_LOCAL_RECORD_SIZE];
        if (!readAt(localOffset, local, ZIP_LOCAL_RECORD_SIZE) || Le32(local) != ZIP_LOCAL_FILE_HEADER) {
            return false;
        }
        // The local header has its own name and extra lengths, and the extra field can differ from
        // the central record, so both are read here. A header at 0 with a name of 8 bytes and no
        // extra field puts the data at 38.
        int64_t dataOffset = localOffset + ZIP_LOCAL_RECORD_SIZE + Le16(local + 26) + Le16(local + 28);
        if (dataOffset + int64_t(compressedSize) > size) {
            return false;
        }
        CUtlSymbol symbol = g_PathIDTable.AddString(LowerAscii(name).c_str());
        if (!symbol.IsValid()) {
            return false;
        }
        // With base added, the position counts from the start of the file that holds the archive,
        // which is what Read seeks from. base is 0 for a zip file of its own.
        CPackFileEntry entry{symbol, base + dataOffset, int(compressedSize)};
        // Of two entries whose names are equal in lower case, the first in the directory is kept.
        if (entries.Find(entry) == entries.InvalidIndex()) {
            entries.Insert(entry);
        }
    }
    path.m_PackFiles = std::move(entries);
    path.m_nNumPackFiles = path.m_PackFiles.Count();
    return true;
}

bool CBaseFileSystem::OpenPackFile(const char* pathID, const char* pFileName, SearchPathAdd_t addType) {
    if (!pFileName) {
        return false;
    }
    FileHandle_t file = OpenForRead(pFileName, "rb", nullptr);
    if (!file) {
        return false;
    }
    CFileHandle* fh = ToHandle(file);
    std::unique_ptr<CPackFile> pack(new CPackFile(this));
    // A pack that lies inside another archive is refused, because the handle's FILE then belongs
    // to that outer archive.
    if (fh->m_bPack || pack->Load(file) != 0) {
        Close(file);
        return false;
    }
    // The handle's file becomes the archive's.
    CSearchPath sp;
    sp.m_Path = g_PathIDTable.AddString(Normalized(pFileName).c_str());
    sp.m_PathID = g_PathIDTable.AddString(pathID);
    sp.m_bIsArchive = true;
    sp.m_lPackFileTime = fh->m_nFileTime;
    // The archive now owns the FILE. That is why the handle is deleted below and not passed to
    // Close, which would close the file under the archive.
    sp.m_hPackFile = OpenArchive(fh->m_pFile);
    sp.m_pPackFile = std::move(pack);
    delete fh;
    InsertSearchPath(std::move(sp), addType);
    return true;
}

bool CBaseFileSystem::RemoveSearchPath(const char* pPath, const char* pathID) {
    std::string asFolder, asFile;
    if (pPath) {
        asFile = Normalized(pPath);
        // Folders are stored with a closing slash and archives without one, so both spellings are
        // compared: "data" is tried as "data/" and as "data".
        asFolder = asFile.empty() || asFile.back() != '/' ? asFile + "/" : asFile;
    }
    CUtlSymbol idSymbol = pathID ? g_PathIDTable.Find(pathID) : CUtlSymbol();
    bool removed = false;
    // A null pPath or pathID matches every entry, so two nulls empty the list, while an ID that
    // the table does not know matches nothing.
    for (int i = m_SearchPaths.Count() - 1; i >= 0; --i) {
        const CSearchPath& path = m_SearchPaths[i];
        bool pathMatches = !pPath || path.m_Path == g_PathIDTable.Find(asFolder.c_str()) ||
                           path.m_Path == g_PathIDTable.Find(asFile.c_str());
        bool idMatches = !pathID || (idSymbol.IsValid() && path.m_PathID == idSymbol);
        if (pathMatches && idMatches) {
            m_SearchPaths.Remove(i);
            removed = true;
        }
    }
    return removed;
}

void CBaseFileSystem::RemoveAllSearchPaths() {
    // Archives close with the last search path or handle that uses them.
    m_SearchPaths.Purge();
}

void CBaseFileSystem::PrintSearchPaths() {
    Msg("---------------\n");
    Msg("Paths:\n");
    for (const CSearchPath& path : m_SearchPaths) {
        Msg("\"%s\" \"%s\"\n", path.GetPathString(), path.GetPathIDString());
    }
}

// Files and folders under the write path.

void CBaseFileSystem::CreateDirHierarchy(const char* path, const char* pathID) {
    std::string full = FullWritePath(path ? path : "", pathID);
    // Starts at 1, so that the root slash of an absolute name does not ask for a folder without a
    // name. Failures of mkdir are passed over, because upper levels often exist already. For
    // "./a/b" the calls are for ".", "./a" and "./a/b".
    for (size_t i = 1; i < full.size(); ++i) {
        if (full[i] == '/') {
            mkdir(full.substr(0, i).c_str(), 0744);
        }
    }
    mkdir(full.c_str(), 0744);
}

void CBaseFileSystem::RemoveFile(const char* pRelativePath, const char* pathID) {
    if (!pRelativePath) {
        return;
    }
    std::string full = FullWritePath(pRelativePath, pathID);
    if (std::remove(full.c_str()) != 0) {
        Warning(FILESYSTEM_WARNING, "Unable to remove %s!\n", full.c_str());
    }
}

bool CBaseFileSystem::RenameFile(const char* pOldPath, const char* pNewPath, const char* pathID) {
    if (!pOldPath || !pNewPath) {
        return false;
    }
    std::string from = FullWritePath(pOldPath, pathID);
    std::string to = FullWritePath(pNewPath, pathID);
    if (std::rename(from.c_str(), to.c_str()) != 0) {
        Warning(FILESYSTEM_WARNING, "Unable to rename %s to %s!\n", from.c_str(), to.c_str());
        return false;
    }
    return true;
}

// Finding files.

const char* CBaseFileSystem::FindNextInPaths(FindData_t& data) {
    // The loop has two states: a platform find is running and is drained, or the next folder is
    // picked and a find is started there. m_nCurrentSearchPath is the index of the folder in use,
    // -1 before the first, -2 once an absolute pattern has been used, and the number of paths when
    // the folders are finished.
    while (true) {
        if (data.m_bInPlatformFind) {
            if (FS_FindNextFile(data.m_nPlatformHandle, &data.m_FindData) == 1) {
                // The set spans all folders of one search, so a name present in two of them is
                // reported once, from the earlier path.
                if (data.m_FoundNames.insert(data.m_FindData.cFileName).second) {
                    return data.m_FindData.cFileName;
                }
                continue;
            }
            FS_FindClose(data.m_nPlatformHandle);
            data.m_bInPlatformFind = false;
        }
        // Start the platform find in the next folder path that yields something.
        std::string pattern;
        if (data.m_nCurrentSearchPath == -2) {
            return nullptr;
        }
        if (IsAbsoluteName(data.m_WildCard)) {
            if (data.m_nCurrentSearchPath != -1) {
                return nullptr;
            }
            data.m_nCurrentSearchPath = -2;
            pattern = data.m_WildCard;
        } else {
            int next = data.m_nCurrentSearchPath + 1;
            while (next < m_SearchPaths.Count() && !IsFolderPath(m_SearchPaths[next])) {
                ++next;
            }
            if (next >= m_SearchPaths.Count()) {
                data.m_nCurrentSearchPath = m_SearchPaths.Count();
                return nullptr;
            }
            data.m_nCurrentSearchPath = next;
            pattern = std::string(m_SearchPaths[next].GetPathString()) + data.m_WildCard;
        }
        int handle = FS_FindFirstFile(pattern.c_str(), &data.m_FindData);
        if (handle == -1) {
            continue;
        }
        // Handle and flag are set before the test for repeats, so that when the first name is
        // already known the loop goes on with this find.
        data.m_nPlatformHandle = handle;
        data.m_bInPlatformFind = true;
        if (data.m_FoundNames.insert(data.m_FindData.cFileName).second) {
            return data.m_FindData.cFileName;
        }
    }
}

const char* CBaseFileSystem::FindFirst(const char* pWildCard, FileFindHandle_t* pHandle) {
    if (pHandle) {
        *pHandle = FILESYSTEM_INVALID_FIND_HANDLE;
    }
    if (!pWildCard || !pHandle) {
        return nullptr;
    }
    int slot = 0;
    while (slot < m_FindData.Count() && m_FindData[slot]->m_bInUse) {
        ++slot;
    }
    if (slot == m_FindData.Count()) {
        // Each slot is allocated on its own, so names already returned for other searches stay
        // where they are when the array grows.
        m_FindData.AddToTail(std::unique_ptr<FindData_t>(new FindData_t));
    }
    FindData_t& data = *m_FindData[slot];
    data = FindData_t();
    data.m_bInUse = true;
    data.m_WildCard = Normalized(pWildCard);
    const char* pName = FindNextInPaths(data);
    if (!pName) {
        // With no match the slot is free again and the caller's handle stays invalid, so there is
        // nothing to close.
        data.m_bInUse = false;
        return nullptr;
    }
    *pHandle = slot;
    // The name lies in the slot's own data: the next FindNext may overwrite it and FindClose
    // clears it, so a caller who needs it longer has to copy it.
    return pName;
}

const char* CBaseFileSystem::FindNext(FileFindHandle_t handle) {
    if (handle < 0 || handle >= m_FindData.Count() || !m_FindData[handle]->m_bInUse) {
        return nullptr;
    }
    return FindNextInPaths(*m_FindData[handle]);
}

bool CBaseFileSystem::FindIsDirectory(FileFindHandle_t handle) {
    if (handle < 0 || handle >= m_FindData.Count() || !m_FindData[handle]->m_bInUse) {
        return false;
    }
    // Speaks of the entry found last, whose dwFileAttributes is read as a stat mode.
    return S_ISDIR(m_FindData[handle]->m_FindData.dwFileAttributes);
}

void CBaseFileSystem::FindClose(FileFindHandle_t handle) {
    if (handle < 0 || handle >= m_FindData.Count() || !m_FindData[handle]->m_bInUse) {
        return;
    }
    FindData_t& data = *m_FindData[handle];
    // A find that has run to its end has closed its platform handle already; the flag keeps it
    // from being closed twice.
    if (data.m_bInPlatformFind) {
        FS_FindClose(data.m_nPlatformHandle);
    }
    // The slot is only marked free: other handles are slot numbers and must keep their searches.
    data = FindData_t();
}

// The rest.

CSysModule* CBaseFileSystem::LoadModule(const char* pFileName) {
    return Sys_LoadModule(pFileName);
}

void CBaseFileSystem::UnloadModule(CSysModule* pModule) {
    Sys_UnloadModule(pModule);
}

bool CBaseFileSystem::GetCurrentDirectory(char* pDirectory, int maxlen) {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof(cwd))) {
        return false;
    }
    std::string dir = Normalized(cwd);
    // The size test leaves the root folder "/" as it is.
    while (dir.size() > 1 && dir.back() == '/') {
        dir.pop_back();
    }
    return CopyOut(dir, pDirectory, maxlen);
}

void CBaseFileSystem::FileTimeToString(char* pStrip, int maxCharsIncludingTerminator, long fileTime) {
    if (!pStrip || maxCharsIncludingTerminator <= 0) {
        return;
    }
    time_t t = time_t(fileTime);
    char text[64];
    // The text is in local time and ends with a newline, which stays in the result when the
    // caller's buffer has room for it.
    if (!ctime_r(&t, text)) {
        text[0] = '\0';
    }
    Q_strncpy(pStrip, text, maxCharsIncludingTerminator);
}

void CBaseFileSystem::SetGameDirectory(const char* pDir) {
    Q_strncpy(m_szGameDir, pDir ? pDir : "", int(sizeof(m_szGameDir)));
}

const char* CBaseFileSystem::GetGameDirectory() {
    return m_szGameDir;
}

int CBaseFileSystem::MakePackFile(const char* pFolder, const char* pFileName) {
    CPackFile pack(this);
    // Save runs only after Encode has succeeded, so a folder that cannot be packed writes no file
    // from here.
    if (pack.Encode(pFolder) != 0) {
        return -1;
    }
    return pack.Save(pFileName);
}

bool CBaseFileSystem::Connect(CreateInterfaceFn /*factory*/) {
    return true;
}

void CBaseFileSystem::Disconnect() {}

void* CBaseFileSystem::QueryInterface(const char* /*pInterfaceName*/) {
    return nullptr;
}

int CBaseFileSystem::Init() {
    // It is enough that the variable is set; its value is not looked at.
    m_bDebug = std::getenv("fs_debug") != nullptr;
    if (const char* pLogName = std::getenv("fs_log")) {
        // A second Init closes the log of the first before it opens one again, and mode "w"
        // empties a log file that exists.
        if (m_pLogFile) {
            std::fclose(m_pLogFile);
        }
        m_pLogFile = std::fopen(pLogName, "w");
    }
    ICommandLine* pCommandLine = CommandLine();
    // The command line has to be filled before Init, or there is no parameter 0 and the program's
    // folder is not added. "/opt/app/run" gives "/opt/app/", and a bare "run" gives ".".
    if (pCommandLine->ParmCount() > 0) {
        std::string program = Normalized(pCommandLine->GetParm(0));
        size_t slash = program.rfind('/');
        AddSearchPath(slash == std::string::npos ? "." : program.substr(0, slash + 1).c_str(),
                      "EXECUTABLE_PATH", PATH_ADD_TO_TAIL);
    }
    return 0;
}

void CBaseFileSystem::Shutdown() {
    if (m_pLogFile) {
        std::fclose(m_pLogFile);
        m_pLogFile = nullptr;
    }
    // The paths go before the report, because archives stand in m_OpenedFiles as well and would
    // otherwise be listed as never closed. One that an open handle still holds remains in the list
    // and is reported.
    RemoveAllSearchPaths();
    PrintOpenedFiles();
}

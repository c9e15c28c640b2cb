/*
 * Hands out fixed-size secret keys by name through one replaceable provider, falling back to one
 * that keeps them in files. A request first tries to read the key file; only when there is none
 * does it draw random bytes, write them to a temporary file and link that to the final name. One
 * mutex guards both the provider pointer and the file work, so threads of this process make keys
 * one at a time. Between processes the link step decides.
 */
#include "engine/platform/ProtectedKeys.h"

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <mutex>

#include "base/Spew.h"
#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

std::mutex g_mutex;
std::shared_ptr<ProtectedKeyProvider> g_provider;

// Only letters, digits, '_' and '-' pass: with no slash or dot, the name stays a single file name
// inside the key folder.
bool ValidName(const std::string& name) {
    if (name.empty()) {
        return false;
    }
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) {
            return false;
        }
    }
    return true;
}

bool ReadAll(int fd, std::string& out, size_t limit) {
    char buffer[64];
    out.clear();
    for (;;) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        out.append(buffer, static_cast<size_t>(n));
        // Going past the limit is enough for ReadKey to see a wrong size, so a huge file is not
        // read whole. A file of exactly the limit goes round again to the read that returns 0.
        if (out.size() > limit) {
            return true;
        }
    }
}

bool Entropy(std::string& key) {
    key.assign(ProtectedKeyProvider::kKeyBytes, '\0');
    size_t filled = 0;
    while (filled < key.size()) {
        // getrandom may give fewer bytes than asked for or be interrupted, so the rest is
        // requested from where the last call stopped.
        const ssize_t n = ::getrandom(&key[filled], key.size() - filled, 0);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        filled += static_cast<size_t>(n);
    }
    return true;
}

// Reads an existing key; a link in its place is not followed. errno is ENOENT when there is none.
bool ReadKey(const std::string& path, const std::string& name, std::string& key) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        if (errno != ENOENT) {
            Warning("protected keys: cannot read the key file %s.key\n", name.c_str());
        }
        return false;
    }
    std::string read;
    const bool ok = ReadAll(fd, read, ProtectedKeyProvider::kKeyBytes);
    ::close(fd);
    if (!ok || read.size() != ProtectedKeyProvider::kKeyBytes) {
        Warning("protected keys: the key file %s.key is damaged\n", name.c_str());
        // Set last because close and the warning may change errno; a value other than ENOENT keeps
        // GetKey from going on to make a new key.
        errno = EINVAL;
        return false;
    }
    key = read;
    return true;
}

}  // namespace

ProtectedKeyProvider* ProtectedKeyProvider::Get() {
    std::lock_guard<std::mutex> lock(g_mutex);
    if (!g_provider) {
        g_provider = std::make_shared<FileKeyProvider>();
    }
    return g_provider.get();
}

void ProtectedKeyProvider::Set(std::shared_ptr<ProtectedKeyProvider> provider) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_provider = std::move(provider);
}

std::string FileKeyProvider::KeyPath(const std::string& name) {
    return FileUtils::getInstance()->getWritablePath() + ".keys/" + name + ".key";
}

bool FileKeyProvider::GetKey(const std::string& name, std::string& key) {
    if (!ValidName(name)) {
        Warning("protected keys: refused a key name\n");
        return false;
    }
    // Get has released this mutex by the time it returns, so calling GetKey on its result does not
    // lock it twice.
    std::lock_guard<std::mutex> lock(g_mutex);
    const std::string folder = FileUtils::getInstance()->getWritablePath() + ".keys";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        Warning("protected keys: cannot make the key folder\n");
        return false;
    }
    const std::string path = KeyPath(name);
    if (ReadKey(path, name, key)) {
        return true;
    }
    if (errno != ENOENT) {
        return false;
    }
    std::string made;
    if (!Entropy(made)) {
        Warning("protected keys: no entropy for a new key\n");
        return false;
    }
    // Made in a temporary file only the user may read, then put in place whole; link() keeps a key that
    // another process put there meanwhile, and that key wins.
    const std::string temporary = path + ".tmp";
    ::unlink(temporary.c_str());
    const int fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) {
        Warning("protected keys: cannot write the key file %s.key\n", name.c_str());
        return false;
    }
    // A short write counts as failure, and fsync comes before link so that the final name is given
    // only to bytes already flushed.
    const bool written = ::write(fd, made.data(), made.size()) == static_cast<ssize_t>(made.size()) && ::fsync(fd) == 0;
    ::close(fd);
    const bool placed = written && ::link(temporary.c_str(), path.c_str()) == 0;
    // Kept before unlink, which may overwrite errno; it has a meaning only when the write
    // succeeded and link was tried.
    const int linkError = errno;
    ::unlink(temporary.c_str());
    if (placed) {
        key = made;
        return true;
    }
    // The other process's key is read back and returned instead of the one made here, so both end
    // up with the same bytes.
    if (written && linkError == EEXIST) {
        return ReadKey(path, name, key);
    }
    Warning("protected keys: cannot write the key file %s.key\n", name.c_str());
    return false;
}

}  // namespace engine

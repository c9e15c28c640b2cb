#pragma once

#include <memory>
#include <string>

namespace engine {

// The platform's protected key storage: secret keys by name, made on first use and kept by the platform,
// never by the app's own files in the clear where the platform can do better. The desktop keeps each key in
// a file of the writable folder that only the user may read; an Android adapter would use the system's key
// storage. Tests inject their own.
class ProtectedKeyProvider {
public:
    static constexpr size_t kKeyBytes = 32;

    virtual ~ProtectedKeyProvider() = default;
    // The key of that name (kKeyBytes bytes), made when there is none yet; false when none can be had.
    virtual bool GetKey(const std::string& name, std::string& key) = 0;

    // The provider in force: the one set, else the desktop's.
    static ProtectedKeyProvider* Get();
    // Null puts the desktop's back.
    static void Set(std::shared_ptr<ProtectedKeyProvider> provider);
};

// The desktop's: "<writable folder>/.keys/<name>.key", mode 0600 in a 0700 folder, 32 bytes of the operating
// system's entropy written once. A file of another size is not a key (and is not replaced).
class FileKeyProvider : public ProtectedKeyProvider {
public:
    bool GetKey(const std::string& name, std::string& key) override;
    static std::string KeyPath(const std::string& name);
};

}  // namespace engine

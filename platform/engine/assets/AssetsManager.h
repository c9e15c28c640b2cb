#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/2d/Node.h"

namespace engine {
namespace network {
class Downloader;
}

namespace assets {

// Keeps a downloaded package up to date in a store folder. `update` fetches the version file; when its
// text differs from the version remembered for this package, it downloads the zip and unpacks it into the
// store folder (with the checks of ZipUnpacker: a refused package leaves the folder as it was), and only
// then remembers the new version. Reports reach the delegate on the engine thread: progress in percent
// while the zip downloads, then success or one error.
//
// A node, so that screens can keep it in their scene; it works whether or not it is in one. The remembered
// versions live in the key-value store, one per version-file URL (without its query).
class AssetsManager : public Node {
public:
    enum class ErrorCode {
        CREATE_FILE = 0,     // the store folder or the download file could not be created
        NETWORK = 1,         // the version file or the package could not be fetched
        NO_NEW_VERSION = 2,  // the remembered version is the one on the server
        UNCOMPRESS = 3,      // the package could not be unpacked, or was refused
    };

    class IDelegate {
    public:
        virtual ~IDelegate() = default;
        virtual void onError(ErrorCode errorCode) = 0;
        virtual void onProgress(int percent) = 0;
        virtual void onSuccess() = 0;
    };

    static AssetsManager* create(const std::string& packageUrl, const std::string& versionFileUrl,
                                 const std::string& storagePath);

    void setDelegate(IDelegate* delegate) { _delegate = delegate; }
    IDelegate* getDelegate() const { return _delegate; }
    // Seconds allowed for each connection (0: the downloader's 45 s).
    void setConnectionTimeout(unsigned int seconds) { _connectionTimeout = seconds; }
    unsigned int getConnectionTimeout() const { return _connectionTimeout; }
    // Largest unpacked size of a package; more is refused as UNCOMPRESS.
    void setMaxUnpackedSize(uint64_t bytes) { _maxUnpackedSize = bytes; }

    const std::string& getPackageUrl() const { return _packageUrl; }
    const std::string& getVersionFileUrl() const { return _versionFileUrl; }
    // With a trailing "/".
    const std::string& getStoragePath() const { return _storagePath; }

    // Starts the check; nothing happens while one is under way. The node's per-pass update stays as it is.
    using Node::update;
    void update();
    bool isUpdating() const { return _state != nullptr; }
    // The version remembered for this package ("" when none).
    std::string getVersion() const;
    void deleteVersion();

    std::string getDescription() const override { return "AssetsManager"; }

    struct State;

protected:
    AssetsManager(const std::string& packageUrl, const std::string& versionFileUrl, const std::string& storagePath);
    ~AssetsManager() override;

private:
    std::string versionKey() const;
    void onVersion(const std::string& text);
    void onPackage();
    void onUnpacked(bool ok, const std::string& message);
    void fail(ErrorCode code);
    void finish();

    std::string _packageUrl;
    std::string _versionFileUrl;
    std::string _storagePath;
    IDelegate* _delegate = nullptr;
    unsigned int _connectionTimeout = 0;
    uint64_t _maxUnpackedSize;
    std::string _newVersion;
    int _lastPercent = -1;
    std::shared_ptr<State> _state;  // set while an update runs
};

}  // namespace assets
}  // namespace engine

#pragma once

#include <functional>
#include <string>

#include "engine/2d/Node.h"
#include "engine/assets/AssetsManager.h"
#include "util/MessageBoxUtil.h"

namespace velta {

// Where a web game lives on the device, with the trailing "/": the local web server's root (the writable
// folder + "httpd/www/"), a game's folder below it, and the game's resource folder, where sub-packages are
// unpacked and the sounds the page names are found.
std::string WebRoot();
std::string GameFolder(const std::string& game);
std::string ResourceFolder(const std::string& game);

// A game or package name the page may give: 1 to 64 of [A-Za-z0-9_-]. Such a name cannot change a URL's
// path or query, climb out of a folder, or break out of the quoted script text it is put in.
bool IsPackageName(const std::string& name);

// Packages are code that runs with the page bridge: they come only from an https or a loopback root.
bool IsPackageRoot(const std::string& root);

struct PackageUrls {
    std::string zip;
    std::string version;  // with "?r=<unix time>", so no cache answers for the server
};
// The package of a game below the content root: root + "/Quorvel/velta/" + game + "/" + package + ".zip"
// and ".txt?r=" + time. The game itself is the package of its own name.
PackageUrls MakePackageUrls(const std::string& root, const std::string& game, const std::string& package,
                            long unixTime);

// Common to both downloaders: one assets manager from the start of a download until the node leaves the
// scene or is shut down. Reports arrive on the engine thread.
class PackageDownloader : public engine::Node, public engine::assets::AssetsManager::IDelegate {
public:
    std::string getDescription() const override { return "PackageDownloader"; }
    void onExit() override;
    // The running download stops and nothing calls back any more (the game shuts down).
    virtual void Shutdown();

protected:
    ~PackageDownloader() override;
    // false when the root is not one packages may come from; the caller then fails on the next pass.
    bool Start(const std::string& game, const std::string& package, const std::string& store);
    void ReleaseAssets();
    // Runs `work` on the next engine pass while this node still matters.
    void Later(std::function<void()> work);
    void FailNetwork() { onError(engine::assets::AssetsManager::ErrorCode::NETWORK); }

    engine::assets::AssetsManager* m_assets = nullptr;
    bool m_shutDown = false;
};

// The game's main package, behind the loading overlay: unpacked into the web root. A failure shows its
// dialog; its button leaves the game.
class TermDownloader : public PackageDownloader, public MessageBoxUtil::IDelegate {
public:
    class IDelegate {
    public:
        virtual void OnTermDownloaderDone() = 0;
        virtual void OnTermDownloaderError() = 0;

    protected:
        ~IDelegate() = default;
    };

    static TermDownloader* create();
    std::string getDescription() const override { return "TermDownloader"; }

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    void StartLoading(const std::string& name);

    void onProgress(int percent) override;
    void onSuccess() override;
    void onError(engine::assets::AssetsManager::ErrorCode code) override;
    void onButtonClick(int index) override;
    void Shutdown() override;

    static constexpr const char* kLoadingName = "loading_ui";

protected:
    TermDownloader() = default;
    ~TermDownloader() override;

private:
    void ShowError(const char* message);
    void Retry();

    IDelegate* m_delegate = nullptr;
    std::string m_name;
    bool m_retried = false;
    bool m_dialogShown = false;
};

// One sub-package the page asked for, quietly: unpacked into the game's resource folder, its progress
// reported under its key (game "_" package).
class GameDownloader : public PackageDownloader {
public:
    class IDelegate {
    public:
        virtual void OnGameDownloaderDone(const std::string& key) = 0;
        virtual void OnGameDownloaderError(const std::string& key) = 0;
        virtual void OnGameDownloaderProgress(const std::string& key, int percent) = 0;

    protected:
        ~IDelegate() = default;
    };

    static GameDownloader* create();
    std::string getDescription() const override { return "GameDownloader"; }

    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }
    void SetKey(const std::string& key) { m_key = key; }
    const std::string& GetKey() const { return m_key; }
    int GetLastProgress() const { return m_lastProgress; }
    void DownloadAssets(const std::string& game, const std::string& package);

    void onProgress(int percent) override;
    void onSuccess() override;
    void onError(engine::assets::AssetsManager::ErrorCode code) override;

protected:
    GameDownloader() = default;

private:
    IDelegate* m_delegate = nullptr;
    std::string m_key;
    int m_lastProgress = 0;
};

}  // namespace velta

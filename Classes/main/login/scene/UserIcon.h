#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "util/FileManager.h"

// An account's picture, fetched through the remote-file cache. The cached file is deleted once shown, so
// the picture is fetched again each time it is shown; rows with the same picture share one download, and
// the file goes when the last of them has shown it.
class UserIcon : public engine::Node, public tsly::FileManager::ICallback {
public:
    ENGINE_CREATE_FUNC(UserIcon)

    std::string getDescription() const override { return "UserIcon"; }

    void LoadImage(const std::string& url, const engine::Size& size);

    void OnLoadedComplete(const std::string& url) override;
    void OnLoadedProgress(const std::string& url, double received, double expected) override;
    void OnLoadedError(const std::string& url, int errorCode, int internalErrorCode,
                       const std::string& errorText) override;

protected:
    UserIcon() = default;
    ~UserIcon() override;

private:
    // This icon no longer waits for its picture.
    void StopWaiting();

    float m_width = 0.0f;
    float m_height = 0.0f;
    std::string m_url;
    bool m_waiting = false;
};

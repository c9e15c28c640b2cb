#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "util/FileManager.h"

// A node that shows one picture, by local path or by URL through the file cache, fitted to a set size.
class IconNode : public engine::Node, public tsly::FileManager::ICallback {
public:
    ENGINE_CREATE_FUNC(IconNode)
    ~IconNode() override;

    std::string getDescription() const override { return "IconNode"; }

    // 0 by 0 keeps the picture's own size; may be set before the picture arrives.
    void SetIconSize(int width, int height);
    int LoadFromUrl(const std::string& url);
    // Adds a sprite of the file at the node's origin; nothing when the file is no picture.
    void LoadFromLocal(const std::string& path);

    void OnLoadedComplete(const std::string& url) override;
    void OnLoadedProgress(const std::string& url, double received, double expected) override;
    void OnLoadedError(const std::string& url, int errorCode, int internalErrorCode,
                       const std::string& errorText) override;

protected:
    IconNode() = default;

private:
    float m_iconWidth = 0.0f;
    float m_iconHeight = 0.0f;
};

#pragma once

#include <string>

#include "engine/2d/Node.h"
#include "util/FileManager.h"

// A node that holds one sound fetched by URL through the file cache and plays it as an effect.
class SoundNode : public engine::Node, public tsly::FileManager::ICallback {
public:
    ENGINE_CREATE_FUNC(SoundNode)
    ~SoundNode() override;

    std::string getDescription() const override { return "SoundNode"; }

    void LoadFromUrl(const std::string& url);
    // Remembers the file and plays it once.
    void LoadFromLocal(const std::string& path);
    // Plays the remembered file again from its start.
    void PlaySound();
    const std::string& GetLocalFile() const { return m_localFile; }

    void OnLoadedComplete(const std::string& url) override;
    void OnLoadedProgress(const std::string& url, double received, double expected) override;
    void OnLoadedError(const std::string& url, int errorCode, int internalErrorCode,
                       const std::string& errorText) override;

protected:
    SoundNode() = default;

private:
    std::string m_localFile;
};

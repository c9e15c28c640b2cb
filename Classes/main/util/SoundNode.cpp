#include "util/SoundNode.h"

#include "util/SoundConfigUtil.h"

SoundNode::~SoundNode() { tsly::FileManager::getInstance()->RemoveCallback(this); }

void SoundNode::LoadFromUrl(const std::string& url) { tsly::FileManager::getInstance()->StartLoadingFile(url, this); }

void SoundNode::LoadFromLocal(const std::string& path) {
    m_localFile = path;
    SoundConfigUtil::PlayEffect(path, nullptr);
}

void SoundNode::PlaySound() {
    if (!m_localFile.empty()) {
        SoundConfigUtil::StopEffect(m_localFile);
    }
    SoundConfigUtil::PlayEffect(m_localFile, nullptr);
}

void SoundNode::OnLoadedComplete(const std::string& url) {
    LoadFromLocal(tsly::FileManager::getInstance()->GetFileLocalPath(url));
}

void SoundNode::OnLoadedProgress(const std::string& /*url*/, double /*received*/, double /*expected*/) {}

void SoundNode::OnLoadedError(const std::string& /*url*/, int /*errorCode*/, int /*internalErrorCode*/,
                              const std::string& /*errorText*/) {}

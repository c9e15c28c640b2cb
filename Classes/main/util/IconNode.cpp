#include "util/IconNode.h"

#include "engine/ui/nodes/Sprite.h"

IconNode::~IconNode() { tsly::FileManager::getInstance()->RemoveCallback(this); }

void IconNode::SetIconSize(int width, int height) {
    m_iconWidth = static_cast<float>(width);
    m_iconHeight = static_cast<float>(height);
}

int IconNode::LoadFromUrl(const std::string& url) {
    return tsly::FileManager::getInstance()->StartLoadingFile(url, this);
}

void IconNode::LoadFromLocal(const std::string& path) {
    engine::Sprite* sprite = engine::Sprite::create(path);
    if (!sprite) {
        return;
    }
    const engine::Size natural = sprite->getContentSize();
    // A picture without area cannot be fitted; it keeps its own (empty) size rather than an infinite scale.
    if (m_iconWidth > 0 && m_iconHeight > 0 && natural.width > 0 && natural.height > 0) {
        sprite->setScaleX(m_iconWidth / natural.width);
        sprite->setScaleY(m_iconHeight / natural.height);
    }
    addChild(sprite);
}

void IconNode::OnLoadedComplete(const std::string& url) {
    LoadFromLocal(tsly::FileManager::getInstance()->GetFileLocalPath(url));
}

void IconNode::OnLoadedProgress(const std::string& /*url*/, double /*received*/, double /*expected*/) {}

void IconNode::OnLoadedError(const std::string& /*url*/, int /*errorCode*/, int /*internalErrorCode*/,
                             const std::string& /*errorText*/) {}

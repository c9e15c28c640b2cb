#include "login/scene/UserIcon.h"

#include "engine/ui/nodes/Sprite.h"

UserIcon::~UserIcon() { tsly::FileManager::getInstance()->RemoveCallback(this); }

void UserIcon::LoadImage(const std::string& url, const engine::Size& size) {
    m_width = size.width;
    m_height = size.height;
    setContentSize(size);
    tsly::FileManager::getInstance()->StartLoadingFile(url, this);
}

void UserIcon::OnLoadedComplete(const std::string& url) {
    tsly::FileManager* files = tsly::FileManager::getInstance();
    if (engine::Sprite* sprite = engine::Sprite::create(files->GetFileLocalPath(url))) {
        const engine::Size picture = sprite->getContentSize();
        if (picture.width > 0 && picture.height > 0) {
            sprite->setScaleX(m_width / picture.width);
            sprite->setScaleY(m_height / picture.height);
        }
        sprite->setPosition(engine::Vec2(m_width / 2, m_height / 2));
        addChild(sprite);
    }
    files->DeleteFile(url);
}

void UserIcon::OnLoadedProgress(const std::string&, double, double) {}

void UserIcon::OnLoadedError(const std::string&, int, int, const std::string&) {}

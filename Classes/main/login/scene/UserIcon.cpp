#include "login/scene/UserIcon.h"

#include <map>

#include "engine/ui/nodes/Sprite.h"

namespace {

// The icons still waiting for each picture (engine thread).
std::map<std::string, int>& Waiting() {
    static std::map<std::string, int> waiting;
    return waiting;
}

}  // namespace

UserIcon::~UserIcon() {
    tsly::FileManager::getInstance()->RemoveCallback(this);
    StopWaiting();
}

void UserIcon::LoadImage(const std::string& url, const engine::Size& size) {
    StopWaiting();
    m_width = size.width;
    m_height = size.height;
    setContentSize(size);
    m_url = url;
    m_waiting = true;
    ++Waiting()[url];
    tsly::FileManager::getInstance()->StartLoadingFile(url, this);
}

void UserIcon::StopWaiting() {
    if (!m_waiting) {
        return;
    }
    m_waiting = false;
    auto it = Waiting().find(m_url);
    if (it != Waiting().end() && --it->second > 0) {
        return;
    }
    if (it != Waiting().end()) {
        Waiting().erase(it);
    }
    // The last icon of this picture: deleting the file earlier would leave the others blank.
    tsly::FileManager::getInstance()->DeleteFile(m_url);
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
    StopWaiting();
}

void UserIcon::OnLoadedProgress(const std::string&, double, double) {}

void UserIcon::OnLoadedError(const std::string&, int, int, const std::string&) { StopWaiting(); }

#pragma once

#include <functional>
#include <string>

#include "engine/2d/Node.h"
#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/Widget.h"
#include "util/IconNode.h"
#include "util/ResourceUtil.h"

namespace tolvane {
namespace reading {
// What the picture-book screens do with the named nodes of their layouts.
namespace parts {

// The node at the path below root, as T; null when missing or of another kind.
template <class T>
T* Find(engine::Node* root, const std::string& path) {
    return root ? dynamic_cast<T*>(root->getChildByPath(path)) : nullptr;
}

inline void Show(engine::Node* root, const std::string& path, bool visible) {
    if (engine::Node* node = Find<engine::Node>(root, path)) {
        node->setVisible(visible);
    }
}

inline void OnClick(engine::Node* root, const std::string& path, std::function<void()> action) {
    if (auto* widget = Find<engine::ui::Widget>(root, path)) {
        widget->addClickEventListener([action](engine::Ref*) { action(); });
    }
}

// A layout whose pictures lie in the folder.
inline engine::Node* Load(const char* folder, const char* file) {
    ResourceUtil::PuseImageSearchPath(folder);
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    ResourceUtil::PopImageSearchPath();
    return node;
}

inline engine::Size Win() { return engine::Director::getInstance()->getWinSize(); }

// Where the node stands in the window; (-100, -100), which shows no hint, when it is missing.
inline engine::Vec2 WorldOf(engine::Node* node) {
    return node && node->getParent() ? node->getParent()->convertToWorldSpace(node->getPosition())
                                     : engine::Vec2(-100, -100);
}

// A page of a page view: the picture (none when img is "") sized to the page and centred on it.
inline engine::ui::Layout* PicturePage(const engine::Size& size, const std::string& img) {
    engine::ui::Layout* page = engine::ui::Layout::create();
    page->setContentSize(size);
    page->setPosition(engine::Vec2(0, 0));
    IconNode* picture = IconNode::create();
    picture->SetIconSize(static_cast<int>(size.width), static_cast<int>(size.height));
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    if (!img.empty()) {
        picture->LoadFromLocal(img);
    }
    picture->setPosition(engine::Vec2(size.width / 2, size.height / 2));
    page->addChild(picture);
    return page;
}

}  // namespace parts
}  // namespace reading
}  // namespace tolvane

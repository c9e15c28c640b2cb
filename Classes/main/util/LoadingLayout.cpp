#include "util/LoadingLayout.h"

#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/Text.h"
#include "util/AnimUtil.h"
#include "util/ResourceUtil.h"

namespace {

template <class T>
T* FindWidget(engine::Node* root, const char* name) {
    return root ? dynamic_cast<T*>(root->findChildByName(name)) : nullptr;
}

}  // namespace

bool LoadingLayout::Load(engine::Node* parent) {
    ResourceUtil::PuseImageSearchPath("teaching/examine_loading");
    m_root = engine::ui::LayoutLoader::createNode("bg.csb");
    ResourceUtil::PopImageSearchPath();
    if (!m_root) {
        return false;
    }
    AnimUtil::PlayNodeAnim(m_root);
    parent->addChild(m_root);
    return true;
}

void LoadingLayout::UpdateTitle(const std::string& title) {
    if (engine::ui::Text* text = FindWidget<engine::ui::Text>(m_root, "txtTitle")) {
        text->setString(title);
    }
}

void LoadingLayout::UpdateProgress(int percent) {
    if (engine::ui::LoadingBar* bar = FindWidget<engine::ui::LoadingBar>(m_root, "LoadingBar_1")) {
        bar->setPercent(static_cast<float>(percent));
    }
    if (engine::ui::Text* label = FindWidget<engine::ui::Text>(m_root, "Text_1")) {
        label->setString(std::to_string(percent) + "%");
    }
}

void LoadingLayout::ShowProgressBar(bool visible) {
    for (const char* name : {"Image_10", "LoadingBar_1", "Text_1"}) {
        if (engine::Node* node = FindWidget<engine::Node>(m_root, name)) {
            node->setVisible(visible);
        }
    }
}

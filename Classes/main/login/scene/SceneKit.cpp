#include "login/scene/SceneKit.h"

#include <utility>

#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Text.h"
#include "util/ResourceUtil.h"

namespace loginscene {

const HeProvince kHeProvinces[kHeProvinceCount] = {
    {"广东", "guangdong"}, {"浙江", "zhejiang"}, {"宁夏", "ningxia"}, {"山西", "shanxi"},   {"山东", "shandong"},
    {"云南", "yunnan"},    {"江苏", "jiangsu"},  {"安徽", "anhui"},   {"辽宁", "liaoning"},
};

engine::Node* LoadLayout(const std::string& file, const std::string& folder) {
    ResourceUtil::PuseImageSearchPath(folder);
    engine::Node* node = engine::ui::LayoutLoader::createNode(file);
    ResourceUtil::PopImageSearchPath();
    return node;
}

bool OnClick(engine::Node* root, const std::string& name, std::function<void()> click) {
    auto* widget = Find<engine::ui::Widget>(root, name);
    if (!widget) {
        return false;
    }
    widget->addClickEventListener([click = std::move(click)](engine::Ref*) { click(); });
    return true;
}

void SetText(engine::Node* root, const std::string& name, const std::string& text) {
    if (auto* label = Find<engine::ui::Text>(root, name)) {
        label->setString(text);
    }
}

engine::Scene* WrapInScene(engine::Node* layer, const std::string& name) {
    engine::Scene* scene = engine::Scene::create();
    scene->setName(name);
    if (layer) {
        scene->addChild(layer);
    }
    return scene;
}

void ListTouch::Attach(engine::ui::ListView* list) {
    list->jumpToBottom();
    list->setBackGroundColorOpacity(0);
    list->setBounceEnabled(false);
    list->setSwallowTouches(false);
    list->setScrollBarEnabled(false);
    list->addTouchEventListener([this, list](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        switch (type) {
        case engine::ui::Widget::TouchEventType::BEGAN:
            m_touching = true;
            break;
        case engine::ui::Widget::TouchEventType::MOVED:
            if (list->getTouchBeganPosition().distance(list->getTouchMovePosition()) > 10.0f) {
                m_moved = true;
            }
            break;
        case engine::ui::Widget::TouchEventType::ENDED:
        case engine::ui::Widget::TouchEventType::CANCELED:
            m_touching = false;
            m_moved = false;
            break;
        }
    });
}

}  // namespace loginscene

#include "login/scene/SceneKit.h"

#include <utility>

#include "engine/base/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/event/Touch.h"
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

engine::ui::EditBox* AddEditBox(engine::Node* root, const std::string& nodeName, const EditBoxLook& look,
                                engine::ui::EditBoxDelegate* delegate) {
    engine::Node* node = Find(root, nodeName);
    if (!node) {
        return nullptr;
    }
    const engine::Size size = node->getContentSize();
    engine::ui::EditBox* box = engine::ui::EditBox::create(size);
    box->setFontSize(look.fontSize);
    box->setAnchorPoint(engine::Vec2(0, 0.5f));
    box->setPosition(engine::Vec2(0, size.height / 2));
    box->setFontColor(engine::Color3B(0, 0, 0));
    box->setPlaceHolder(look.placeholder);
    box->setPlaceholderFontColor(engine::Color3B(240, 240, 240));
    box->setPlaceholderFontSize(look.fontSize);
    box->setMaxLength(look.maxLength);
    box->setTag(look.tag);
    box->setInputFlag(look.flag);
    box->setInputMode(look.mode);
    box->setReturnType(engine::ui::EditBox::KeyboardReturnType::DONE);
    box->setDelegate(delegate);
    node->addChild(box);
    return box;
}

void ShowDeleteButton(engine::Node* root, const std::string& buttonName, const std::string& nodeName,
                      engine::ui::EditBox* box, bool visible) {
    engine::Node* button = Find(root, buttonName);
    engine::Node* node = Find(root, nodeName);
    if (!button || !box || !node) {
        return;
    }
    button->setVisible(visible);
    engine::Size size = node->getContentSize();
    if (visible) {
        size.width -= button->getContentSize().width;
    }
    box->setContentSize(size);
}

void HideWhenTouchedOutside(engine::Node* root, const std::string& buttonName, engine::Touch* touch) {
    engine::Node* button = Find(root, buttonName);
    if (!button) {
        return;
    }
    const engine::Size size = button->getContentSize();
    const engine::Rect own(0, 0, size.width, size.height);
    if (!own.containsPoint(button->convertToNodeSpace(touch->getLocation()))) {
        button->setVisible(false);
    }
}

void ListenToTouches(engine::Node* layer, std::function<bool(engine::Touch*)> began) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [began = std::move(began)](engine::Touch* touch, engine::Event*) { return began(touch); };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, layer);
}

boost::property_tree::ptree TextParts(std::initializer_list<std::pair<const char*, std::string>> members) {
    boost::property_tree::ptree parts;
    for (const auto& member : members) {
        parts.push_back(std::make_pair(member.first, boost::property_tree::ptree(member.second)));
    }
    return parts;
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

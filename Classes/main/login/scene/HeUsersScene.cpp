#include "login/scene/HeUsersScene.h"

#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"

engine::Scene* HeUsersScene::createScene(IDelegate* delegate) {
    HeUsersScene* layer = HeUsersScene::create();
    if (layer) {
        layer->m_pDelegate = delegate;
    }
    return loginscene::WrapInScene(layer, "HeUsersScene");
}

bool HeUsersScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    m_pRoot = loginscene::LoadLayout("user.csb");
    if (m_pRoot) {
        addChild(m_pRoot);
    }
    loginscene::OnClick(m_pRoot, "btnBack", [this] {
        if (m_pDelegate) {
            m_pDelegate->OnHeUsersBack();
        }
    });
    SetList();
    return true;
}

void HeUsersScene::SetList() {
    for (const loginscene::HeProvince& province : loginscene::kHeProvinces) {
        m_provinces.AddToTail(province.name);
    }
    auto* list = loginscene::Find<engine::ui::ListView>(m_pRoot, "list");
    if (!list) {
        return;
    }
    m_listTouch.Attach(list);
    for (int i = 0; i < m_provinces.Count(); ++i) {
        list->pushBackCustomItem(static_cast<engine::ui::Widget*>(CreateName(m_provinces[i], i)));
    }
}

engine::Node* HeUsersScene::CreateName(const std::string& province, int index) {
    engine::ui::Layout* row = engine::ui::Layout::create();
    // Tagged like the account rows, so that a row can be named.
    row->setTag(index + kRowTagBase);
    engine::Node* content = loginscene::LoadLayout("userinside.csb");
    if (!content) {
        return row;
    }
    if (auto* button = loginscene::Find<engine::ui::Button>(content, "btn")) {
        button->setSwallowTouches(false);
        button->setUserData(loginscene::IndexData(index));
        button->addClickEventListener([this](engine::Ref* sender) { Select(static_cast<engine::Node*>(sender)); });
        row->setContentSize(button->getContentSize());
    }
    loginscene::SetText(content, "txt", province + "和教育用户");
    row->addChild(content);
    return row;
}

void HeUsersScene::Select(engine::Node* button) {
    if (!m_listTouch.IsTap()) {
        return;
    }
    const int index = loginscene::DataIndex(button);
    if (m_pDelegate && index >= 0 && index < m_provinces.Count()) {
        m_pDelegate->OnHeUsersSelect(m_provinces[index]);
    }
}

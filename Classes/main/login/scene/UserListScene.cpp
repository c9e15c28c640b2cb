#include "login/scene/UserListScene.h"

#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/ListView.h"
#include "login/scene/UserIcon.h"

engine::Scene* UserListScene::createScene(IDelegate* delegate, const CUtlVector<data_t>& accounts) {
    UserListScene* layer = UserListScene::create();
    if (layer) {
        layer->m_pDelegate = delegate;
        layer->SetList(accounts);
    }
    return loginscene::WrapInScene(layer, "UserListScene");
}

void UserListScene::SetList(const CUtlVector<data_t>& accounts) {
    m_accounts.RemoveAll();
    for (int i = 0; i < accounts.Count(); ++i) {
        m_accounts.AddToTail(accounts[i]);
    }
}

bool UserListScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    m_pRoot = loginscene::LoadLayout("role.csb");
    if (m_pRoot) {
        addChild(m_pRoot);
    }
    loginscene::OnClick(m_pRoot, "btnBack", [this] {
        if (m_pDelegate) {
            m_pDelegate->OnUserListBack();
        }
    });
    if (auto* next = loginscene::Find<engine::ui::Button>(m_pRoot, "btnNext")) {
        next->setEnabled(false);
    }
    loginscene::OnClick(m_pRoot, "btnNext", [this] { Next(); });
    return true;
}

void UserListScene::onEnter() {
    engine::Layer::onEnter();

    engine::Node* title1 = loginscene::Find(m_pRoot, "title_1");
    engine::Node* title2 = loginscene::Find(m_pRoot, "title_2");
    if (title1 && title2 && m_pDelegate) {
        const int param = m_pDelegate->GetUserListParam();
        title1->setVisible(param == 1 || param == 3);
        title2->setVisible(param == 2 || param == 4);
    }

    auto* list = loginscene::Find<engine::ui::ListView>(m_pRoot, "container");
    if (!list) {
        return;
    }
    m_listTouch.Attach(list);
    // Entering again shows the rows once.
    list->removeAllItems();
    float rowsHeight = 0.0f;
    for (int i = 0; i < m_accounts.Count(); ++i) {
        engine::ui::Layout* row = CreateUser(m_accounts[i], i);
        list->pushBackCustomItem(row);
        rowsHeight += row->getContentSize().height;
    }
    engine::Node* next = loginscene::Find(m_pRoot, "btnNext");
    if (next && rowsHeight < list->getContentSize().height) {
        // Under the last row.
        m_fNextY = (list->getPositionY() - rowsHeight - 25.0f) - next->getContentSize().height * 0.5f;
        next->setPositionY(m_fNextY);
    }
}

engine::ui::Layout* UserListScene::CreateUser(const data_t& account, int index) {
    engine::ui::Layout* row = engine::ui::Layout::create();
    engine::Node* content = loginscene::LoadLayout("roleinside.csb");
    if (content) {
        content->setName("role");
        if (engine::Node* bg = content->getChildByName("bg")) {
            const engine::Size size = bg->getContentSize();
            row->setContentSize(engine::Size(size.width, size.height + 5));
            if (auto* button = loginscene::Find<engine::ui::Button>(bg, "btn")) {
                button->setSwallowTouches(false);
                button->setUserData(loginscene::IndexData(index));
                button->addClickEventListener([this](engine::Ref* sender) { Select(static_cast<engine::Node*>(sender)); });
            }
            engine::Node* iconBg = loginscene::Find(bg, "icon_bg");
            if (engine::Node* icon = loginscene::Find(iconBg, "icon")) {
                UserIcon* picture = UserIcon::create();
                icon->addChild(picture);
                picture->LoadImage(account.avatar, iconBg->getContentSize());
            }
            loginscene::SetText(bg, "txtName", account.trueName);
            loginscene::SetText(bg, "txtSchool", account.schoolName);
            loginscene::SetText(bg, "txtPosition", account.userType != 0 ? "教师" : "学生");
            if (engine::Node* mark = loginscene::Find(bg, "selected")) {
                mark->setVisible(false);
            }
        }
    }
    row->setTag(index + kRowTagBase);
    if (content) {
        row->addChild(content);
    }
    return row;
}

void UserListScene::Select(engine::Node* button) {
    // A finger that slid over the row is a scroll, not a choice.
    if (!m_listTouch.IsTap()) {
        return;
    }
    SetSelected(m_nSelected, false);
    m_nSelected = loginscene::DataIndex(button);
    SetSelected(m_nSelected, true);
    if (auto* next = loginscene::Find<engine::ui::Button>(m_pRoot, "btnNext")) {
        next->setEnabled(true);
    }
}

void UserListScene::SetSelected(int index, bool selected) {
    if (index < 0 || index >= m_accounts.Count()) {
        return;
    }
    engine::Node* list = loginscene::Find(m_pRoot, "container");
    engine::Node* row = list ? list->getChildByTag(index + kRowTagBase) : nullptr;
    engine::Node* role = row ? row->getChildByName("role") : nullptr;
    engine::Node* bg = role ? role->getChildByName("bg") : nullptr;
    if (engine::Node* mark = bg ? bg->getChildByName("selected") : nullptr) {
        mark->setVisible(selected);
    }
}

void UserListScene::Next() {
    if (m_pDelegate && m_nSelected >= 0 && m_nSelected < m_accounts.Count()) {
        m_pDelegate->OnUserListSelect(m_accounts[m_nSelected]);
    }
}

#include "login/scene/ScanningScene.h"

#include "login/scene/SceneKit.h"
#include "util/AnimUtil.h"
#include "util/AppSettings.h"
#include "util/CUtlMap.h"

namespace {

bool StringLess(const std::string& a, const std::string& b) { return a < b; }

// Each province's portal address is a setting named after the province's pinyin.
void BuildPortals(CUtlMap<std::string, std::string>& portals) {
    for (const loginscene::HeProvince& province : loginscene::kHeProvinces) {
        portals.Insert(province.name, AppSettings::Get(std::string(AppSettings::kProvincePortalPrefix) + province.pinyin));
    }
}

}  // namespace

engine::Scene* ScanningScene::createScene(IDelegate* delegate) {
    ScanningScene* layer = ScanningScene::create();
    if (layer) {
        layer->m_pDelegate = delegate;
    }
    return loginscene::WrapInScene(layer, "ScanningScene");
}

bool ScanningScene::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    m_pRoot = loginscene::LoadLayout("scanning.csb");
    AnimUtil::PlayNodeAnim(m_pRoot);
    if (m_pRoot) {
        addChild(m_pRoot);
    }
    loginscene::OnClick(m_pRoot, "btnScan", [this] {
        if (m_pDelegate) {
            m_pDelegate->OnScanning();
        }
    });
    loginscene::OnClick(m_pRoot, "btnBack", [this] {
        if (m_pDelegate) {
            m_pDelegate->OnScanningBack();
        }
    });
    return true;
}

void ScanningScene::onEnter() {
    engine::Layer::onEnter();
    CUtlMap<std::string, std::string> portals(StringLess);
    BuildPortals(portals);
    std::string name;
    if (m_pDelegate) {
        m_pDelegate->GetHeName(name);
    }
    loginscene::SetText(m_pRoot, "txtTitle", name + "和教育用户");
    loginscene::SetText(m_pRoot, "txt", "①请先用电脑登录" + name + "和教育网站并打开Tessaly；");
    const auto found = portals.Find(name);
    if (found != portals.InvalidIndex()) {
        loginscene::SetText(m_pRoot, "Text_1", name + "和教育网址:" + portals[found]);
    }
}

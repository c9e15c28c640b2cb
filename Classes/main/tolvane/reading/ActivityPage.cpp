/*
 * Holds what the activity pages share: the scene's lifetime, the star report and the back key.
 * ShowScene takes a reference on the scene that the destructor gives back. A page with a screen
 * keeps a pointer to it, and OnShutdown cuts the link on both sides before the base class shuts
 * down.
 */
#include "tolvane/reading/ActivityPage.h"

#include <utility>

#include "engine/2d/Scene.h"
#include "tolvane/reading/ActivityFiles.h"
#include "util/HttpRequestUtil.h"
#include "util/JniUtil.h"
#include "vesk/Vesk.h"

namespace tolvane {
namespace reading {

ActivityPage::ActivityPage(GameState::IDelegate* parent, const boost::property_tree::ptree* entry,
                           std::string pakPath, int rid, std::string userId, const char* what, int stars)
    : GameState(parent),
      m_entry(entry),
      m_pakPath(std::move(pakPath)),
      m_rid(rid),
      m_userId(std::move(userId)),
      m_stars(stars) {
    // Package "pak" with folder "a" gives "pak/a/"; without an entry the root is "pak//".
    m_root = m_pakPath + "/" + (m_entry ? ActivityFiles::Text(*m_entry, "dir", what) : std::string()) + "/";
}

ActivityPage::~ActivityPage() {
    if (m_scene) {
        m_scene->release();
    }
}

bool ActivityPage::IsSecondGeneration() const { return m_entry && m_entry->find("version") != m_entry->not_found(); }

void ActivityPage::ShowScene(engine::Scene* scene) {
    m_scene = scene;
    m_scene->retain();
    if (m_delegate) {
        m_delegate->ChangeScene(m_scene, 0);
    }
}

void ActivityPage::SendStar(int type) {
    // Kept before the request goes out, so the page counts three stars whatever becomes of it.
    m_stars = 3;
    HttpRequestUtil::Instance()->Req(TolvaneUrl + "/IOS/NewQRLMReadUserStarAdd?rid=" +
                                         Vesk::UrlEncodeComponent(Vesk::MakeNumberString(m_rid)) + "&userid=" +
                                         Vesk::UrlEncodeComponent(m_userId) + "&typeid=" +
                                         Vesk::MakeNumberString(type) + "&star=3",
                                     nullptr);
}

void ScreenActivityPage::BaseUI::OnBack() {}

void ScreenActivityPage::OnShutdown() {
    if (m_ui) {
        m_ui->Forget();
        m_ui = nullptr;
    }
    GameState::OnShutdown();
}

void ScreenActivityPage::OnAction(const std::string& name) {
    if (name != "key_back" || m_backRequested) {
        return;
    }
    // Set before the screen is asked, so a repeated key changes nothing even while the screen is
    // still leaving.
    m_backRequested = true;
    if (m_ui) {
        m_ui->OnBack();
    } else {
        Back();
    }
}

}  // namespace reading
}  // namespace tolvane

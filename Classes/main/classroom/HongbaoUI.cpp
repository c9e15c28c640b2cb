/*
 * Builds the popup from its layout and wires its two buttons. Close removes the popup; go first
 * opens the activity page for the signed-in user on the running scene, then takes the same closing
 * path. The popup keeps no state of its own, and the page belongs to the scene, so it outlives the
 * popup.
 */
#include "classroom/HongbaoUI.h"

#include "base/Spew.h"
#include "classroom/WebViewPage.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Widget.h"
#include "examine/ExamineBoardUtil.h"
#include "game/ReleaseAfterPass.h"
#include "player/CurrentUser.h"
#include "util/AppSettings.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"
#include "vesk/Vesk.h"

HongbaoUI* HongbaoUI::CreateUI() { return create(); }

bool HongbaoUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    // The search path is popped before the null check, so a missing layout leaves no extra folder
    // behind.
    ResourceUtil::PuseImageSearchPath(kFolder);
    engine::Node* layout = engine::ui::LayoutLoader::createNode("hongbaoUI.csb");
    ResourceUtil::PopImageSearchPath();
    if (!layout) {
        Warning("HongbaoUI: hongbaoUI.csb is missing\n");
        return false;
    }
    addChild(layout);
    if (auto* close = ExamineBoardUtil::Find<engine::ui::Widget>(layout, "btnClose")) {
        close->addClickEventListener([this](engine::Ref*) { OnClickClose(); });
    }
    if (auto* go = ExamineBoardUtil::Find<engine::ui::Widget>(layout, "btnGo")) {
        go->addClickEventListener([this](engine::Ref*) { OnClickGo(); });
    }
    return true;
}

std::string HongbaoUI::ActivityUrl(const std::string& userId) {
    // The site logs the child in by this id alone; the address is never logged.
    return AppSettings::Get(AppSettings::kMainSiteRoot) + "/OL/WuShuiGongZhi/LoginOL?userCode=" +
           Vesk::UrlEncodeComponent(userId);
}

void HongbaoUI::OnClickClose() {
    // The click listener that leads here captures this popup, and removal may drop its last
    // reference, so the hold must come first.
    HoldUntilPassEnd(this);
    removeFromParent();
}

void HongbaoUI::OnClickGo() {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    // The tag keeps a second web page from being stacked on the first.
    if (scene && !scene->getChildByTag(WebViewPage::kTag)) {
        if (WebViewPage* page = WebViewPage::create()) {
            page->setPosition(engine::Vec2(0, 0));
            page->setTag(WebViewPage::kTag);
            page->setWebViewName("");
            page->setURL(ActivityUrl(player::userIdText()));
            SoundConfigUtil::StopMusic();
            scene->addChild(page);
        }
    }
    // Closes even when no page was opened; the music stops only when one was.
    OnClickClose();
}

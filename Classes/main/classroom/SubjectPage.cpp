#include "classroom/SubjectPage.h"

#include <cmath>
#include <vector>

#include "base/Spew.h"
#include "classroom/WebViewPage.h"
#include "crypto/md5.h"
#include "engine/2d/Scene.h"
#include "engine/base/Clock.h"
#include "engine/ui/widgets/Widget.h"
#include "examine/ExamineBoardUtil.h"
#include "player/CurrentUser.h"
#include "public/network/packet/PacketBase.h"
#include "util/AppSettings.h"
#include "util/ListViewWrapper.h"
#include "util/SoundConfigUtil.h"
#include "util/StringUtil.h"
#include "vesk/Vesk.h"

SubjectPage::SubjectPage(IDelegate* parent) : GameState(parent), m_parent(parent) {}

SubjectPage::~SubjectPage() {
    if (m_scene) {
        if (m_scene->GetClickListener() == this) m_scene->SetClickListener(nullptr);
        m_scene->release();
    }
}

void SubjectPage::OnInit() {
    GameState::OnInit();
    bool made = false;
    m_scene = HomePageScene::Acquire(m_parent, made);
    if (m_scene) {
        // On its own new scene the row shows at once; on the running home the menu changes over to it.
        m_scene->SetClickListener(this);
        m_scene->setStatus(GetSubjectName(), !made);
    }
}

void SubjectPage::OnShutdown() {
    // A board left open must not report to a page that is gone.
    CloseBoards();
    if (m_scene) {
        if (m_scene->GetClickListener() == this) m_scene->SetClickListener(nullptr);
        m_scene->release();
        m_scene = nullptr;
    }
    GameState::OnShutdown();
    m_parent = nullptr;
}

void SubjectPage::CloseBoards() {
    if (!m_scene) {
        return;
    }
    std::vector<KongZiBoardUI*> boards;
    for (engine::Node* child : m_scene->getChildren()) {
        if (auto* board = dynamic_cast<KongZiBoardUI*>(child)) boards.push_back(board);
    }
    for (KongZiBoardUI* board : boards) {
        board->OnClickClose();
    }
}

void SubjectPage::SendPacket(PacketBase&) {}

void SubjectPage::OnAction(const std::string& name) {
    if (GameState* child = m_children.GetGameState()) {
        child->OnAction(name);
        return;
    }
    if (m_contestOpen || name != "key_back") {
        return;
    }
    HomePageScene* layer = HomePageScene::Running();
    if (auto* page = layer ? dynamic_cast<WebViewPage*>(layer->getChildByTag(WebViewPage::kTag)) : nullptr) {
        page->Close();
        return;
    }
    ChangeState("home", 0, 0);
}

void SubjectPage::ChangeState(const std::string& name, int a, int b) {
    if (m_parent) m_parent->ChangeState(name, a, b);
}

void SubjectPage::ChangeState(const std::string& name, const std::string& text, const std::string& extra) {
    if (m_parent) m_parent->ChangeState(name, text, extra);
}

void SubjectPage::RunCmd(const std::string& name, int value) {
    if (m_parent) m_parent->RunCmd(name, value);
}

void SubjectPage::AddPacketHandler(NiPointer<PacketHandler>) {}

void SubjectPage::RemovePacketHandler(NiPointer<PacketHandler>) {}

void SubjectPage::ChangeScene(void* scene, int transition) {
    if (m_parent) m_parent->ChangeScene(scene, transition);
}

void SubjectPage::SendBeatMonsterNumber(int kind, int score, int value) {
    PacketBase packet(0, kBeatMonsterCmd);
    packet.GetBody().PutInt(kind);
    packet.GetBody().PutInt(score);
    packet.GetBody().PutInt(value);
    if (m_parent) {
        m_parent->SendSceneCmd(packet);
    }
    m_contestOpen = false;
}

void SubjectPage::OnKongZiDaTiStarted() { m_contestOpen = true; }

void SubjectPage::OnKongZiBoardClosed() { m_contestOpen = false; }

engine::Node* SubjectPage::GetButton(const std::string& name) {
    HomePageScene* layer = HomePageScene::Running();
    return layer && layer->GetRow() ? ExamineBoardUtil::FindNode(layer->GetRow(), name) : nullptr;
}

void SubjectPage::GetButtonNames(CUtlVector<std::string>&) {}

void SubjectPage::OnClickButton(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    if (!node) {
        return;
    }
    const std::string name = node->getName();
    if (name == "rudadazezevu") {
        OpenLessons(button);
    } else if (name == "zhili") {
        OpenRankBoard();
    } else {
        OnClickSubjectButton(name);
    }
}

void SubjectPage::OnClickClose(engine::Ref*) { ChangeState("home", 0, 0); }

void SubjectPage::OpenLessons(engine::Ref* button) {
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(button)) {
        widget->setEnabled(false);
    }
    ChangeState("tbkt", GetSubject(), 0);
}

void SubjectPage::OpenVideoLibrary(const std::string& name, int back) {
    std::vector<std::string> parts;
    StringUtil::Split(name, "_", parts);
    if (parts.size() == 2) {
        ChangeState("fable", Vesk::atoi(parts[1].c_str()), back);
    }
}

std::string SubjectPage::SignedPageUrl(const std::string& userId, int appId, int64_t now) {
    const std::string app = std::to_string(appId);
    const std::string unix = std::to_string(now);
    // The site signs the three values as they stand, one after the other.
    const std::string token = MD5Hex(userId + app + unix);
    return AppSettings::Get(AppSettings::kMainSiteRoot) + "/MyAccount/appgo?uid=" + Vesk::UrlEncodeComponent(userId) +
           "&appid=" + app + "&unix=" + unix + "&stoken=" + token;
}

const char* SubjectPage::WebPageTitle(int appId) {
    switch (appId) {
    case 2:
        return "诵读";
    case 3:
        return "点读";
    case 4:
        return "随身听";
    case 6:
        return "成语故事";
    case 7:
        return "口算游乐场";
    default:
        return "";
    }
}

void SubjectPage::OpenH5Web(int appId) {
    HomePageScene* layer = HomePageScene::Running();
    if (!layer || layer->getChildByTag(WebViewPage::kTag)) {
        return;
    }
    WebViewPage* page = WebViewPage::create();
    if (!page) {
        return;
    }
    const auto now = static_cast<int64_t>(std::floor(engine::Clock::get().wallTime()));
    page->setPosition(engine::Vec2(0, 0));
    page->setTag(WebViewPage::kTag);
    page->setWebViewName(WebPageTitle(appId));
    page->setURL(SignedPageUrl(player::userIdText(), appId, now));
    SoundConfigUtil::StopMusic();
    layer->addChild(page);
}

void SubjectPage::OpenRankBoard() {
    HomePageScene* layer = HomePageScene::Running();
    if (!layer) {
        return;
    }
    ConfirmTheAgreement* agreement = ConfirmTheAgreement::creatUI();
    agreement->SetAddNode(layer);
    agreement->SetDelegate(this);  // builds the board and frees the agreement
}

void SubjectPage::menuReturnCallback(engine::Ref*) { ChangeState("home", 0, 0); }

void SubjectPage::OnTouchListView(engine::Ref* sender, int type) {
    TapOrDrag::OnTouch(dynamic_cast<engine::ui::Widget*>(sender), static_cast<engine::ui::Widget::TouchEventType>(type),
                       m_listTouching, m_listDragged);
}

void YuWenPage::GetButtonNames(CUtlVector<std::string>& names) { names = HomePageScene::RowNames("yuwen"); }

void YuWenPage::OnClickSubjectButton(const std::string& name) {
    if (name == "chengyu") {
        OpenH5Web(6);
    } else if (name == "jingdian") {
        OpenH5Web(2);
    } else {
        OpenVideoLibrary(name, 1);
    }
}

void YuWenPage::menuSongDuCallback(engine::Ref*) { OpenH5Web(2); }

void YuWenPage::menuYuYanGuShiCallback(engine::Ref* sender) {
    if (auto* widget = dynamic_cast<engine::ui::Widget*>(sender)) {
        widget->setEnabled(false);
    }
    ChangeState("fable", 0, 1);
}

void YuWenPage::OnTouchButton(engine::Ref* sender, int type) {
    using Type = engine::ui::Widget::TouchEventType;
    if (static_cast<Type>(type) == Type::ENDED || static_cast<Type>(type) == Type::CANCELED) {
        Msg("%s, %d\n", "YuWenPage::OnTouchButton", type);
        Msg("%s, %d\n", "rudadazezevu", GetSubject());
        OpenLessons(sender);
    }
}

void MathPage::GetButtonNames(CUtlVector<std::string>& names) { names = HomePageScene::RowNames("math"); }

void MathPage::OnClickSubjectButton(const std::string& name) {
    if (name == "rozodor") {
        OpenH5Web(7);
    }
}

void EnglishPage::GetButtonNames(CUtlVector<std::string>& names) { names = HomePageScene::RowNames("English"); }

void EnglishPage::OnClickSubjectButton(const std::string& name) {
    if (name == "diandu") {
        OpenH5Web(3);
    } else if (name == "suisheng") {
        OpenH5Web(4);
    } else {
        OpenVideoLibrary(name, 2);
    }
}

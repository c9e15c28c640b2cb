/*
 * Fetches a grade's challenges, lays them out in pages and, after a check of the child's play
 * count, starts the chosen one. Entering the screen sends the list request; its reply fills
 * m_challenges, and UpdateChallengNodeList builds the pages from it. A tap on a challenge stores
 * its index in m_selected and asks for the play count, whose reply opens the game, leaves, or lets
 * the child tap again. m_inputEnabled stays off while that reply is awaited. The screen reaches
 * the state through m_state, which is null once the state has let go.
 */
#include "rozodor/SelectLeiZhu.h"

#include <algorithm>
#include <exception>
#include <new>
#include <sstream>
#include <utility>

#include <boost/property_tree/json_parser.hpp>

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/base/Director.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/widgets/Layout.h"
#include "engine/ui/widgets/PageView.h"
#include "engine/ui/widgets/Text.h"
#include "engine/ui/widgets/Widget.h"
#include "strings/JsonDepth.h"
#include "util/JniUtil.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"
#include "util/UrlUtil.h"
#include "zldbp/Lobby.h"

namespace rozodor {

namespace {

void SetText(engine::Node* parent, const char* name, const std::string& text) {
    if (auto* widget = parent ? dynamic_cast<engine::ui::Text*>(parent->getChildByName(name)) : nullptr) {
        widget->setString(text);
    }
}

}  // namespace

// Returns true for a reply that could be read, even one without challenges; on false the list is
// empty, as it is reset first and filled only after the checks. Members that a challenge lacks are
// added up in missingMembers and do not make the reading fail.
bool ReadChallengeList(const std::string& body, ChallengeList& list) {
    list = ChallengeList();
    boost::property_tree::ptree tree;
    try {
        // Checked before parsing, because read_json descends recursively and deep nesting could
        // exhaust the stack.
        if (JsonNestedTooDeeply(body)) {
            return false;
        }
        std::istringstream in(body);
        boost::property_tree::read_json(in, tree);
    } catch (const std::exception&) {
        return false;
    }
    const auto code = tree.get_optional<int>("ResultCode");
    // A missing ResultCode, or one that is not an int, counts as failure just like any value but
    // 1.
    if (!code || *code != 1) {
        return false;
    }
    list.other = tree.get<int>("Other", 0);
    const auto value = tree.get_child_optional("Value");
    if (!value) {
        return true;
    }
    for (const auto& element : *value) {
        // Only the elements of an array: they have no names.
        if (!element.first.empty()) {
            continue;
        }
        NiPointer<ChallengeInfo> challenge = new ChallengeInfo();
        challenge->Parse(element.second, &list.missingMembers);
        list.challenges.push_back(challenge);
    }
    return true;
}

// ---- state

SelectLeiZhu::SelectLeiZhu(GameState::IDelegate* parent, IDelegate* module, int grade, int lastGameId,
                           const std::string& userId)
    : GameState(parent), m_grade(grade), m_lastGameId(lastGameId), m_userId(userId), m_module(module) {}

void SelectLeiZhu::OnInit() {
    GameState::OnInit();
    m_screen.Show(m_delegate, UI::createScene(this), &UI::ClearState);
}

void SelectLeiZhu::OnShutdown() {
    m_screen.Release();
    m_module = nullptr;
    GameState::OnShutdown();
}

void SelectLeiZhu::OnSelectChallenge(NiPointer<ChallengeInfo> challenge) {
    if (m_module) {
        // Saved before the change of state, because the module hands its saved challenge to the
        // game state it builds for "Game".
        m_module->SaveSelectedChallengeInfo(std::move(challenge));
    }
    if (GameState::IDelegate* parent = m_delegate) {
        parent->ChangeState("Game", m_grade, 0);
    }
}

void SelectLeiZhu::OnChangeGrade() {
    if (GameState::IDelegate* parent = m_delegate) {
        parent->ChangeState("SelectGrade", m_grade, 0);
    }
}

void SelectLeiZhu::Exit(int code) {
    if (GameState::IDelegate* parent = m_delegate) {
        parent->ChangeState("Exit", code, 0);
    }
}

// ---- screen

engine::Scene* SelectLeiZhu::UI::createScene(SelectLeiZhu* state) {
    return SceneHoldingScreen(new (std::nothrow) UI(state), "SelectLeiZhu");
}

std::string SelectLeiZhu::UI::GradeText(int grade) {
    static const char* const kNumerals[] = {"一", "二", "三", "四", "五", "六"};
    return grade >= 1 && grade <= 6 ? std::string(kNumerals[grade - 1]) + "年级" : std::string();
}

// Spreads three slots of 266 (798 in all) with four equal gaps and returns the middle of a slot.
// For a width of 1280 the gap is 482 * 0.25 = 120.5, cut to 120, so the places 0, 1 and 2 give
// 253, 639 and 1025.
float SelectLeiZhu::UI::ChallengeX(float screenWidth, int indexOnPage) {
    const int m = static_cast<int>((screenWidth - 798) * 0.25f);
    return static_cast<float>(m + 133 + indexOnPage * (m + 266));
}

// Requests carry this screen as a plain pointer for their callback, so it must be withdrawn before
// the object goes, even if onExit never ran.
SelectLeiZhu::UI::~UI() { HttpRequestUtil::Instance()->RemoveCallback(this); }

bool SelectLeiZhu::UI::init() {
    if (!engine::Layer::init()) {
        return false;
    }
    // Made before the layout is loaded, so that m_wrap exists even when the layout is missing;
    // later methods use it unchecked.
    m_wrap = new PageViewWrap(this);
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("ks_leizhu.csb");
    ResourceUtil::PopImageSearchPath();
    if (m_root) {
        addChild(m_root);
    } else {
        Warning("SelectLeiZhu: ks_leizhu.csb is missing\n");
    }
    return true;
}

void SelectLeiZhu::UI::onEnter() {
    engine::Layer::onEnter();
    // A second entry neither adds the listeners again nor asks for the list anew.
    if (m_entered || !m_root) {
        return;
    }
    m_entered = true;
    if (auto* back = dynamic_cast<engine::ui::Widget*>(m_root->getChildByName("Button_3"))) {
        back->addClickEventListener([this](engine::Ref* button) { onClick(button); });
    }
    if (auto* grade = dynamic_cast<engine::ui::Widget*>(m_root->getChildByName("Button_4"))) {
        grade->addClickEventListener([this](engine::Ref* button) { OnGradeClick(button); });
        SetText(grade, "Text_25", GradeText(m_state ? m_state->GetGrade() : 0));
    }
    if (auto* pages = dynamic_cast<engine::ui::PageView*>(m_root->getChildByName("PageView_1"))) {
        m_wrap->InitPageView(pages);
    }
    SoundConfigUtil::AddSoundButton(this);
    ResourceUtil::PuseImageSearchPath(kMusicFolder);
    SoundConfigUtil::PlayBGM(kMusic);
    ResourceUtil::PopImageSearchPath();
    // Comes after InitPageView, as the reply's handler puts its pages into the wrapper's page
    // view.
    ReqChallengeInfoList();
}

void SelectLeiZhu::UI::onExit() {
    // Late play-count replies are dropped.
    HttpRequestUtil::Instance()->RemoveCallback(this);
    engine::Layer::onExit();
}

void SelectLeiZhu::UI::onClick(engine::Ref*) {
    // The back button shares this flag with the challenges: it does nothing while a play count is
    // awaited, and a second tap on it is ignored.
    if (!m_inputEnabled || !m_state) {
        return;
    }
    m_inputEnabled = false;
    m_state->OnBack();
}

void SelectLeiZhu::UI::OnGradeClick(engine::Ref*) {
    if (m_state) {
        m_state->OnChangeGrade();
    }
}

void SelectLeiZhu::UI::ReqChallengeInfoList() {
    if (!m_state) {
        return;
    }
    HttpLoadingUI* loading = HttpLoadingUI::CreateUI(this);
    if (!loading) {
        return;
    }
    loading->UpdateTitle(kLoadingTitle);
    loading->ShowProgressBar(false);
    addChild(loading);
    boost::property_tree::ptree parts;
    parts.put("Class", m_state->GetGrade());
    loading->Req(UrlUtil::MakeUrl("ArithmeticList", parts, UrlUtil::TYPE_EVENT), 0);
}

void SelectLeiZhu::UI::OnHttpLoadingReqDone(const std::string& body, int) {
    Log("arithmetic: challenge list reply, %zu bytes\n", body.size());
    ChallengeList list;
    const bool read = ReadChallengeList(body, list);
    // Taken over even when reading failed: the list is then empty, and the update below clears the
    // old pages.
    m_challenges = std::move(list.challenges);
    if (!read) {
        Warning("arithmetic: the challenge list could not be read\n");
        UpdateChallengNodeList();
        return;
    }
    if (list.missingMembers > 0) {
        Warning("arithmetic: the challenge list lacked %d members; read as 0 or empty\n", list.missingMembers);
    }
    SetText(m_root, "Text_2", std::to_string(list.other));
    UpdateChallengNodeList();
}

// A failed request leaves the module's screens, whereas a reply that cannot be read keeps the
// child here with no challenges shown.
void SelectLeiZhu::UI::OnHttpLoadingReqError(int) {
    if (m_state) {
        m_state->Exit(0);
    }
}

void SelectLeiZhu::UI::OnChallengeButtonClick(engine::Ref* button) {
    auto* node = dynamic_cast<engine::Node*>(button);
    if (!m_inputEnabled || !m_state || !node) {
        return;
    }
    // The tag is the index into m_challenges that UpdateChallengNodeList gave the button; the
    // range check keeps a tag that fits no challenge from being used.
    const int index = node->getTag();
    if (index < 0 || index >= static_cast<int>(m_challenges.size())) {
        return;
    }
    const NiPointer<ChallengeInfo>& challenge = m_challenges[static_cast<size_t>(index)];
    // The choose button lets touches through to the page view, so a click can also be part of a
    // swipe; the wrapper has to accept it as a tap.
    if (!challenge || !challenge->GetNode() || !m_wrap->CheckNodeClick(challenge->GetNode())) {
        return;
    }
    // Kept for OnGotData, since the reply does not say which challenge was tapped.
    m_selected = index;
    m_inputEnabled = false;
    SendGetGameCount();
}

void SelectLeiZhu::UI::SendGetGameCount() {
    if (!m_state) {
        return;
    }
    if (g_BaseAPIUrl.empty()) {
        Warning("arithmetic: the host named no base_api_url; no play count can be asked\n");
        // No request goes out, so no reply would turn input on again; it is done here.
        m_inputEnabled = true;
        return;
    }
    boost::property_tree::ptree parts;
    parts.put("userId", m_state->GetUserId());
    parts.put("gameId", 0);
    parts.put("category", 2);
    HttpRequestUtil::Instance()->Req(UrlUtil::MakeUrl("GetUserCanPlayGameCount", parts, UrlUtil::TYPE_BASE_API),
                                     this);
}

void SelectLeiZhu::UI::OnGotData(const std::vector<char>* body) {
    if (!m_state) {
        return;
    }
    // A null body is read as an empty text.
    const zldbp::PlayCount count = zldbp::ReadPlayCount(body ? std::string(body->begin(), body->end()) : "");
    // Used-up plays still let the child in when CheckAppleAudit() holds; when it does not, the
    // branch below leaves with code 1. Any other count, or a selection outside the list, turns
    // input back on.
    const bool mayPlay = count == zldbp::PlayCount::kEnter || (count == zldbp::PlayCount::kUsedUp && CheckAppleAudit());
    if (mayPlay && m_selected >= 0 && m_selected < static_cast<int>(m_challenges.size())) {
        m_state->OnSelectChallenge(m_challenges[static_cast<size_t>(m_selected)]);
    } else if (count == zldbp::PlayCount::kUsedUp && !mayPlay) {
        m_state->Exit(1);  // the host tells the child that today's plays are used up
    } else {
        m_inputEnabled = true;
    }
}

void SelectLeiZhu::UI::OnHttpRequestError(int) { m_inputEnabled = true; }

void SelectLeiZhu::UI::OnPageTurning(PageViewWrap*) { UpdatePageIndex(); }

// Rebuilds all pages from m_challenges. Page and place follow from the index: if kPerPage is 3,
// challenge 4 stands on page 1 at place 1. Nothing happens before a page view is set.
void SelectLeiZhu::UI::UpdateChallengNodeList() {
    engine::ui::PageView* pages = m_wrap->GetPageView();
    if (!pages) {
        return;
    }
    pages->removeAllPages();
    const float width = engine::Director::getInstance()->getWinSize().width;
    const int lastGameId = m_state ? m_state->GetLastGameId() : 0;
    engine::ui::Layout* page = nullptr;
    int current = 0;
    for (size_t i = 0; i < m_challenges.size(); ++i) {
        ChallengeInfo* challenge = m_challenges[i];
        const int onPage = static_cast<int>(i % kPerPage);
        if (onPage == 0) {
            // Absolute placement: the challenges stand at their x whatever a container's layout would do.
            page = engine::ui::Layout::create();
            page->setContentSize(pages->getContentSize());
            // Touches must pass through the page for the page view beneath to be dragged.
            page->setSwallowTouches(false);
            pages->addPage(page);
        }
        challenge->UpdateNode();
        engine::Node* node = challenge->GetNode();
        if (!node) {
            // The place is left empty; the later challenges keep theirs, so that tags still match
            // the indexes in m_challenges.
            continue;
        }
        // The page wrapper tells a tap on this page by the node's tag.
        node->setTag(static_cast<int>(i));
        if (auto* choose = dynamic_cast<engine::ui::Widget*>(node->getChildByName("Button_2"))) {
            // OnChallengeButtonClick receives the button, not the node around it, so the button
            // needs the index as well.
            choose->setTag(static_cast<int>(i));
            choose->setSwallowTouches(false);
            choose->addClickEventListener([this](engine::Ref* sender) { OnChallengeButtonClick(sender); });
        }
        node->setPosition(engine::Vec2(ChallengeX(width, onPage), 0));
        page->addChild(node);
        // A last id of 0 means no game was played and must not match a challenge whose id is 0. If
        // several challenges share the id, the page of the last one is opened.
        if (lastGameId != 0 && challenge->m_gameId == lastGameId) {
            current = static_cast<int>(i) / kPerPage;
        }
    }
    if (current > 0) {
        // Done after the loop, when the page to turn to has been added.
        pages->setCurrentPageIndex(current);
    }
    // Without pages the layout's indicator stays.
    if (!pages->getPages().empty()) {
        UpdatePageIndex();
    }
}

void SelectLeiZhu::UI::UpdatePageIndex() {
    engine::ui::PageView* pages = m_wrap->GetPageView();
    if (!pages || !m_root) {
        return;
    }
    // Pages are counted from 1 for the child: index 1 of four pages shows "2/4". An index of -1
    // would give 0 and is raised to 1.
    const long shown = std::max<long>(static_cast<long>(pages->getCurrentPageIndex()) + 1, 1);
    SetText(m_root, "Text_9", std::to_string(shown) + "/" + std::to_string(pages->getPages().size()));
}

}  // namespace rozodor

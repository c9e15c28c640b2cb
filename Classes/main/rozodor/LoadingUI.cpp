/*
 * Shows the versus screen while the questions are fetched, and hands the reply on once both the
 * reply and the minimum time are there. The constructor only stores its arguments; init builds the
 * layout, sends the request and starts the timed updates. Reply and error callbacks both end in
 * Exit, which either leaves or marks the reply as arrived for a later Update to finish. The m_done
 * flag makes the leaving happen once.
 */
#include "rozodor/LoadingUI.h"

#include <new>

#include <boost/property_tree/ptree.hpp>

#include "base/Spew.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/media/MessageBox.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "game/ReleaseAfterPass.h"
#include "util/AnimUtil.h"
#include "util/IconNode.h"
#include "util/ResourceUtil.h"
#include "util/SoundConfigUtil.h"
#include "util/UrlUtil.h"

namespace rozodor {

namespace {

void AddIcon(engine::Node* root, const char* holder, const std::string& url) {
    engine::Node* frame = root->findChildByName(holder);
    engine::Node* place = frame ? frame->findChildByName("Node_1") : nullptr;
    if (!place) {
        return;
    }
    IconNode* icon = IconNode::create();
    icon->SetIconSize(LoadingUI::kIconSize, LoadingUI::kIconSize);
    icon->LoadFromUrl(url);
    place->addChild(icon);
}

}  // namespace

LoadingUI::LoadingUI(IDelegate* delegate, NiPointer<ChallengeInfo> challenge)
    : m_delegate(delegate), m_challenge(std::move(challenge)) {}

LoadingUI::~LoadingUI() { StopWaiting(); }

LoadingUI* LoadingUI::create(IDelegate* delegate, NiPointer<ChallengeInfo> challenge) {
    auto* ui = new (std::nothrow) LoadingUI(delegate, std::move(challenge));
    // A failed init is deleted directly, since the object has not been given to autorelease yet.
    if (!ui || !ui->init()) {
        delete ui;
        return nullptr;
    }
    ui->autorelease();
    return ui;
}

bool LoadingUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("ks_vs.csb");
    ResourceUtil::PopImageSearchPath();
    if (m_root) {
        addChild(m_root);
        AddIcon(m_root, "FileNode_8", m_delegate ? m_delegate->GetMyAvatarUrl() : std::string());
        AddIcon(m_root, "FileNode_7", m_challenge && m_challenge->m_leiZhu ? m_challenge->m_leiZhu->m_icoUrl : "");
        AnimUtil::PlayNodeAnim(m_root->findChildByName("FileNode_1"));
        if (auto* bar = dynamic_cast<engine::ui::LoadingBar*>(m_root->findChildByName("LoadingBar_1"))) {
            bar->setPercent(0);
        }
    } else {
        Warning("rozodor::LoadingUI: ks_vs.csb is missing\n");
    }
    // Sent even when the layout is missing, so the delegate still gets its answer.
    ReqExamInfoList();
    SoundConfigUtil::StopBGM();
    return true;
}

void LoadingUI::ReqExamInfoList() {
    boost::property_tree::ptree parts;
    parts.put("GameId", m_challenge ? m_challenge->m_gameId : 0);
    HttpRequestUtil::Instance()->Req(UrlUtil::MakeUrl("ArithmeticSubjectList", parts, UrlUtil::TYPE_EVENT), this);
    m_elapsed = 0;
    // A repeated request restarts the clock but goes on with the updater already running.
    if (!m_updater) {
        m_updater = new FrameUpdater<LoadingUI>();
        m_updater->SetTarget(this);
        ScheduleFrameUpdater(m_updater, kInterval);
    }
}

// Both Exit and the destructor come through here; the pointer is cleared so that the second call
// does not release the updater again. Removing the callback keeps a late reply from reaching a
// screen that is gone.
void LoadingUI::StopWaiting() {
    HttpRequestUtil::Instance()->RemoveCallback(this);
    if (m_updater) {
        m_updater->Shutdown();
        m_updater->release();
        m_updater = nullptr;
    }
}

void LoadingUI::Update(float dt) {
    if (m_done) {
        return;
    }
    m_elapsed += dt;
    // Finishes a reply that came early: one that arrives at 1.2 s waits until the elapsed time
    // passes 3.3 s. Without a reply the screen stays on.
    if (m_elapsed > kLeave && m_arrived) {
        Exit();
        return;
    }
    if (auto* bar = m_root ? dynamic_cast<engine::ui::LoadingBar*>(m_root->findChildByName("LoadingBar_1")) : nullptr) {
        // The bar follows the clock and not the download: 1.5 s of 3 s gives 50.
        bar->setPercent(m_elapsed / kShowSeconds * 100.0f);
    }
}

void LoadingUI::OnGotData(const std::vector<char>* body) {
    m_reply = body ? std::string(body->begin(), body->end()) : std::string();
    if (m_reply.empty()) {
        // The message comes up at once, even if Exit then holds the screen for the rest of its
        // minimum time.
        engine::MessageBox(kErrorText, kErrorTitle);
    }
    Exit();
}

void LoadingUI::OnHttpRequestError(int) {
    m_reply.clear();
    Exit();
}

void LoadingUI::Exit() {
    if (m_done) {
        return;
    }
    // Too early to leave: the reply stays in m_reply and Update calls again. A reply at 5 s passes
    // straight through.
    if (m_elapsed < kShowSeconds) {
        m_arrived = true;
        return;
    }
    // Set before anything else is called, so an Exit or Update arriving during the steps below
    // returns at once.
    m_done = true;
    // Finished from inside the updater's own tick: the updater is let go of, not freed under its call.
    StopWaiting();
    // Removal from the parent may drop the last reference while members are still in use, so the
    // screen is held first.
    HoldUntilPassEnd(this);
    IDelegate* delegate = m_delegate;
    m_delegate = nullptr;
    // The delegate gets a local copy, which does not depend on this screen's member. It is called
    // last, when the screen has already left its parent.
    const std::string reply = m_reply;
    removeFromParent();
    if (delegate) {
        delegate->OnLoadingDone(reply);
    }
}

}  // namespace rozodor

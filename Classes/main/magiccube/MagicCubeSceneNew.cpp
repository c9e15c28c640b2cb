/*
 * Takes the animated quiz through its rounds: countdown, question boards, results, then the next
 * countdown. m_serial tells the phases apart: 0 before the first question, above 0 while a game
 * runs, -1 once results have come. showResult only builds and holds the results screen; the next
 * SetCountdown shows or drops it, and the end of a shown screen brings on the next start
 * animation. The start animation, the leave confirmation and the results screen call back through
 * their delegates, so each is silenced before it is let go.
 */
#include "magiccube/MagicCubeSceneNew.h"

#include <boost/property_tree/ptree.hpp>

#include "base/Spew.h"
#include "engine/base/KeyValueStore.h"
#include "game/ReleaseAfterPass.h"
#include "magiccube/CubeAnimKit.h"
#include "magiccube/MagicCubeBoard.h"
#include "magiccube/MagicCubeGoldAnim.h"
#include "stage/StageScene.h"
#include "util/SoundConfigUtil.h"
#include "util/TimeUtil.h"
#include "util/UrlUtil.h"
#include "vesk/Vesk.h"

namespace magiccube {

engine::Scene* MagicCubeSceneNew::createScene(MagicCubeSceneNew** view, IDelegate* delegate) {
    return MakeScene(view, delegate);
}

MagicCubeSceneNew::~MagicCubeSceneNew() {
    // onExit does this too; here it covers a view destroyed without an exit, whose pointer must
    // not stay registered.
    HttpRequestUtil::Instance()->RemoveCallback(static_cast<HttpRequestUtil::ICallback*>(this));
    // Whatever of the pieces outlives the view in a pass's hold hears nothing more.
    if (m_startAnim) m_startAnim->SetDelegate(nullptr);
    if (m_backUI) m_backUI->SetDelegate(nullptr);
    if (m_accountUI) {
        m_accountUI->SetDelegate(nullptr);
        // Gives back the reference showResult took, which is still held when the screen was on
        // display as the view exited.
        m_accountUI->release();
        m_accountUI = nullptr;
    }
}

engine::Node* MagicCubeSceneNew::LoadScene(int sceneId) {
    engine::Node* root = StageScene::LoadScene(sceneId);
    if (root == nullptr) {
        return nullptr;
    }
    if (auto* button = dynamic_cast<engine::ui::Widget*>(root->getChildByName("btn"))) {
        button->addClickEventListener([this](engine::Ref*) { OnClickBack(); });
    }
    SoundConfigUtil::AddSoundButton(root);
    SoundConfigUtil::PlayBGM(kMusic);
    return root;
}

void MagicCubeSceneNew::onExit() {
    MagicCubeScene::onExit();
    HttpRequestUtil::Instance()->RemoveCallback(static_cast<HttpRequestUtil::ICallback*>(this));
    // A shown screen belongs to the UI layer; one still held goes unseen.
    if (m_accountUI && !m_accountShown) {
        RemoveAccountUI();
    }
    Msg("%s, %d, %p\n", __FILE__, __LINE__, static_cast<void*>(this));
}

engine::Node* MagicCubeSceneNew::TimeNode() const {
    return m_uiLayer ? m_uiLayer->getChildByName("time") : nullptr;
}

void MagicCubeSceneNew::SetTimeVisible(bool show) {
    if (engine::Node* time = TimeNode()) {
        time->setVisible(show);
    }
}

void MagicCubeSceneNew::CreateStartAnim() {
    MagicCubeStartAnim* anim = MagicCubeStartAnim::CreateAnim(this);
    if (anim == nullptr || m_fgLayer == nullptr) {
        return;
    }
    anim->setName(MagicCubeStartAnim::kName);
    m_fgLayer->addChild(anim);
    m_startAnim = anim;
}

void MagicCubeSceneNew::RemoveStartAnim() {
    MagicCubeStartAnim* anim = m_startAnim;
    m_startAnim = nullptr;
    if (anim) {
        anim->SetDelegate(nullptr);
        // This can run inside the animation's own OnStartAnimPlayDone call, so the hold must come
        // before the removal, which could otherwise delete the object in mid-call.
        HoldUntilPassEnd(anim);
        anim->removeFromParent();
    }
}

// Ends this view's ownership whether the screen was shown or only held. The last release pairs
// with the retain in showResult; without it the screen would leak.
void MagicCubeSceneNew::RemoveAccountUI() {
    MagicCubeAccountUI* account = m_accountUI;
    m_accountUI = nullptr;
    m_accountShown = false;
    if (account == nullptr) {
        return;
    }
    account->SetDelegate(nullptr);
    HoldUntilPassEnd(account);
    account->removeFromParent();
    account->release();
}

void MagicCubeSceneNew::setQuestion(int serial, int index, int total, int endTime,
                                    const CUtlVector<std::string>& texts) {
    m_serial = serial;
    m_endTime = endTime;
    m_index = index;
    m_total = total;
    m_texts = texts;
    SetTimeVisible(true);
    MagicCubeBoard* board = MagicCubeBoard::CreateBoard(index, total, texts);
    // While the start animation runs, the new board is added but kept invisible until
    // OnCountdownAnimPlayDone reveals it. A board already in place is removed at once, with no
    // exit animation.
    if (m_startAnim && m_startAnim->isRunning()) {
        m_startAnim->PlayCountdownAnim();
        if (m_board) {
            m_board->removeFromParent();
        }
        m_board = board;
        if (board && m_bgLayer) {
            m_bgLayer->addChild(board);
            board->setVisible(false);
        }
        return;
    }
    if (m_fgLayer) {
        if (engine::Node* leftover = m_fgLayer->getChildByName(MagicCubeStartAnim::kName)) {
            // This view's own animation goes through RemoveStartAnim so that m_startAnim is
            // cleared and does not dangle.
            if (leftover == m_startAnim) {
                RemoveStartAnim();
            } else {
                leftover->removeFromParent();
            }
        }
    }
    if (m_board) {
        m_board->PlayExitAnim();
    }
    // The member moves on at once, so the old board can play its exit while the new one plays its
    // entry.
    m_board = board;
    if (board && m_bgLayer) {
        m_bgLayer->addChild(board);
        board->PlayEnterAnim();
    }
}

void MagicCubeSceneNew::UpdateCountdown() {
    const long now = TimeUtil::GetUnixTime();
    const long answer = static_cast<long>(m_endTime) - now;
    // With an end time of 1000 and a clock of 990 the text is 10. Zero is still written; after
    // that the last text stays.
    if (answer >= 0) {
        cubekit::SetText(TimeNode(), "Text_1", std::to_string(answer));
    }
    const long start = static_cast<long>(m_startTime) - now;
    if (start >= 0 && m_startAnim) {
        m_startAnim->UpdateTiem(start);
    }
}

void MagicCubeSceneNew::SetCountdown(int start) {
    if (m_accountUI && !m_accountShown) {
        // The comparison is strict: at time 1000 a start of 1016 shows the held results, while
        // 1015 drops them.
        if (start > TimeUtil::GetUnixTime() + kAccountSeconds && m_uiLayer) {
            m_accountShown = true;
            m_uiLayer->addChild(m_accountUI);
        } else {
            RemoveAccountUI();
        }
    }
    // During a game the new start time is not stored, but held results have already been dealt
    // with above.
    if (m_serial > 0) {
        return;
    }
    SetTimeVisible(false);
    m_startTime = start;
    // A results screen on display puts the animation off until OnAccountEnd. An animation already
    // there picks up the new start time at the next UpdateCountdown.
    if (m_accountUI == nullptr && m_startAnim == nullptr) {
        CreateStartAnim();
    }
}

void MagicCubeSceneNew::showResult(const CUtlVector<MagicCubeResultUI::result_t>& results) {
    // Ends the game phase, so SetCountdown is heeded again and OnClickBack leaves without asking.
    m_serial = -1;
    if (m_backUI) {
        OnCancelBack();
    }
    if (m_board) {
        MagicCubeBoard* board = m_board;
        m_board = nullptr;
        board->PlayExitAnim();
    }
    RemoveAccountUI();
    MagicCubeAccountUI* account = MagicCubeAccountUI::CreateUI(this, results);
    if (account) {
        // The screen has no parent until SetCountdown adds it, so this reference is what keeps it
        // alive.
        account->retain();
        m_accountUI = account;
        m_accountShown = false;
    }
}

void MagicCubeSceneNew::OnStartAnimPlayDone() { RemoveStartAnim(); }

void MagicCubeSceneNew::OnCountdownAnimPlayDone() {
    if (m_board) {
        m_board->setVisible(true);
        m_board->PlayEnterAnim();
    }
}

void MagicCubeSceneNew::OnAccountEnd() {
    RemoveAccountUI();
    // The start may have passed while the results were up; then no countdown is created.
    if (m_startTime > TimeUtil::GetUnixTime() && m_startAnim == nullptr) {
        CreateStartAnim();
    }
}

void MagicCubeSceneNew::OnAccountBack() {
    RemoveAccountUI();
    Back();
}

void MagicCubeSceneNew::OnClickBack() {
    if (m_serial < 1) {
        Back();
        return;
    }
    // Only one confirmation is open at a time; further clicks do nothing until OnCancelBack clears
    // the member.
    if (m_backUI || m_uiLayer == nullptr) {
        return;
    }
    m_backUI = MagicCubeBackUI::CreateUI(this);
    if (m_backUI) {
        m_uiLayer->addChild(m_backUI);
    }
}

void MagicCubeSceneNew::OnConfirmBack() { Back(); }

void MagicCubeSceneNew::OnCancelBack() {
    MagicCubeBackUI* back = m_backUI;
    m_backUI = nullptr;
    if (back) {
        back->SetDelegate(nullptr);
        HoldUntilPassEnd(back);
        back->removeFromParent();
    }
}

void MagicCubeSceneNew::Back() {
    auto* delegate = dynamic_cast<IDelegate*>(GetCubeDelegate());
    // The delegate is forgotten before the call, so a second click or callback cannot ask to leave
    // twice.
    SetCubeDelegate(nullptr);
    if (delegate) {
        delegate->Exit();
    }
}

void MagicCubeSceneNew::AddGold(int gold) {
    if (gold < 0) {
        return;
    }
    if (gold == 0) {
        engine::KeyValueStore* store = engine::KeyValueStore::getInstance();
        const long now = TimeUtil::GetUnixTime();
        const int shown = store->getIntegerForKey(kGoldDateKey, 0);
        if (Vesk::IsSameDay(static_cast<time_t>(shown), static_cast<time_t>(now))) {
            return;
        }
        // Stores the time of this zero pop-up, so another zero on the same day returns above.
        // Positive amounts neither read nor change it.
        store->setIntegerForKey(kGoldDateKey, static_cast<int>(now));
    }
    if (MagicCubeGoldAnim* anim = MagicCubeGoldAnim::CreateAnim(gold)) {
        addChild(anim, kGoldZOrder);
    }
}

void MagicCubeSceneNew::OnGotData(const std::vector<char>* body) {
    if (body == nullptr) {
        return;
    }
    std::string message;
    boost::property_tree::ptree value;
    if (UrlUtil::ParseNetworkReplyValue(std::string(body->begin(), body->end()), message, value) != 1) {
        return;
    }
    // A reply without a whole-number Coin shows nothing, whereas a Coin of 0 still reaches AddGold
    // and its once-a-day rule.
    if (const auto coin = value.get_optional<int>("Coin")) {
        AddGold(*coin);
    }
}

void MagicCubeSceneNew::OnHttpRequestError(int /*code*/) {}

}  // namespace magiccube

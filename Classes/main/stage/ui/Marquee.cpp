/*
 * Runs queued notices one at a time on a single label. AddMarquee appends a notice and starts a
 * run if the label is idle; AddMsg fills the label and moves it, and the end of the move calls
 * MoveEnd, which takes the next notice or hides the label. The label's visibility thus serves as
 * the busy flag. Text is built only when a notice starts, so queued ones hold plain numbers and
 * profit from names learnt meanwhile. Unknown players lead to a look-up, whose reply fills the
 * name cache and patches the running text.
 */
#include "stage/ui/Marquee.h"

#include "base/Spew.h"
#include "engine/2d/Scene.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/base/Director.h"
#include "engine/ui/nodes/Label.h"
#include "util/GameConfigUtil.h"
#include "vesk/Vesk.h"
#include "vesk/id_LessFunc.h"

namespace {

// Length of "{0}". A longer form such as "{10}" is cut to "{10", matches no kind and stays in the
// text.
constexpr std::string::size_type kPlaceholderLength = 3;

// The closing bracket matters: when a name arrives for player 1, "[1]" is not found inside "[12]",
// nor in a bare number put in by ReplaceNum.
std::string Bracketed(int playerId) { return "[" + Vesk::MakeNumberString(playerId) + "]"; }

}  // namespace

Marquee* Marquee::Instance() {
    // Never destroyed: the look-up service may answer it until the process ends.
    static Marquee* marquee = new Marquee();
    return marquee;
}

Marquee::Marquee() : m_label(nullptr), m_names(Vesk::id_LessFunc) {}

void Marquee::Reset() {
    // Withdrawn first, so that no late reply refills the names cleared below.
    CommonCmdUtil::Instance()->RemoveCallback(this);
    DropLabel();
    m_queue.RemoveAll();
    m_names.RemoveAll();
    m_pendingPlayers.RemoveAll();
}

bool Marquee::LabelInRunningScene() const {
    const engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!m_label || !running) {
        return false;
    }
    // The walk starts at the parent, so a label that was never added to a scene counts as not
    // shown.
    for (const engine::Node* node = m_label->getParent(); node; node = node->getParent()) {
        if (node == running) {
            return true;
        }
    }
    return false;
}

void Marquee::DropLabel() {
    if (!m_label) {
        return;
    }
    m_label->stopAllActions();
    m_label->removeFromParent();
    // Our own reference keeps the label valid through removeFromParent, so the release has to come
    // last.
    m_label->release();
    m_label = nullptr;
}

void Marquee::EnsureLabel() {
    if (m_label && LabelInRunningScene()) {
        return;
    }
    // A notice that was running in a scene that went away is lost with it; the queue goes on.
    DropLabel();
    m_label = engine::Label::createWithSystemFont("aaa", "", kFontSize);
    m_label->retain();
    // Hidden means idle: a fresh label lets AddMarquee start the queue at once.
    m_label->setVisible(false);
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) {
        scene->addChild(m_label, kLabelZOrder);
    }
}

void Marquee::AddMarquee(int sn, const CUtlVector<int>& params) {
    // Must come before the visibility test below: it guarantees a label, and one lost with its
    // scene is replaced by a hidden one, which restarts a stalled queue.
    EnsureLabel();
    marquee_t notice;
    notice.sn = sn;
    notice.params = params;
    m_queue.AddToTail(notice);
    Msg("the last marquee sn %d, param count %d\n", sn, params.Count());
    for (int i = 0; i < m_queue.Count(); ++i) {
        Msg("marquee_t[%d] sn: %d\n", i, m_queue[i].sn);
        for (int j = 0; j < m_queue[i].params.Count(); ++j) {
            Msg("marquee_t[%d] params[%d]: %d\n", i, j, m_queue[i].params[j]);
        }
    }
    if (!m_label->isVisible()) {
        // Takes the head of the queue, not necessarily the notice just added: older ones left
        // waiting go first.
        MoveEnd();
    }
}

void Marquee::MoveEnd() {
    if (m_queue.Count() == 0) {
        if (m_label) {
            m_label->setVisible(false);
        }
        return;
    }
    // A copy, because Remove destroys the element that a reference would point to.
    const marquee_t notice = m_queue[0];
    m_queue.Remove(0);
    AddMsg(notice);
}

void Marquee::AddMsg(const marquee_t& notice) {
    EnsureLabel();
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    m_label->setVisible(true);
    m_label->setString(GetMaquee(notice));
    m_label->setPosition(engine::Vec2(win.width, win.height / 2));
    // The callback is the last step of the sequence, so the next notice starts only after the full
    // run.
    m_label->runAction(engine::Sequence::create(
        {engine::MoveTo::create(kRunSeconds, engine::Vec2(0, win.height / 2)),
         engine::CallFunc::create([] { Marquee::Instance()->MoveEnd(); })}));
}

// The digit picks the kind of value, while the param is taken by order of appearance. With "{0}
// won {1}" and params 7 and 50, player 7 unknown, the first pass gives "[7] won {1}" and searches
// on from 3; the second finds "{" at 8 and gives "[7] won 50".
std::string Marquee::GetMaquee(const marquee_t& notice) {
    std::string text = GameConfigUtil::GetSystemNoticeContent(notice.sn);
    Msg("o marquee content: %s\n", text.c_str());
    int i = 0;
    std::string::size_type pos = text.find('{');
    while (pos != std::string::npos) {
        // Placeholders past the last param stay as they are.
        if (i >= notice.params.Count()) {
            break;
        }
        const std::string placeholder = text.substr(pos, kPlaceholderLength);
        Msg("substr: %s\n", placeholder.c_str());
        const int value = notice.params[i];
        // The search goes on behind what was put in, so a name holding "{" uses up no param.
        std::string::size_type next = pos + 1;
        if (placeholder == "{0}") {
            next = pos + ReplacePlayer(text, pos, value);
        } else if (placeholder == "{1}") {
            next = pos + ReplaceNum(text, pos, value);
        } else if (placeholder == "{2}") {
            next = pos + ReplaceScene(text, pos, value);
        } else if (placeholder == "{3}") {
            next = pos + ReplaceAchievement(text, pos, value);
        }
        pos = text.find('{', next);
        // Counts unknown placeholders too, so they use up a param although their text stays.
        ++i;
    }
    if (m_pendingPlayers.Count() > 0) {
        CommonCmdUtil::Instance()->SendLookupPlayerInfo(m_pendingPlayers, this);
    }
    Msg("t marquee content: %s\n", text.c_str());
    return text;
}

std::string::size_type Marquee::ReplacePlayer(std::string& text, std::string::size_type pos, int playerId) {
    const auto found = m_names.Find(playerId);
    std::string name;
    if (m_names.IsValidIndex(found)) {
        name = m_names[found];
    } else {
        name = Bracketed(playerId);
        // Newest first. The id stays listed until a reply arrives, so a later notice sends it
        // along again.
        m_pendingPlayers.InsertBefore(0, playerId);
    }
    text.replace(pos, kPlaceholderLength, name);
    return name.size();
}

std::string::size_type Marquee::ReplaceNum(std::string& text, std::string::size_type pos, int value) {
    const std::string number = Vesk::MakeNumberString(value);
    text.replace(pos, kPlaceholderLength, number);
    return number.size();
}

std::string::size_type Marquee::ReplaceScene(std::string& text, std::string::size_type pos, int sceneId) {
    const std::string name = GameConfigUtil::GetSceneName(sceneId);
    text.replace(pos, kPlaceholderLength, name);
    return name.size();
}

std::string::size_type Marquee::ReplaceAchievement(std::string& text, std::string::size_type pos, int sn) {
    const std::string name = GameConfigUtil::GetAchievementName(sn);
    text.replace(pos, kPlaceholderLength, name);
    return name.size();
}

void Marquee::OnPlayerInfoMap(CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short>& players) {
    // Ids the reply does not name are dropped as well; their players stay bracketed and are asked
    // for again by the next notice that meets them.
    m_pendingPlayers.RemoveAll();
    for (auto i = players.FirstInorder(); players.IsValidIndex(i); i = players.NextInorder(i)) {
        const int playerId = players.Key(i);
        const std::string& name = players.Element(i).name;
        m_names.InsertOrReplace(playerId, name);
        if (!m_label) {
            continue;
        }
        // Only the label needs patching: notices still in the queue get their names from m_names
        // when they start.
        std::string text = m_label->getString();
        const std::string bracketed = Bracketed(playerId);
        if (text.find(bracketed) != std::string::npos) {
            Vesk::replace_all_distinct(text, bracketed, name);
            m_label->setString(text);
        }
    }
}

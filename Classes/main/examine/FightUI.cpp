/*
 * Plays a list of answers as a chain of animations, where the end of one animation triggers the
 * next step. Attack takes the next answer and picks the side, PlayAnim starts the run-up, and
 * OnAttackFront deals the damage and starts both the blow and the reaction. When both have ended,
 * EndTurn attacks again, brings in a new enemy or ends the fight. Side 0 is the player's monster
 * and side 1 the enemy, in m_side as well as in the numbered widget names. The blood bars move
 * separately, in the layer's per-frame update.
 */
#include "examine/FightUI.h"

#include <algorithm>
#include <new>

#include <tinyxml2.h>

#include "base/Spew.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/ui/layout/LayoutLoader.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/media/AudioComponent.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineBoardUtil.h"
#include "game/ReleaseAfterPass.h"
#include "util/GameConfigUtil.h"
#include "util/ResourceUtil.h"
#include "vesk/Vesk.h"

namespace {

std::string MonsterFolder(int id) { return "teaching/fight/monster/" + std::to_string(id); }

std::string Attribute(const tinyxml2::XMLElement* row, const char* name) {
    const char* value = row->Attribute(name);
    return value ? value : "";
}

}  // namespace

FightMonster::FightMonster(int id, IDelegate* delegate) : m_delegate(delegate), m_id(id) {}

// The animation callbacks capture a raw this, and the layout may still hang in the scene when the
// monster goes. Stopping its actions keeps the timeline from calling into a destroyed monster.
FightMonster::~FightMonster() {
    if (m_layout) {
        m_layout->stopAllActions();
        m_layout->release();
    }
    if (m_timeline) {
        m_timeline->release();
    }
    if (m_head) {
        m_head->release();
    }
}

// With an attack of 40, "150|500" gives 500 / 100 + 40 * 150 / 100 = 65.
int FightMonster::ConvertAtt(const std::string& text, int attack) {
    const size_t bar = text.find('|');
    if (bar == std::string::npos) {
        return Vesk::atoi(text.c_str()) / 100 * attack;
    }
    const float p = static_cast<float>(Vesk::atoi(text.substr(0, bar).c_str()));
    const float q = static_cast<float>(Vesk::atoi(text.substr(bar + 1).c_str()));
    return static_cast<int>(q / 100.0f + static_cast<float>(attack) * p / 100.0f);
}

bool FightMonster::Init() {
    const tinyxml2::XMLElement* row = GameConfigUtil::GetFightMonsterBase(m_id);
    if (!row) {
        Warning("FightMonster: no FightMonsterBase row %d\n", m_id);
        return false;
    }
    // The row's own id wins over the requested one; SetNode and PlayAudio build the folder name
    // from it.
    m_id = row->IntAttribute("id", m_id);
    m_name = Attribute(row, "name");
    m_hp = m_maxHp = row->IntAttribute("hp");
    m_attack = row->IntAttribute("att");
    m_skill1 = ConvertAtt(Attribute(row, "att_s0"), m_attack);
    m_skill2 = ConvertAtt(Attribute(row, "att_s1"), m_attack);
    return SetNode(Attribute(row, "title_url"), Attribute(row, "anim_url"));
}

bool FightMonster::SetNode(const std::string& title, const std::string& anim) {
    engine::Sprite* head = engine::Sprite::create("res/teaching/fight/monster/head/" + title);
    ResourceUtil::PuseImageSearchPath(MonsterFolder(m_id));
    engine::Node* layout = engine::ui::LayoutLoader::createNode(anim);
    engine::ui::Timeline* timeline = engine::ui::LayoutLoader::createTimeline(anim);
    ResourceUtil::PopImageSearchPath();
    // Nothing is retained until all three objects exist, so a failed monster keeps null members
    // and the destructor skips them.
    if (!head || !layout || !timeline) {
        Warning("FightMonster: the figures of %d are missing\n", m_id);
        return false;
    }
    head->retain();
    layout->retain();
    timeline->retain();
    m_head = head;
    m_layout = layout;
    m_timeline = timeline;
    // No return to "normal" after a run-up: OnAttackFront starts the matching blow at once.
    for (const char* name : {"attack_front", "skill1_front", "skill2_front"}) {
        timeline->setAnimationEndCallFunc(name, [this] { m_delegate->OnAttackFront(); });
    }
    for (const char* name : {"attack", "skill1", "skill2"}) {
        timeline->setAnimationEndCallFunc(name, [this] {
            // The idle loop has to start before the delegate is told, because the delegate may
            // start the next animation from inside the call and the idle loop would replace it.
            BackToNormal();
            m_delegate->OnAttack();
        });
    }
    timeline->setAnimationEndCallFunc("injure", [this] {
        BackToNormal();
        m_delegate->OnInjure();
    });
    timeline->setAnimationEndCallFunc("death", [this] { OnDeath(); });
    timeline->setAnimationEndCallFunc("enter", [this] {
        BackToNormal();
        m_delegate->OnEnter();
    });
    // The timeline only advances while it runs as an action on the layout, so this must come
    // before any play call has an effect.
    layout->runAction(timeline);
    timeline->play("normal", true);
    return true;
}

void FightMonster::BackToNormal() { m_timeline->play("normal", true); }

// A death reports as the end of an injury; the monster stays down.
void FightMonster::OnDeath() { m_delegate->OnInjure(); }

void FightMonster::Play(const std::string& name, bool loop) {
    if (m_timeline) {
        m_timeline->play(name, loop);
    }
}

// The sound sits on a child node of the same name as the animation. A layout without that child or
// sound stays silent, which is no error.
void FightMonster::PlayAudio(const std::string& name) {
    if (!m_layout) {
        return;
    }
    engine::Node* child = m_layout->getChildByName(name);
    engine::ui::AudioComponent* sound = child ? engine::ui::AudioComponent::find(child, name) : nullptr;
    if (!sound) {
        return;
    }
    ResourceUtil::PuseImageSearchPath(MonsterFolder(m_id));
    sound->play();
    ResourceUtil::PopImageSearchPath();
}

FightUI* FightUI::CreateUI(IDelegate* delegate) {
    FightUI* fight = new (std::nothrow) FightUI();
    if (!fight || !fight->init()) {
        Warning("FightUI: the fight could not be created\n");
        delete fight;
        return nullptr;
    }
    fight->autorelease();
    // Must be set before Attack, which does nothing without a delegate. With an empty answer list
    // Attack ends the fight immediately, so OnFightEnd can arrive before CreateUI has returned.
    fight->m_delegate = delegate;
    if (!fight->InitMonster()) {
        return nullptr;
    }
    // The blood bars step on the layer's own update.
    fight->scheduleUpdate();
    fight->Attack();
    return fight;
}

bool FightUI::init() {
    if (!SwallowTouchLayerColor::init()) {
        return false;
    }
    ResourceUtil::PuseImageSearchPath(kFolder);
    m_root = engine::ui::LayoutLoader::createNode("fight_ui.csb");
    ResourceUtil::PopImageSearchPath();
    if (!m_root) {
        return false;
    }
    addChild(m_root);
    if (auto* floating = ExamineBoardUtil::Find<engine::ui::Text>(m_root, "txtBlood")) {
        floating->setFontSize(36);
        floating->setVisible(false);
    }
    return true;
}

bool FightUI::InitMonster() {
    m_player = new FightMonster(kPlayerId, this);
    m_enemy = new FightMonster(kEnemyId, this);
    if (!m_player->Init() || !m_enemy->Init()) {
        return false;
    }
    const FightMonster* monsters[] = {m_player, m_enemy};
    for (int side = 0; side < 2; ++side) {
        const FightMonster& monster = *monsters[side];
        const std::string n = std::to_string(side);
        if (auto* name = ExamineBoardUtil::Find<engine::ui::Text>(m_root, "txtName" + n)) {
            name->setString(monster.m_name);
        }
        if (auto* level = ExamineBoardUtil::Find<engine::ui::Text>(m_root, "txtLevel" + n)) {
            level->setString(std::to_string(monster.m_level));
        }
        if (engine::Node* title = ExamineBoardUtil::FindNode(m_root, "title" + n)) {
            title->addChild(monster.m_head);
        }
        if (engine::Node* anim = ExamineBoardUtil::FindNode(m_root, "anim" + n)) {
            anim->addChild(monster.m_layout);
        }
        UpdateBlood(side, monster.m_hp, monster.m_maxHp);
    }
    return true;
}

// m_index is the answer now being played, so with 5 answers and m_index 4 nothing remains.
bool FightUI::AnswersRemain() { return m_delegate && m_index + 1 < m_delegate->GetAnswerList().Count(); }

void FightUI::Attack() {
    if (!m_delegate || m_over) {
        return;
    }
    ++m_attacks;
    ++m_index;
    // Streaks count within blocks of five answers. Five right answers in a row give streaks 1, 2,
    // 3, 4, 5, and the sixth starts again at 1, so a streak never passes 5.
    if (m_index % 5 == 0) {
        m_streak = 0;
    }
    CUtlVector<int>& answers = m_delegate->GetAnswerList();
    if (m_index >= answers.Count()) {
        End(0);
        return;
    }
    // A change of side starts the streak at 1. A value other than 0 and 1 changes neither side nor
    // streak here, so the previous side attacks again.
    if (answers[m_index] == 0) {
        m_streak = m_side == 1 ? m_streak + 1 : 1;
        m_side = 1;
    } else if (answers[m_index] == 1) {
        m_streak = m_side == 0 ? m_streak + 1 : 1;
        m_side = 0;
    }
    PlayAnim();
}

void FightUI::PlayAnim() {
    FightMonster& attacker = m_side == 0 ? *m_player : *m_enemy;
    for (int side = 0; side < 2; ++side) {
        if (engine::Node* anim = ExamineBoardUtil::FindNode(m_root, "anim" + std::to_string(side))) {
            // The attacker is drawn over the defender.
            anim->setLocalZOrder(side == m_side ? 101 : 100);
        }
    }
    // The power and the name of the blow are fixed here and used by OnAttackFront once the run-up
    // has ended. Only streaks of exactly 3 and 5 select a skill; a streak of 4 is a plain attack.
    std::string front = "attack_front";
    attacker.m_anim = "attack";
    attacker.m_power = attacker.m_attack;
    if (m_streak == 3) {
        front = "skill1_front";
        attacker.m_anim = "skill1";
        attacker.m_power = attacker.m_skill1;
    } else if (m_streak == 5) {
        front = "skill2_front";
        attacker.m_anim = "skill2";
        attacker.m_power = attacker.m_skill2;
    }
    attacker.Play(front);
    attacker.PlayAudio(front);
}

void FightUI::OnAttackFront() {
    FightMonster& attacker = m_side == 0 ? *m_player : *m_enemy;
    FightMonster& defender = m_side == 0 ? *m_enemy : *m_player;
    const int defenderSide = 1 - m_side;
    // Both flags are raised before the animations start. The blow and the reaction may end in
    // either order, and whichever reports last ends the turn.
    m_waitAttack = true;
    m_waitInjure = true;
    attacker.Play(attacker.m_anim);
    attacker.PlayAudio(attacker.m_anim);
    // Compared with the health before the hit: a power of 30 against 30 health is a death. The
    // subtraction below stops at 0, which EndTurn reads as beaten.
    const char* reaction = attacker.m_power >= defender.m_hp ? "death" : "injure";
    defender.Play(reaction);
    defender.PlayAudio(reaction);
    defender.m_hp = std::max(0, defender.m_hp - attacker.m_power);
    if (auto* floating = ExamineBoardUtil::Find<engine::ui::Text>(m_root, "txtBlood")) {
        // A text still floating from the last hit is stopped first, so its move and its hide do
        // not act on the new number.
        floating->stopAllActions();
        floating->setString("-" + std::to_string(attacker.m_power));
        floating->setPosition(defenderSide == 0 ? engine::Vec2(230, 230) : engine::Vec2(890, 230));
        floating->setVisible(true);
        floating->runAction(engine::Sequence::create(
            {engine::MoveBy::create(0.5f, engine::Vec2(0, 200)), engine::Hide::create()}));
    }
    UpdateBlood(defenderSide, defender.m_hp, defender.m_maxHp);
}

void FightUI::OnAttack() {
    m_waitAttack = false;
    if (!m_waitInjure) {
        EndTurn();
    }
}

void FightUI::OnInjure() {
    m_waitInjure = false;
    if (!m_waitAttack) {
        EndTurn();
    }
}

void FightUI::EndTurn() {
    if (m_over) {
        return;
    }
    // The side that did not attack is still standing, so the next answer follows directly.
    if ((m_side == 0 && m_enemy->m_hp > 0) || (m_side == 1 && m_player->m_hp > 0)) {
        Attack();
    } else if (m_side == 0) {
        ++m_beaten;
        // A new enemy enters only if there is an answer left to fight over. Its "enter" animation
        // leads to OnEnter, which continues the fight.
        if (AnswersRemain()) {
            m_enemy->Play("enter");
        } else {
            End(0);
        }
    } else {
        End(1);
    }
}

void FightUI::OnEnter() {
    FightMonster& enemy = *m_enemy;
    // The enemy grows only when the attack count stands at a multiple of five as it enters. A
    // maximum health of 100 then becomes 120. Restart does not reset this count.
    if (m_attacks % 5 == 0) {
        enemy.m_maxHp = static_cast<int>(enemy.m_maxHp * 1.2);
        enemy.m_skill1 = static_cast<int>(enemy.m_skill1 * 1.2);
        enemy.m_skill2 = static_cast<int>(enemy.m_skill2 * 1.2);
        enemy.m_attack = static_cast<int>(enemy.m_attack + 1.2);
    }
    enemy.m_hp = enemy.m_maxHp;
    UpdateBlood(1, enemy.m_hp, enemy.m_maxHp);
    Attack();
}

// Reports once, however many callbacks still arrive. The hold comes before the delegate call
// because the delegate may remove this layer from inside OnFightEnd.
void FightUI::End(int lost) {
    if (m_over) {
        return;
    }
    m_over = true;
    HoldUntilPassEnd(this);
    if (m_delegate) {
        m_delegate->OnFightEnd(lost, m_beaten);
    }
}

void FightUI::UpdateBlood(int side, int hp, int max) {
    const std::string n = std::to_string(side);
    if (auto* text = ExamineBoardUtil::Find<engine::ui::TextBMFont>(m_root, "txtBlood" + n)) {
        text->setString(std::to_string(hp) + "/" + std::to_string(max));
    }
    engine::Node* container = ExamineBoardUtil::FindNode(m_root, "container" + n);
    auto* bar = ExamineBoardUtil::Find<engine::ui::LoadingBar>(container, "bloodBar");
    if (!bar) {
        return;
    }
    // Full health jumps straight to 100 and cancels a movement of this same bar, which would
    // otherwise pull it down again. A movement of the other bar goes on.
    if (hp == max) {
        if (m_bloodMoving && m_bloodSide == side) {
            m_bloodMoving = false;
        }
        bar->setPercent(100);
        return;
    }
    m_bloodSide = side;
    // 45 of 60 health gives a target of 75. The check of max avoids a division by zero.
    m_bloodTarget = max > 0 ? hp * 100 / max : 0;
    m_bloodMoving = true;
}

// Lowers the bar by 5 points per frame, whatever the frame time: from 100 to a target of 75 takes
// five updates. A bar already below its target is set to it in one step.
void FightUI::Update(float) {
    if (!m_bloodMoving) {
        return;
    }
    engine::Node* container = ExamineBoardUtil::FindNode(m_root, "container" + std::to_string(m_bloodSide));
    auto* bar = ExamineBoardUtil::Find<engine::ui::LoadingBar>(container, "bloodBar");
    if (!bar) {
        m_bloodMoving = false;
        return;
    }
    const float next = bar->getPercent() - 5;
    if (next <= m_bloodTarget) {
        bar->setPercent(static_cast<float>(m_bloodTarget));
        m_bloodMoving = false;
    } else {
        bar->setPercent(next);
    }
}

// Starts over at the first answer while health, beaten enemies and the attack count carry on. A
// beaten enemy has to enter first, and OnEnter then makes the first attack.
void FightUI::Restart() {
    m_index = -1;
    m_streak = 0;
    m_over = false;
    if (m_enemy->m_hp > 0) {
        Attack();
    } else {
        m_enemy->Play("enter");
    }
}

// Whether the player's monster would survive n more hits of the enemy's latest power, which is 0
// until the enemy has attacked. With a power of 20 against 50 health, n = 2 is true and n = 3 is
// false.
bool FightUI::Simulation(int n) const { return n * m_enemy->m_power < m_player->m_hp; }

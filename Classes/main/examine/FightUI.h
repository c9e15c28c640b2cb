#pragma once

#include <string>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "util/CUtlVector.h"
#include "util/SwallowTouchLayerColor.h"

namespace engine {
class Node;
class Sprite;
namespace ui {
class Timeline;
}
}  // namespace engine

// One monster of the fight: its figures from the FightMonsterBase row of its id, its animated layout with
// the named animations, and the sounds its layout carries. Engine thread.
class FightMonster : public NiRefObject {
public:
    class IDelegate {
    public:
        virtual void OnInjure() = 0;
        virtual void OnEnter() = 0;
        virtual void OnAttackFront() = 0;
        virtual void OnAttack() = 0;

    protected:
        ~IDelegate() = default;
    };

    FightMonster(int id, IDelegate* delegate);
    ~FightMonster() override;

    // Figures from the configuration row and the layout; false when either is missing.
    bool Init();
    bool SetNode(const std::string& title, const std::string& anim);
    // A skill power text: "p|q" gives q / 100 + attack * p / 100, truncated; "n" gives n / 100 * attack.
    static int ConvertAtt(const std::string& text, int attack);

    void Play(const std::string& name, bool loop = false);
    void PlayAudio(const std::string& name);

    engine::Node* m_layout = nullptr;           // retained
    engine::ui::Timeline* m_timeline = nullptr;  // retained
    engine::Sprite* m_head = nullptr;           // retained
    IDelegate* m_delegate;
    int m_id;
    int m_hp = 0;
    int m_maxHp = 0;
    int m_attack = 0;
    int m_skill1 = 0;
    int m_skill2 = 0;
    int m_power = 0;
    std::string m_name;
    int m_level = 1;
    std::string m_anim;  // "attack", "skill1" or "skill2"

private:
    void BackToNormal();
    void OnDeath();
};

// Replays a list of answers as a fight: a right answer lets the player's monster attack, a wrong one the
// enemy; streaks of 3 and 5 turn attacks into skills; a beaten enemy comes back, stronger every fifth
// attack. Ends through its delegate. Engine thread.
class FightUI : public SwallowTouchLayerColor, public FightMonster::IDelegate {
public:
    class IDelegate {
    public:
        // The answers as right flags (1 right, 0 wrong) in order.
        virtual CUtlVector<int>& GetAnswerList() = 0;
        // The fight is over: lost 1 when the player's monster was beaten.
        virtual void OnFightEnd(int lost, int beatenEnemies) = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr const char* kFolder = "teaching/fight";
    static constexpr int kPlayerId = 1001;
    static constexpr int kEnemyId = 2001;

    // Autoreleased, both monsters built and the first answer under way. Null when the layout or a monster
    // cannot be built.
    static FightUI* CreateUI(IDelegate* delegate);
    bool init() override;

    void Update(float dt);
    void update(float dt) override { Update(dt); }
    void Restart();
    bool Simulation(int n) const;

    // FightMonster::IDelegate
    void OnInjure() override;
    void OnEnter() override;
    void OnAttackFront() override;
    void OnAttack() override;

    FightMonster* GetPlayer() const { return m_player; }
    FightMonster* GetEnemy() const { return m_enemy; }
    int GetSide() const { return m_side; }
    int GetStreak() const { return m_streak; }
    int GetBeaten() const { return m_beaten; }
    engine::Node* GetRoot() const { return m_root; }

    std::string getDescription() const override { return "FightUI"; }

protected:
    FightUI() = default;

private:
    bool InitMonster();
    void Attack();
    void PlayAnim();
    void UpdateBlood(int side, int hp, int max);
    void EndTurn();
    void End(int lost);
    bool AnswersRemain();

    IDelegate* m_delegate = nullptr;
    engine::Node* m_root = nullptr;
    NiPointer<FightMonster> m_player;
    NiPointer<FightMonster> m_enemy;
    int m_side = 0;
    int m_streak = 0;
    int m_index = -1;
    int m_beaten = 0;
    int m_attacks = 0;
    bool m_waitAttack = false;
    bool m_waitInjure = false;
    bool m_bloodMoving = false;
    int m_bloodTarget = 0;
    int m_bloodSide = 0;
    bool m_over = false;
};

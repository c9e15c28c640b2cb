/*
 * Runs the fight that replays a list of right and wrong answers as attacks between the player's
 * monster and the enemy's. A referee owns the answers and notes the reported end, and the fixture
 * writes monster rows into a config file so that hit points and powers are known numbers. Rows and
 * answers have to be in place before the fight is created, and it starts when it enters the scene.
 * Trace then steps the clock and turns the timelines into a list of animations, which the tests
 * compare with the expected course of the fight.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ExamineTestKit.h"
#include "engine/2d/Scene.h"
#include "engine/platform/FileUtils.h"
#include "engine/testing/TestKit.h"
#include "engine/ui/layout/Timeline.h"
#include "engine/ui/media/AudioComponent.h"
#include "engine/ui/widgets/LoadingBar.h"
#include "engine/ui/widgets/Text.h"
#include "examine/ExamineBoardUtil.h"
#include "examine/FightUI.h"
#include "util/GameConfigUtil.h"
#include "util/ResourceUtil.h"

using Strings = std::vector<std::string>;

namespace {

TEST(FightMonsterTest, SkillPowerTexts) {
    const struct {
        const char* text;
        int attack;
        int power;
    } cases[] = {
        {"50|20", 10, 5},  // 0.2 + 5
        {"150", 10, 10},   // 150 / 100 first, as whole numbers
        {"99", 10, 0},    {"250|50", 10, 25}, {"120|20", 8, 9}, {"", 10, 0}, {"0|380", 3, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FightMonster::ConvertAtt(c.text, c.attack), c.power) << c.text << " with " << c.attack;
    }
}

struct Referee : FightUI::IDelegate {
    // The list is handed out by reference, so the referee has to outlive the fight that reads it.
    CUtlVector<int>& GetAnswerList() override { return answers; }
    void OnFightEnd(int lost, int beaten) override {
        ends.push_back("end " + std::to_string(lost) + " " + std::to_string(beaten));
    }
    CUtlVector<int> answers;
    Strings ends;
};

// The animation a monster's timeline is playing, by its stretch.
std::string Playing(const FightMonster& monster) {
    // A monster has no name for its current state, so the timeline's start and end frames are
    // compared with each named stretch. "?" means that none of them fits.
    for (const char* name : {"normal", "attack_front", "attack", "skill1_front", "skill1", "skill2_front", "skill2",
                             "injure", "death", "enter"}) {
        const engine::ui::AnimationInfo info = monster.m_timeline->getAnimationInfo(name);
        if (info.startIndex == monster.m_timeline->getStartFrame() &&
            info.endIndex == monster.m_timeline->getEndFrame()) {
            return name;
        }
    }
    return "?";
}

class FightTest : public ::testing::Test {
protected:
    void SetUp() override {
        scene = examinetest::RunShippedScene();
        GameConfigUtil::Clear();
    }
    void TearDown() override {
        GameConfigUtil::Clear();
        ResourceUtil::setFileNamePath("");
    }

    // Both monsters' rows, over the shipped figures.
    void WriteMonsters(const std::string& player, const std::string& enemy) {
        engine::FileUtils* files = engine::FileUtils::getInstance();
        const std::string folder = files->getWritablePath() + "config/";
        files->createDirectory(folder);
        // Both rows share one file, so each call replaces the monsters written before. An empty
        // string for a row leaves that monster out.
        files->writeStringToFile("<config><FightMonsterBase><rows>" + player + enemy + "</rows></FightMonsterBase></config>",
                                 folder + "gameconfig.xml");
        files->addSearchPath(folder, true);
    }
    // The id picks the figure: 1001 is the hero, any other id the monster. The two skill texts are
    // in the form that ConvertAtt reads, so "200" with an attack of 10 is a power of 20.
    static std::string Row(int id, int hp, int att, const char* s0, const char* s1) {
        const std::string file = id == 1001 ? "hero" : "monster";
        return "<row id=\"" + std::to_string(id) + "\" name=\"m" + std::to_string(id) + "\" hp=\"" + std::to_string(hp) +
               "\" att=\"" + std::to_string(att) + "\" att_s0=\"" + s0 + "\" att_s1=\"" + s1 + "\" title_url=\"" +
               std::to_string(id) + ".png\" anim_url=\"" + file + ".csb\"/>";
    }

    FightUI* Start(std::initializer_list<int> answers) {
        for (int a : answers) {
            referee.answers.AddToTail(a);
        }
        FightUI* fight = FightUI::CreateUI(&referee);
        EXPECT_NE(fight, nullptr);
        // Creation fails when a monster's row is absent, and a null must not be added to the
        // scene.
        if (fight) {
            scene->addChild(fight);
        }
        return fight;
    }

    // Runs the clock pass by pass, noting each animation a monster starts ("P:" the player's, "E:" the
    // enemy's) with the attacker's power at a front animation, until the fight ends or the time is up.
    Strings Trace(FightUI* fight, double seconds = 30) {
        Strings trace;
        // Only the player's animation is noted at the start. If the enemy is already playing one
        // by then, it counts as seen and does not appear in the trace.
        std::string last[2] = {Playing(*fight->GetPlayer()), Playing(*fight->GetEnemy())};
        auto note = [&](int side, const std::string& now) {
            const FightMonster& m = side == 0 ? *fight->GetPlayer() : *fight->GetEnemy();
            std::string line = (side == 0 ? "P:" : "E:") + now;
            if (now.find("_front") != std::string::npos) {
                line += " " + std::to_string(m.m_power);
            }
            trace.push_back(line);
        };
        note(0, last[0]);
        for (double t = 0; t < seconds && referee.ends.empty(); t += 1.0 / 60) {
            engine::testing::runPasses(1, 1.0f / 60);
            // Two animations that start in the same pass are noted player first, whichever monster
            // caused them. That is how "P:injure" can stand before "E:attack".
            for (int side = 0; side < 2; ++side) {
                const std::string now = Playing(side == 0 ? *fight->GetPlayer() : *fight->GetEnemy());
                if (now != last[side]) {
                    // "normal" is remembered but not noted. Without remembering it, a monster that
                    // plays the same animation twice with a rest in between would show up only
                    // once.
                    last[side] = now;
                    if (now != "normal") {
                        note(side, now);
                    }
                }
            }
        }
        return trace;
    }

    engine::testing::EngineScope scope;
    engine::Scene* scene = nullptr;
    Referee referee;
};

TEST_F(FightTest, TheFightStartsWithBothMonstersShownAndTheFirstAttack) {
    FightUI* fight = Start({1});
    ASSERT_NE(fight, nullptr);
    engine::Node* root = fight->GetRoot();
    auto text = [root](const std::string& name) {
        auto* t = ExamineBoardUtil::Find<engine::ui::Text>(root, name);
        return t ? t->getString() : std::string("<missing>");
    };
    EXPECT_EQ(text("txtName0"), "小勇士");
    EXPECT_EQ(text("txtName1"), "调皮怪");
    EXPECT_EQ(text("txtLevel0"), "1");
    auto bmText = [root](const std::string& name) {
        auto* t = ExamineBoardUtil::Find<engine::ui::TextBMFont>(root, name);
        return t ? t->getString() : std::string("<missing>");
    };
    EXPECT_EQ(bmText("txtBlood0"), "100/100");
    EXPECT_EQ(bmText("txtBlood1"), "120/120");
    // The floating damage text exists from the start but stays hidden until the first hit.
    EXPECT_FALSE(ExamineBoardUtil::FindNode(root, "txtBlood")->isVisible());
    EXPECT_EQ(ExamineBoardUtil::FindNode(root, "title0")->getChildrenCount(), 1u);
    EXPECT_EQ(ExamineBoardUtil::FindNode(root, "anim1")->getChildrenCount(), 1u);
    EXPECT_EQ(Playing(*fight->GetPlayer()), "attack_front");
    EXPECT_EQ(Playing(*fight->GetEnemy()), "normal");
    engine::Node* front = fight->GetPlayer()->m_layout->getChildByName("attack_front");
    auto* sound = engine::ui::AudioComponent::find(front, "attack_front");
    ASSERT_NE(sound, nullptr);
    EXPECT_EQ(sound->getPlayCount(), 1);
    EXPECT_NE(sound->getPlayedPath().find("teaching/fight/monster/1001/attack_front.mp3"), std::string::npos)
        << sound->getPlayedPath();
    // The attacker is drawn above the other monster, so the player, who opens this fight, has the
    // higher order.
    EXPECT_EQ(ExamineBoardUtil::FindNode(root, "anim0")->getLocalZOrder(), 101);
    EXPECT_EQ(ExamineBoardUtil::FindNode(root, "anim1")->getLocalZOrder(), 100);
}

TEST_F(FightTest, ThreeRightsMakeTheThirdAttackTheFirstSkill) {
    WriteMonsters(Row(1001, 100, 10, "200", "300"), Row(2001, 200, 5, "100", "100"));
    FightUI* fight = Start({1, 1, 1});
    const Strings trace = Trace(fight);
    EXPECT_EQ(trace, (Strings{"P:attack_front 10", "P:attack", "E:injure", "P:attack_front 10", "P:attack",
                              "E:injure", "P:skill1_front 20", "P:skill1", "E:injure"}));
    // Two plain attacks of 10 and a first skill of 200% of 10 make 10 + 10 + 20 = 40, which leaves
    // 160 of 200. Both monsters survive, hence "end 0 0".
    EXPECT_EQ(fight->GetEnemy()->m_hp, 160);
    EXPECT_EQ(referee.ends, Strings{"end 0 0"});
}

TEST_F(FightTest, AWrongAfterARightStartsTheEnemysStreakAtOne) {
    WriteMonsters(Row(1001, 100, 10, "200", "300"), Row(2001, 200, 7, "100", "100"));
    FightUI* fight = Start({1, 0});
    const Strings trace = Trace(fight);
    EXPECT_EQ(trace, (Strings{"P:attack_front 10", "P:attack", "E:injure", "E:attack_front 7", "P:injure", "E:attack"}));
    // Side 1 is the enemy. The wrong answer changes the side and the streak counts anew from 1, so
    // the enemy opens with a plain attack of 7 and no skill, taking the player from 100 to 93.
    EXPECT_EQ(fight->GetSide(), 1);
    EXPECT_EQ(fight->GetStreak(), 1);
    EXPECT_EQ(fight->GetPlayer()->m_hp, 93);
    auto* floating = ExamineBoardUtil::Find<engine::ui::Text>(fight->GetRoot(), "txtBlood");
    EXPECT_EQ(floating->getString(), "-7");
    EXPECT_TRUE(floating->isVisible());
    engine::testing::advance(0.5);
    EXPECT_FALSE(floating->isVisible()) << "hidden after its rise";
    EXPECT_EQ(floating->getPosition().x, 230);
    auto* bar = ExamineBoardUtil::Find<engine::ui::LoadingBar>(
        ExamineBoardUtil::FindNode(fight->GetRoot(), "container0"), "bloodBar");
    // The bar shows percent of the maximum, which equals the hit points here because the maximum
    // is 100.
    EXPECT_EQ(bar->getPercent(), 93);
}

TEST_F(FightTest, ABeatenEnemyComesBackStrongerAfterTheFifthAttack) {
    // Both of the player's skills are worth 100%, so every hit takes 10 whatever the streak, and
    // the fifth brings the enemy from 50 to exactly 0.
    WriteMonsters(Row(1001, 100, 10, "100", "100"), Row(2001, 50, 5, "200", "300"));
    FightUI* fight = Start({1, 1, 1, 1, 1, 0});
    const Strings trace = Trace(fight);
    ASSERT_GE(trace.size(), 4u);
    EXPECT_EQ(trace[trace.size() - 5], "E:death");
    EXPECT_EQ(trace[trace.size() - 4], "E:enter");
    EXPECT_EQ(trace[trace.size() - 3], "E:attack_front 6");
    const FightMonster& enemy = *fight->GetEnemy();
    // The enemy returns with a fifth more: 50 becomes 60 and the attack of 5 becomes 6. Its skills
    // of 200% and 300% follow, from 10 to 12 and from 15 to 18.
    EXPECT_EQ(enemy.m_maxHp, 60);
    EXPECT_EQ(enemy.m_hp, 60);
    EXPECT_EQ(enemy.m_attack, 6);
    EXPECT_EQ(enemy.m_skill1, 12);
    EXPECT_EQ(enemy.m_skill2, 18);
    EXPECT_EQ(fight->GetPlayer()->m_hp, 94) << "the grown enemy hits with 6";
    EXPECT_EQ(referee.ends, Strings{"end 0 1"});
}

TEST_F(FightTest, BothEndsAreReportedOnce) {
    const struct {
        std::string player;
        std::string enemy;
        std::vector<int> answers;
        const char* end;
    } cases[] = {
        {Row(1001, 10, 10, "100", "100"), Row(2001, 50, 5, "100", "100"), {0, 0, 1}, "end 1 0"},
        {Row(1001, 100, 10, "100", "100"), Row(2001, 20, 5, "100", "100"), {1, 1}, "end 0 1"},
        {Row(1001, 100, 10, "100", "100"), Row(2001, 20, 5, "100", "100"), {0}, "end 0 0"},
    };
    for (const auto& c : cases) {
        // The file is rewritten for each case, so the config read for the previous one has to be
        // dropped first.
        GameConfigUtil::Clear();
        WriteMonsters(c.player, c.enemy);
        referee.answers.RemoveAll();
        referee.ends.clear();
        for (int a : c.answers) {
            referee.answers.AddToTail(a);
        }
        FightUI* fight = FightUI::CreateUI(&referee);
        ASSERT_NE(fight, nullptr);
        scene->addChild(fight);
        Trace(fight);
        // Trace stops at the first report; two more seconds give a wrong second report the time to
        // appear.
        engine::testing::advance(2);
        EXPECT_EQ(referee.ends, Strings{c.end}) << c.end;
        scene->removeAllChildren();
    }
}

TEST_F(FightTest, AMissingMonsterRowGivesNoFight) {
    // Creation gives null rather than a fight with one monster, so callers have to check the
    // result.
    WriteMonsters(Row(1001, 100, 10, "100", "100"), "");
    EXPECT_EQ(FightUI::CreateUI(&referee), nullptr);
}

}  // namespace

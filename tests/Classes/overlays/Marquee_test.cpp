/*
 * Checks the running notice line from template to screen. A notice is a number with parameters;
 * the marquee fills the template, shows an unknown player as a bracketed id, and sends a look-up
 * whose answer puts the name in. The tests stand on both sides of that exchange: one sender
 * records the requests, and a helper feeds the server's answers to the shared packet handler.
 * Queue and timing are tested by moving the clock through the five-second runs, also when the
 * scene is replaced under the label.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "OverlaysTestKit.h"
#include "engine/ui/nodes/Label.h"
#include "public/network/packet/PacketBase.h"
#include "vesk/id_LessFunc.h"

using engine::testing::advance;
using engine::testing::runPasses;

namespace {

// Builds the parameter list of a notice in the order given; order matters, as the parameters are
// used up from the front.
CUtlVector<int> Ints(std::initializer_list<int> values) {
    CUtlVector<int> out;
    for (int v : values) {
        out.AddToTail(v);
    }
    return out;
}

std::vector<int> Vec(const CUtlVector<int>& v) { return std::vector<int>(v.begin(), v.end()); }

// The look-ups the marquee sends: the player ids of each kind-20 request, by request id.
class LookupSender : public CommonCmdUtil::IDelegate {
public:
    void SendPacket(PacketBase& packet) override {
        CUtlBuffer& body = packet.GetBody();
        CUtlBuffer copy;
        // Reads from a copy of the written bytes, which leaves the packet's own read position
        // alone. The body holds the kind, the request id, the number of players and then their
        // ids.
        copy.Put(body.Base(), body.TellPut());
        const int kind = copy.GetInt();
        Request r;
        r.id = copy.GetInt();
        const int n = copy.GetInt();
        // The validity check ends the loop early if the body holds fewer ids than its count says.
        for (int i = 0; i < n && copy.IsValid(); ++i) {
            r.players.push_back(copy.GetInt());
        }
        // Other commands that go through the same delegate are parsed but not kept.
        if (packet.GetOpcode() == 0x125300 && kind == CommonCmdUtil::KIND_PLAYER_INFO) {
            requests.push_back(r);
        }
    }
    struct Request {
        int id = 0;
        std::vector<int> players;
    };
    std::vector<Request> requests;
};

class MarqueeTest : public overlaystest::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // The command utility is shared by the process and now points at a member of this fixture,
        // so TearDown has to withdraw it before the fixture is destroyed.
        CommonCmdUtil::Instance()->SetDelegate(&sender_);
    }
    void TearDown() override {
        CommonCmdUtil::Instance()->RemoveDelegate(&sender_);
        GameConfigUtil::Clear();
        OverlayTest::TearDown();
    }
    // The notice templates of the fixture configuration.
    static void UseNotices() {
        UseResources({"notices"});
        // The shared SetUp has already loaded the app's configuration. It has to be cleared and
        // read again now that the fixture folder leads the search paths.
        GameConfigUtil::Clear();
        GameConfigUtil::Init();
    }
    // The server's kind-20 answer to a request: each player with a name.
    static void Answer(int requestId, const std::vector<std::pair<int, std::string>>& players) {
        PacketBase packet(0x145300, 0);
        CUtlBuffer& body = packet.GetBody();
        body.PutInt(CommonCmdUtil::KIND_PLAYER_INFO);
        body.PutInt(requestId);
        body.PutInt(static_cast<int>(players.size()));
        for (const auto& p : players) {
            // One entry is the id, the name and three more numbers; all of them must be written,
            // or the next player would be read out of step.
            body.PutInt(p.first);
            body.PutUTF(p.second);
            body.PutInt(0);
            body.PutInt(0);
            body.PutInt(1);
        }
        CommonCmdUtil::Instance()->GetPacketHandler()->OnPacketArrived(packet);
    }
    // Gives "<hidden>" both when there is no label yet and when the label is invisible.
    static std::string Shown() {
        engine::Label* label = Marquee::Instance()->GetLabel();
        return label && label->isVisible() ? label->getString() : "<hidden>";
    }

    LookupSender sender_;
};

TEST_F(MarqueeTest, TemplatesFillOneParamPerBrace) {
    UseNotices();
    const struct {
        const char* name;
        int sn;
        // Parameters go to the braces in order of appearance, not by the number inside. With {7}
        // the first brace becomes [7], while {2} and {3} stay as they are. A brace that is no
        // placeholder also uses one up: {5, 6} leaves {x} standing and puts 6 in the next.
        std::vector<int> params;
        std::vector<std::pair<int, std::string>> known;
        const char* text;
        std::vector<int> asked;  // the players of the look-up sent, front first
    } cases[] = {
        {"all four kinds", 1, {7, 100006, 1}, {}, "恭喜[7]在学习广场获得了初次答题！", {7}},
        {"a known player", 1, {7, 100006, 1}, {{7, "小红"}}, "恭喜小红在学习广场获得了初次答题！", {}},
        {"too few params", 1, {7}, {}, "恭喜[7]在{2}获得了{3}！", {7}},
        {"no params", 1, {}, {}, "恭喜{0}在{2}获得了{3}！", {}},
        {"numbers", 10, {3, -4}, {}, "3个-4", {}},
        {"a brace of no placeholder uses a param", 11, {5, 6}, {}, "a{x}b6", {}},
        {"a brace at the end", 12, {9}, {}, "end{", {}},
        {"a brace and one character at the end", 14, {9}, {}, "end{1", {}},
        {"two uncached players", 13, {8, 9}, {}, "[8]和[9]", {9, 8}},
        {"a name holding a placeholder", 13, {8, 9}, {{8, "{1}"}, {9, "乙"}}, "{1}和乙", {}},
        {"no such notice", 99, {1}, {}, "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Forgets the names learnt in earlier rows; without it player 7, known from the second
        // row, would not show as [7] in the third.
        Marquee::Instance()->Reset();
        sender_.requests.clear();
        if (!c.known.empty()) {
            Answer(0, c.known);  // no request is pending under 0: only the cache learns the names
            CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short> players(0, 0, Vesk::id_LessFunc);
            for (const auto& k : c.known) {
                CommonCmdUtil::PlayerInfo info;
                info.name = k.second;
                players.Insert(k.first, info);
            }
            // Hands the names straight to the marquee, since the answer under id 0 does not reach
            // it.
            Marquee::Instance()->OnPlayerInfoMap(players);
        }
        Marquee::marquee_t notice;
        notice.sn = c.sn;
        for (int p : c.params) {
            notice.params.AddToTail(p);
        }
        EXPECT_EQ(Marquee::Instance()->GetMaquee(notice), c.text);
        // A newly asked player goes to the front, so the parameters 8 and 9 are pending as 9, 8.
        EXPECT_EQ(Vec(Marquee::Instance()->GetPendingPlayers()), c.asked);
        if (c.asked.empty()) {
            EXPECT_TRUE(sender_.requests.empty());
        } else {
            // Both players of a notice go out in a single request, in the same order as the
            // pending list.
            ASSERT_EQ(sender_.requests.size(), 1u);
            EXPECT_EQ(sender_.requests[0].players, c.asked);
        }
    }
}

TEST_F(MarqueeTest, ThePlayersNameReplacesTheIdInTheRunningLine) {
    Marquee* marquee = Marquee::Instance();
    marquee->AddMarquee(1, Ints({10003, 100006, 2}));
    // The bracketed id stands in until the name is known, so the notice does not wait for the
    // server.
    EXPECT_EQ(Shown(), "恭喜[10003]在学习广场获得了连对十题！");
    ASSERT_EQ(sender_.requests.size(), 1u);
    EXPECT_EQ(sender_.requests[0].players, (std::vector<int>{10003}));

    advance(2.0);
    // The answer carries the id of the recorded request, by which it is matched to the line that
    // is still running.
    Answer(sender_.requests[0].id, {{10003, "小明"}});
    EXPECT_EQ(Shown(), "恭喜小明在学习广场获得了连对十题！");
    EXPECT_TRUE(marquee->GetPendingPlayers().Count() == 0);

    // The name is kept: the next notice shows it at once and asks nothing.
    marquee->AddMarquee(1, Ints({10003, 100007, 3}));
    // 2.0 + 3.1 = 5.1 s, just past the first notice's five seconds, so the queued one is now on
    // screen.
    advance(3.1);
    EXPECT_EQ(Shown(), "恭喜小明在一年级魔方屋获得了魔方之星！");
    EXPECT_EQ(sender_.requests.size(), 1u);
}

TEST_F(MarqueeTest, QueuedNoticesRunOneAfterTheOtherForFiveSecondsEach) {
    Marquee* marquee = Marquee::Instance();
    marquee->AddMarquee(2, CUtlVector<int>());
    marquee->AddMarquee(1, Ints({5, 100006, 1}));
    engine::Label* label = marquee->GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getParent(), scene_);
    EXPECT_EQ(label->getLocalZOrder(), Marquee::kLabelZOrder);
    // The first notice is already running and no longer counts as queued.
    EXPECT_EQ(marquee->GetQueuedCount(), 1);

    EXPECT_EQ(Shown(), "欢迎来到学习广场，祝你学习进步！");
    EXPECT_EQ(label->getPosition(), engine::Vec2(1136, 320));
    advance(2.5);
    // Half of the five seconds has brought the line half way from 1136 to 0, hence 568.
    EXPECT_NEAR(label->getPositionX(), 568, 1);
    // Together 4.9 s, just before the change; the 0.2 s that follow take it to 5.1 s.
    advance(2.4);
    EXPECT_EQ(Shown(), "欢迎来到学习广场，祝你学习进步！");
    advance(0.2);
    EXPECT_EQ(Shown(), "恭喜[5]在学习广场获得了初次答题！");
    // The second line has run for about 0.1 s and so moved some 23 points from the right edge.
    EXPECT_GT(label->getPositionX(), 1000);
    EXPECT_EQ(marquee->GetQueuedCount(), 0);
    advance(5.0);
    EXPECT_EQ(Shown(), "<hidden>");

    // Idle again: the next notice starts at once.
    marquee->AddMarquee(2, CUtlVector<int>());
    EXPECT_EQ(Shown(), "欢迎来到学习广场，祝你学习进步！");
}

TEST_F(MarqueeTest, ANewSceneGetsANewLabel) {
    Marquee* marquee = Marquee::Instance();
    marquee->AddMarquee(2, CUtlVector<int>());
    // The run is over but the label still belongs to the old scene, so the next notice cannot
    // reuse it.
    advance(5.2);
    ASSERT_EQ(Shown(), "<hidden>");
    engine::Scene* next = ReplaceScene();
    runPasses(2);  // the old scene is gone

    marquee->AddMarquee(1, Ints({5, 100006, 1}));
    ASSERT_NE(marquee->GetLabel(), nullptr);
    EXPECT_EQ(marquee->GetLabel()->getParent(), next);
    EXPECT_EQ(Shown(), "恭喜[5]在学习广场获得了初次答题！");
    advance(5.2);
    EXPECT_EQ(Shown(), "<hidden>");
}

TEST_F(MarqueeTest, ASceneReplacedUnderARunningNoticeLeavesTheQueueGoing) {
    Marquee* marquee = Marquee::Instance();
    marquee->AddMarquee(2, CUtlVector<int>());
    marquee->AddMarquee(1, Ints({5, 100006, 1}));
    advance(1.0);
    ReplaceScene();
    runPasses(2);
    // The running notice went with its scene; the next one starts with the next notice queued.
    marquee->AddMarquee(1, Ints({6, 100006, 2}));
    EXPECT_EQ(marquee->GetLabel()->getParent(), scene_);
    EXPECT_EQ(Shown(), "恭喜[5]在学习广场获得了初次答题！");
    advance(5.2);
    EXPECT_EQ(Shown(), "恭喜[6]在学习广场获得了连对十题！");
}

}  // namespace

/*
 * Checks the requests and replies of the shared CommonCmdUtil instance against exact bytes and
 * exact callback results. Sender takes the place of its delegate and copies each outgoing packet,
 * while Window serves as callback for four lookup kinds and turns each answer into text. Replies
 * are built by hand as kind, request id and items, then pushed through the util's own packet
 * handler, so routing, matching by id and decoding run together. The fixture connects its Sender
 * before a test and withdraws Sender and Window after it, because the util and its request counter
 * outlive both.
 */
#include "util/CommonCmdUtil.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "public/network/packet/PacketBase.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Copies from the start of the buffer up to the put position, so unused room behind the written
// bytes does not count.
Bytes Written(const CUtlBuffer& b) { return Bytes(b.Base(), b.Base() + b.TellPut()); }

// Keeps three parallel vectors: index n in each belongs to the same packet. The values are copied
// out during the call, so a test can look at them after the packet is gone.
class Sender : public CommonCmdUtil::IDelegate {
public:
    void SendPacket(PacketBase& packet) override {
        opcodes.push_back(packet.GetOpcode());
        subCmds.push_back(packet.GetSubCmd());
        bodies.push_back(Written(packet.GetBody()));
    }
    std::vector<uint32_t> opcodes;
    std::vector<uint32_t> subCmds;
    std::vector<Bytes> bodies;
};

// A window that asks for everything; each answer is written down as text in key order.
class Window : public CommonCmdUtil::IPlayerNameCallback,
               public CommonCmdUtil::ISiteIdMapCallback,
               public CommonCmdUtil::IUserIdMapCallback,
               public CommonCmdUtil::IPlayerInfoCallback {
public:
    // The in-order walk follows the keys and not the order of insertion, which keeps the text the
    // same for the same content.
    void OnPlayerName(CUtlMap<int, std::string, unsigned short>& names) override {
        std::string text = "names:";
        for (auto i = names.FirstInorder(); names.IsValidIndex(i); i = names.NextInorder(i))
            text += std::to_string(names.Key(i)) + "=" + names.Element(i) + ";";
        // An empty map still adds "names:", so an empty answer differs from no answer at all.
        answers.push_back(text);
    }
    void OnSiteIdMap(CUtlMap<int, std::string, unsigned short>& sites) override {
        std::string text = "sites:";
        for (auto i = sites.FirstInorder(); sites.IsValidIndex(i); i = sites.NextInorder(i))
            text += std::to_string(sites.Key(i)) + "=" + sites.Element(i) + ";";
        answers.push_back(text);
    }
    // Here the account name is the key and the number the value, the reverse of the other maps.
    void OnUserIdMap(CUtlMap<std::string, int, unsigned short>& ids) override {
        std::string text = "ids:";
        for (auto i = ids.FirstInorder(); ids.IsValidIndex(i); i = ids.NextInorder(i))
            text += ids.Key(i) + "=" + std::to_string(ids.Element(i)) + ";";
        answers.push_back(text);
    }
    // The text lists name, vipKind, second and gender. The expected strings in the decode table
    // depend on this order: "7=cat,1,2,0;" means gender 0.
    void OnPlayerInfoMap(CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short>& players) override {
        std::string text = "players:";
        for (auto i = players.FirstInorder(); players.IsValidIndex(i); i = players.NextInorder(i)) {
            const CommonCmdUtil::PlayerInfo& p = players.Element(i);
            text += std::to_string(players.Key(i)) + "=" + p.name + "," + std::to_string(p.vipKind) + "," +
                    std::to_string(p.second) + "," + std::to_string(p.gender) + ";";
        }
        answers.push_back(text);
    }
    std::vector<std::string> answers;
};

// Builds a body item by item: ints and strings in wire form.
struct Body {
    // Returns the body itself, so calls chain in wire order. Counts are not added for the caller;
    // a test writes them as ordinary ints.
    Body& Int(int v) {
        buffer.PutInt(v);
        return *this;
    }
    Body& Str(const std::string& s) {
        buffer.PutUTF(s);
        return *this;
    }
    CUtlBuffer buffer;
};

// Each test gets a new sender and window but the same util, so TearDown has to detach both before
// they are destroyed.
class CommonCmdUtilTest : public ::testing::Test {
protected:
    void SetUp() override { util->SetDelegate(&sender); }
    void TearDown() override {
        // Withdraws every lookup the window still waits for. Several tests leave some unanswered,
        // and the util would otherwise keep a pointer to a destroyed window.
        util->RemoveCallback(static_cast<CommonCmdUtil::IPlayerNameCallback*>(&window));
        util->RemoveDelegate(&sender);
    }
    // Delivers a reply as the network would: kind, request id, then the items. Reply(4, id, items)
    // with items 1, 5, "ann" reads as 4, id, 1, 5, "ann". The callback runs before this returns,
    // so a test can check the answers on its next line. The opcode is a parameter so that a test
    // can send one that must not be routed.
    void Reply(int kind, int requestId, const Body& items, uint32_t opcode = 0x145300) {
        PacketBase packet(opcode, 0);
        packet.GetBody().PutInt(kind);
        packet.GetBody().PutInt(requestId);
        packet.GetBody().Put(items.buffer.Base(), items.buffer.TellPut());
        util->GetPacketHandler()->OnPacketArrived(packet);
    }
    // Ids go on counting from one test to the next, so the fixture's tests compare ids with each
    // other and not with fixed numbers.
    CommonCmdUtil* util = CommonCmdUtil::Instance();
    Sender sender;
    Window window;
};

// Stands outside the fixture because the counter must be untouched. The threadsafe style starts
// the test program again for the child, whereas a plain fork would inherit the ids already used by
// earlier tests.
TEST(CommonCmdUtilFirstRequest, TheFirstRequestOfTheProcessHasId1) {
    // In a fresh process: the counter starts at 0 and is incremented before it is sent.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The child reports through its exit code alone, 0 for a match and 1 otherwise. Bytes 4 to 7
    // of the body hold the request id, behind the four bytes of the kind, and 1 in little-endian
    // order is 1, 0, 0, 0. The size check keeps the slice from reading a body that was not sent.
    EXPECT_EXIT(
        {
            Sender sender;
            CommonCmdUtil::Instance()->SetDelegate(&sender);
            const int id = CommonCmdUtil::Instance()->SendGetPlayerName(CUtlVector<int>(), nullptr);
            const Bytes sentId = sender.bodies.size() == 1 ? Bytes(sender.bodies[0].begin() + 4,
                                                                   sender.bodies[0].begin() + 8)
                                                           : Bytes();
            CommonCmdUtil::Instance()->RemoveDelegate(&sender);
            std::exit(id == 1 && sentId == Bytes{1, 0, 0, 0} ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(CommonCmdUtilTest, RequestsAreEncodedByteForByte) {
    CUtlVector<int> fiveAndNine;
    fiveAndNine.AddToTail(5);
    fiveAndNine.AddToTail(9);
    CUtlVector<int> three;
    three.AddToTail(3);
    CUtlVector<std::string> accounts;
    accounts.AddToTail("ann");
    accounts.AddToTail("bo");

    // The order of these four calls matters: the ids below are expected to follow one another, and
    // sender.bodies is indexed in the same order.
    const int names = util->SendGetPlayerName(fiveAndNine, &window);
    const int sites = util->SendLookupSiteId(three, &window);
    const int ids = util->SendLookupUserId(accounts, &window);
    // An empty list is still sent, with a count of 0 and no items.
    const int players = util->SendLookupPlayerInfo(CUtlVector<int>(), &window);
    // The kinds share one counter, so each request takes the next id whatever it asks for.
    EXPECT_EQ(sites, names + 1);
    EXPECT_EQ(ids, names + 2);
    EXPECT_EQ(players, names + 3);

    Body b4, b6, b0, b20;
    // A request is kind, request id, count and then the items: asking for the names of 5 and 9
    // gives 4, id, 2, 5, 9.
    b4.Int(4).Int(names).Int(2).Int(5).Int(9);
    b6.Int(6).Int(sites).Int(1).Int(3);
    b0.Int(0).Int(ids).Int(2).Str("ann").Str("bo");
    b20.Int(20).Int(players).Int(0);
    // Stops the test here if a packet is missing, since the lines below index up to 3.
    ASSERT_EQ(sender.bodies.size(), 4u);
    EXPECT_EQ(sender.bodies[0], Written(b4.buffer));
    EXPECT_EQ(sender.bodies[1], Written(b6.buffer));
    EXPECT_EQ(sender.bodies[2], Written(b0.buffer));
    EXPECT_EQ(sender.bodies[3], Written(b20.buffer));
    // Opcode and subcommand are the same for the four requests; only the first int of the body
    // tells the kinds apart.
    EXPECT_EQ(sender.opcodes, (std::vector<uint32_t>(4, 0x125300)));
    EXPECT_EQ(sender.subCmds, (std::vector<uint32_t>(4, 0)));
    // No reply has come, so the callback is still registered under its id.
    EXPECT_EQ(util->GetCallback(names), static_cast<CommonCmdUtil::ICallback*>(&window));
}

// One row of the decode table. The kind selects the request to send and is also written into the
// reply. The items function adds only the count and the items, because the request id is not known
// until the test runs.
struct DecodeCase {
    // Becomes part of the test's name, so it may hold only letters, digits and underscores and
    // must be unique in the table.
    const char* name;
    int kind;
    std::function<void(Body&)> items;
    std::string answer;
};

class CommonCmdUtilDecode : public CommonCmdUtilTest, public ::testing::WithParamInterface<DecodeCase> {};

TEST_P(CommonCmdUtilDecode, ReplyItemsBecomeTheMapOfTheRequestsKind) {
    const DecodeCase& c = GetParam();
    // The ids asked for do not limit the answer: the request names 1, while the replies carry ids
    // such as 5 and 7 and are still delivered in full.
    CUtlVector<int> anyIds;
    anyIds.AddToTail(1);
    int requestId = 0;
    // The request has to go out first, because a reply is matched to a waiting callback by its id.
    switch (c.kind) {
        case 4: requestId = util->SendGetPlayerName(anyIds, &window); break;
        case 6: requestId = util->SendLookupSiteId(anyIds, &window); break;
        case 0: requestId = util->SendLookupUserId(CUtlVector<std::string>(), &window); break;
        case 20: requestId = util->SendLookupPlayerInfo(anyIds, &window); break;
    }
    Body items;
    c.items(items);
    Reply(c.kind, requestId, items);
    EXPECT_EQ(window.answers, (std::vector<std::string>{c.answer}));
    // The registration is gone after the answer, even when the reply was cut short.
    EXPECT_EQ(util->GetCallback(requestId), nullptr);
}

// One byte more than the 128 a name may have.
const std::string kLongName(129, 'n');

// An id of zero or less in a names reply has no string behind it, so 3, 5, "ann", 0, -2 is three
// complete items and yields one entry. Player information treats id 0 likewise, but sites read a
// string for -1 and keep it. A name that is too long ends the reading: 5 stays, 6 and 7 are lost.
// A count of 1000000000 stops where the data ends, and player 8, cut after its first number, is
// dropped whole while 7 stays.
INSTANTIATE_TEST_SUITE_P(
    Table, CommonCmdUtilDecode,
    ::testing::Values(
        DecodeCase{"names_skip_ids_of_zero_or_less", 4, [](Body& b) { b.Int(3).Int(5).Str("ann").Int(0).Int(-2); },
                   "names:5=ann;"},
        DecodeCase{"a_later_item_replaces_an_earlier_one", 4,
                   [](Body& b) { b.Int(2).Int(5).Str("a").Int(5).Str("b"); }, "names:5=b;"},
        DecodeCase{"sites_keep_every_id", 6, [](Body& b) { b.Int(2).Int(3).Str("north").Int(-1).Str("x"); },
                   "sites:-1=x;3=north;"},
        DecodeCase{"user_ids_by_account_name", 0, [](Body& b) { b.Int(2).Int(12).Str("ann").Int(13).Str("bo"); },
                   "ids:ann=12;bo=13;"},
        DecodeCase{"player_information", 20, [](Body& b) { b.Int(2).Int(7).Str("cat").Int(1).Int(2).Int(0).Int(0); },
                   "players:7=cat,1,2,0;"},
        DecodeCase{"a_name_over_128_bytes_ends_the_reply", 4,
                   [](Body& b) { b.Int(3).Int(5).Str("ann").Int(6).Str(kLongName).Int(7).Str("cy"); },
                   "names:5=ann;"},
        DecodeCase{"a_count_larger_than_the_items_stops_at_the_end", 4,
                   [](Body& b) { b.Int(1000000000).Int(5).Str("ann"); }, "names:5=ann;"},
        DecodeCase{"player_information_cut_inside_an_item", 20,
                   [](Body& b) { b.Int(2).Int(7).Str("cat").Int(1).Int(2).Int(1).Int(8).Str("dog").Int(3); },
                   "players:7=cat,1,2,1;"}),
    [](const ::testing::TestParamInfo<DecodeCase>& info) { return std::string(info.param.name); });

TEST_F(CommonCmdUtilTest, AReplyReachesItsCallbackOnce) {
    CUtlVector<int> ids;
    ids.AddToTail(5);
    const int id = util->SendGetPlayerName(ids, &window);
    Body items;
    items.Int(1).Int(5).Str("ann");
    Reply(4, id, items);
    // The first reply used up the registration, so the same bytes again find no callback.
    Reply(4, id, items);
    Reply(4, id + 100, items);  // never asked
    EXPECT_EQ(window.answers, (std::vector<std::string>{"names:5=ann;"}));
}

TEST_F(CommonCmdUtilTest, AWindowThatClosesWithdrawsAllItsLookups) {
    CUtlVector<int> ids;
    ids.AddToTail(5);
    Window other;
    const int first = util->SendGetPlayerName(ids, &window);
    const int second = util->SendLookupSiteId(ids, &window);
    const int third = util->SendGetPlayerName(ids, &other);
    // Naming one interface is enough: the names lookup goes as well as the site lookup, because
    // both belong to the same window. The lookup of the other window stays.
    util->RemoveCallback(static_cast<CommonCmdUtil::ISiteIdMapCallback*>(&window));
    Body names, sites;
    names.Int(1).Int(5).Str("ann");
    sites.Int(1).Int(5).Str("north");
    Reply(4, first, names);
    Reply(6, second, sites);
    Reply(4, third, names);
    EXPECT_TRUE(window.answers.empty());
    EXPECT_EQ(other.answers, (std::vector<std::string>{"names:5=ann;"}));

    const int fourth = util->SendGetPlayerName(ids, &window);
    const int fifth = util->SendGetPlayerName(ids, &window);
    // Removing by id withdraws one lookup only, so the fifth is still answered although it has the
    // same callback.
    util->RemoveCallback(fourth);
    Reply(4, fourth, names);
    Reply(4, fifth, names);
    EXPECT_EQ(window.answers, (std::vector<std::string>{"names:5=ann;"}));
}

TEST_F(CommonCmdUtilTest, AReplyOfAnotherKindThanItsRequestIsIgnored) {
    CUtlVector<int> ids;
    ids.AddToTail(5);
    const int id = util->SendGetPlayerName(ids, &window);
    Body sites, names;
    sites.Int(1).Int(5).Str("north");
    names.Int(1).Int(5).Str("ann");
    // A reply with the right id but the wrong kind must neither be decoded nor use up the
    // registration, or the proper reply at the end would find nothing.
    Reply(6, id, sites);
    Reply(9, id, sites);
    EXPECT_TRUE(window.answers.empty());
    EXPECT_EQ(util->GetCallback(id), static_cast<CommonCmdUtil::ICallback*>(&window));
    Reply(4, id, names, 0x145301);  // another opcode
    Reply(4, id, names);
    EXPECT_EQ(window.answers, (std::vector<std::string>{"names:5=ann;"}));
}

TEST_F(CommonCmdUtilTest, WithoutADelegateNothingIsSentOrKeptAndTheRequestFails) {
    CUtlVector<int> ids;
    ids.AddToTail(5);
    // A null callback is allowed: the request is sent and gets an id, which serves as the mark for
    // the check at the end.
    const int before = util->SendGetPlayerName(ids, nullptr);
    sender.bodies.clear();
    util->RemoveDelegate(&sender);
    CUtlVector<std::string> accounts;
    accounts.AddToTail("ann");
    // Every kind fails the same way: id 0, nothing on the wire, nothing waiting for a reply.
    const int failed[] = {util->SendGetPlayerName(ids, &window), util->SendLookupSiteId(ids, &window),
                          util->SendLookupUserId(accounts, &window), util->SendLookupPlayerInfo(ids, &window)};
    for (int id : failed) {
        EXPECT_EQ(id, 0);
    }
    EXPECT_TRUE(sender.bodies.empty());
    EXPECT_EQ(util->GetCallback(0), nullptr);
    Body names;
    names.Int(1).Int(5).Str("ann");
    // Zero is the id of a failed request, so a reply carrying it must not reach the window.
    Reply(4, 0, names);
    EXPECT_TRUE(window.answers.empty());

    // A failed request uses up no id.
    Sender later;
    util->SetDelegate(&later);
    util->RemoveDelegate(&sender);  // not the current one: stays
    // The four failures in between took no id, so the next one follows directly.
    EXPECT_EQ(util->SendGetPlayerName(ids, nullptr), before + 1);
    EXPECT_EQ(later.bodies.size(), 1u);
    // This sender is local to the test and ends before TearDown, which removes only the fixture's
    // own.
    util->RemoveDelegate(&later);
}

TEST_F(CommonCmdUtilTest, ItsHandlerRoutesTheReplyOpcodeToIt) {
    EXPECT_EQ(util->GetPacketHandler()->GetListener(0x145300), static_cast<IPacketListener*>(util));
    // The opcode of the ranking replies has no listener in this handler.
    EXPECT_EQ(util->GetPacketHandler()->GetListener(0x146600), nullptr);
}

}  // namespace

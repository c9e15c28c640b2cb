/*
 * Drives the chat window with taps and touches and checks what it shows, what it sends and which
 * messages it marks as read. Incoming messages are put straight into the store, ChatUIServiceUtil,
 * which passes them to an open window or keeps them until a tab or partner asks. Outgoing packets
 * end in ChatSender, while the calls that start and stop recording go to a JavaCallRecorder; a
 * test plays the recognizer by calling nativeVoiceListeningDone itself. The services are
 * singletons, so the fixture hooks its own objects in before a test and out again after it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "OverlaysTestKit.h"
#include "chat/ChatUI.h"
#include "engine/event/Event.h"
#include "engine/testing/JavaCallRecorder.h"
#include "engine/testing/Recorders.h"
#include "engine/ui/nodes/Label.h"
#include "engine/ui/nodes/Scale9Sprite.h"
#include "engine/ui/nodes/Sprite.h"
#include "engine/ui/testing/UiTestKit.h"
#include "engine/ui/widgets/Button.h"
#include "engine/ui/widgets/ListView.h"
#include "engine/ui/widgets/Text.h"
#include "game/Game.h"
#include "player/Actor.h"
#include "public/network/packet/PacketBase.h"
#include "util/JniUtil.h"
#include "vesk/id_LessFunc.h"

using engine::testing::advance;
using engine::testing::findNode;
using engine::testing::runPasses;
using engine::testing::tap;
using engine::testing::worldCenter;

namespace {

// The player's own id: messages from this sender are drawn as one's own, on the right and without
// a name.
constexpr int kMe = 10003;
// A path of node tags, the outer node first. The button sits in the bar #103/#100, which is hidden
// while the emoticons show.
constexpr const char* kSpeak = "#103/#100/#101";

// What the chat's packet service sent: sub-command, text, partner (-1 without one) and audio length.
class ChatSender : public ChatCmdUtil::IDelegate {
public:
    struct Sent {
        uint32_t sub;
        std::string text;
        int partner;
        int length;
    };
    void SendPacket(PacketBase& packet) override {
        // Reads from a copy, so the packet's own read position stays where the sender left it.
        CUtlBuffer copy;
        copy.Put(packet.GetBody().Base(), packet.GetBody().TellPut());
        Sent s{packet.GetSubCmd(), "", -1, 0};
        copy.GetUTF(s.text, 4096);
        // A private message carries the partner between text and length. The field must be read
        // for that sub-command alone; for the others the next integer is already the audio length.
        if (s.sub == ChatCmdUtil::SUB_VOICE_PRIVATE) {
            s.partner = copy.GetInt();
        }
        s.length = copy.GetInt();
        sent.push_back(s);
    }
    std::vector<Sent> sent;
};

// The look-ups of unknown speakers go nowhere: the tests name their speakers first.
class Quiet : public CommonCmdUtil::IDelegate {
public:
    void SendPacket(PacketBase&) override {}
};

// Gives the whole file as raw bytes. A file that cannot be opened gives an empty string just like
// an empty file, so a test has to make sure its source is not empty before comparing.
std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class ChatUITest : public overlaystest::OverlayTest {
protected:
    void SetUp() override {
        OverlayTest::SetUp();
        // The player has to be known before the window draws messages, since own ones are told
        // from others by this id.
        NiPointer<Actor> me = new Actor();
        me->SetUserId(kMe);
        Game::Instance()->SetPlayer(me);
        // From here on packets go to the two members of the fixture, so a test needs no
        // connection.
        ChatCmdUtil::Instance()->SetDelegate(&chat_);
        CommonCmdUtil::Instance()->SetDelegate(&quiet_);
        for (const char* method : {"startVoiceListening", "stopVoiceListening"}) {
            // Both methods take nothing and return nothing. Recording them lets a test count how
            // often listening was started and stopped.
            host_.record(GetHostActivityClass(), method, "()V");
        }
        // Gender 1 brings up the boy's head and mark, 0 the girl's.
        Name({{kMe, "我", 1}, {7, "小明", 1}, {8, "小红", 0}, {9, "阿强", 1}});
    }
    void TearDown() override {
        // The singletons outlive the fixture, while chat_ and quiet_ are its members. The pointers
        // have to be taken back here, or a later packet would go to a destroyed object.
        CommonCmdUtil::Instance()->RemoveCallback(ChatUIServiceUtil::Instance());
        CommonCmdUtil::Instance()->RemoveDelegate(&quiet_);
        ChatCmdUtil::Instance()->RemoveDelegate(&chat_);
        ChatCmdUtil::Instance()->SetVoiceResultCallback(nullptr);
        Game::Instance()->SetPlayer(nullptr);
        OverlayTest::TearDown();
    }

    struct Named {
        int id;
        const char* name;
        int gender;
    };
    // The store learns the speakers' names and genders, as from a look-up.
    static void Name(const std::vector<Named>& players) {
        // A CUtlMap sorts its keys with the less function given here and cannot insert without
        // one.
        CUtlMap<int, CommonCmdUtil::PlayerInfo, unsigned short> map(0, 0, Vesk::id_LessFunc);
        for (const Named& p : players) {
            CommonCmdUtil::PlayerInfo info;
            info.name = p.name;
            info.gender = p.gender;
            map.Insert(p.id, info);
        }
        // Calls the answer's handler directly, so no request has to go out first.
        ChatUIServiceUtil::Instance()->OnPlayerInfoMap(map);
    }
    static ChatUIServiceUtil* Store() { return ChatUIServiceUtil::Instance(); }
    static void World(int sender, const std::string& text, const std::string& audio = "") {
        // The size is passed along with the data because audio may contain zero bytes. The default
        // gives a message with length 0, that is, text without sound.
        Store()->OnVoiceWorld(sender, text, audio.data(), static_cast<int>(audio.size()));
    }

    // Messages meant for the first page must be in the store before this call; what comes later is
    // appended one by one.
    ChatUI* Open() {
        ChatUI* window = ChatUI::createUI();
        runPasses(1);
        advance(0.3);  // the tabs settle
        return window;
    }
    // The speakers of the player list, top first.
    static std::vector<int> PlayerItems(ChatUI* window) {
        std::vector<int> tags;
        // An item's tag is its player's id, which is also how a tap path such as #101/#103/#7
        // finds it.
        for (engine::ui::Widget* item : window->GetPlayerList()->getItems()) tags.push_back(item->getTag());
        return tags;
    }
    static std::vector<std::string> ShownTexts(ChatUI* window) {
        std::vector<std::string> texts;
        // Taken from the window's list of contents, not from the nodes. MessageItems counts the
        // nodes, so the two can be checked against each other.
        for (const auto& c : window->GetShownContents()) texts.push_back(c->text);
        return texts;
    }
    static std::size_t MessageItems(ChatUI* window) { return window->GetMessageList()->getItems().size(); }
    // The message item's frame: the emoticon's frame itself, a voice's frame inside its wrapper.
    static engine::Node* Frame(ChatUI* window, std::size_t index) {
        engine::Node* item = window->GetMessageList()->getItems().at(index);
        return item->getChildByName("bg") ? item : item->getChildren().at(0);
    }
    // The text of a voice item.
    static std::string ItemText(ChatUI* window, std::size_t index) {
        engine::Node* bubble = Frame(window, index)->getChildByName("bg");
        auto* label = bubble ? dynamic_cast<engine::Label*>(bubble->getChildByName("text")) : nullptr;
        // Items without a text label, such as emoticons, give a marker that differs from an empty
        // text.
        return label ? label->getString() : "<none>";
    }
    static bool Shows(engine::Node* frame, const char* child) {
        // A missing child counts as not shown, so callers need not tell a node that was left out
        // from one that is hidden.
        engine::Node* node = frame->getChildByName(child);
        return node && node->isVisible();
    }

    ChatSender chat_;
    Quiet quiet_;
    engine::testing::JavaCallRecorder host_;
};

TEST_F(ChatUITest, SwitchingTabsAsksAgainForSpeakersAndTheFirstPageAndEmptiesTheList) {
    // Both come from player 7, who must still be listed once, while both texts show.
    World(7, "w1");
    World(7, "w2");
    Store()->OnVoiceScene(8, "s1", nullptr, 0);
    ChatUI* window = Open();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetChannel(), ChatUI::CHANNEL_WORLD);
    EXPECT_EQ(PlayerItems(window), (std::vector<int>{7}));
    EXPECT_EQ(ShownTexts(window), (std::vector<std::string>{"w1", "w2"}));
    EXPECT_EQ(Store()->GetNewCount(), 1) << "the world's messages were read, the scene's not";

    // Under #101 the tags 100, 101 and 102 are the world, scene and contacts tabs, and 103 is the
    // player list.
    ASSERT_TRUE(tap("#101/#101"));
    EXPECT_EQ(window->GetChannel(), ChatUI::CHANNEL_SCENE);
    EXPECT_EQ(PlayerItems(window), (std::vector<int>{8}));
    EXPECT_EQ(ShownTexts(window), (std::vector<std::string>{"s1"}));
    EXPECT_EQ(MessageItems(window), 1u);
    EXPECT_EQ(Store()->GetNewCount(), 0);

    ASSERT_TRUE(tap("#101/#100"));
    EXPECT_EQ(PlayerItems(window), (std::vector<int>{7}));
    EXPECT_EQ(ShownTexts(window), (std::vector<std::string>{"w1", "w2"}));
    // Two again and not three: the scene's item was cleared before the world's page came back.
    EXPECT_EQ(MessageItems(window), 2u);

    // A new world message is appended and read at once; a scene message waits in the store.
    World(9, "w3");
    Store()->OnVoiceScene(8, "s2", nullptr, 0);
    EXPECT_EQ(ShownTexts(window), (std::vector<std::string>{"w1", "w2", "w3"}));
    EXPECT_EQ(PlayerItems(window), (std::vector<int>{9, 7})) << "new speakers go on top";
    // Only s2 counts: w3 was shown, and so read, on arrival.
    EXPECT_EQ(Store()->GetNewCount(), 1);
}

TEST_F(ChatUITest, APlayerItemOpensThePrivateBarWithThatPartner) {
    World(7, "a");
    World(8, "b");
    ChatUI* window = Open();
    // Player 8 spoke last and therefore stands on top.
    ASSERT_EQ(PlayerItems(window), (std::vector<int>{8, 7}));
    // Looked up once, while still hidden; the same node is reused for both partners and for the
    // way back.
    engine::Node* bar = findNode("#102/#102");
    const struct {
        int partner;
        const char* name;
        bool girlMark;
    } cases[] = {{7, "小明", false}, {8, "小红", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.partner);
        ASSERT_TRUE(tap("#101/#103/#" + std::to_string(c.partner)));
        EXPECT_EQ(window->GetPartner(), c.partner);
        EXPECT_TRUE(bar->isVisible());
        EXPECT_TRUE(findNode("#102/#101")->isVisible());
        EXPECT_EQ(dynamic_cast<engine::ui::Text*>(bar->getChildByTag(103))->getString(), c.name);
        // Tag 104 is the girl's mark and 105 the boy's; exactly one of them shows.
        EXPECT_EQ(bar->getChildByTag(104)->isVisible(), c.girlMark);
        EXPECT_EQ(bar->getChildByTag(105)->isVisible(), !c.girlMark);
        for (engine::ui::Widget* item : window->GetPlayerList()->getItems()) {
            // The second round also proves that player 7 loses the highlight when 8 is chosen.
            EXPECT_EQ(item->isHighlighted(), item->getTag() == c.partner) << item->getTag();
        }
        EXPECT_EQ(MessageItems(window), 0u) << "no private messages with a player of the world list";
        // With the bar in place the list is 70 lower in height and stands 65 further down than the
        // 500 and 500 checked at the end.
        EXPECT_FLOAT_EQ(window->GetMessageList()->getContentSize().height, 430);
        EXPECT_FLOAT_EQ(window->GetMessageList()->getPositionY(), 435);
    }
    // Back to the world tab: the bar goes and the list takes the whole panel.
    ASSERT_TRUE(tap("#101/#100"));
    EXPECT_FALSE(bar->isVisible());
    EXPECT_EQ(window->GetPartner(), 0);
    EXPECT_FLOAT_EQ(window->GetMessageList()->getContentSize().height, 500);
    EXPECT_FLOAT_EQ(window->GetMessageList()->getPositionY(), 500);
}

TEST_F(ChatUITest, AWorldPageDuringAPrivateConversationIsIgnored) {
    // A speaker of the world tapped: the conversation with him shows, not the world.
    World(7, "w0");
    Store()->OnVoicePrivate(9, "p1", nullptr, 0, false);
    ChatUI* window = Open();
    ASSERT_TRUE(tap("#101/#103/#7"));
    // The channel stays WORLD although a conversation is open, so the window cannot go by the
    // channel alone when a world message arrives; it has to look at the partner too.
    ASSERT_EQ(window->GetChannel(), ChatUI::CHANNEL_WORLD);
    World(8, "w-during");
    EXPECT_TRUE(ShownTexts(window).empty());
    Store()->reqInitContentWorld();  // a whole first page, too
    EXPECT_TRUE(ShownTexts(window).empty());
    ASSERT_TRUE(tap("#101/#100"));
    // The message that was kept from view is not lost: the store still had it and hands it out
    // with the new first page.
    EXPECT_EQ(ShownTexts(window), (std::vector<std::string>{"w0", "w-during"}));
    ASSERT_TRUE(tap("#101/#102"));
    advance(0.3);  // the list shows when the tabs arrive
    EXPECT_EQ(window->GetChannel(), ChatUI::CHANNEL_CONTACTS);
    // The chosen tab takes no touches, so it cannot be chosen a second time.
    EXPECT_FALSE(dynamic_cast<engine::ui::Widget*>(findNode("#101/#102"))->isTouchEnabled());
    // Player 9 is the one who wrote privately. Player 7 was opened as a partner but exchanged
    // nothing, so he is no contact.
    ASSERT_EQ(PlayerItems(window), (std::vector<int>{9}));
    ASSERT_TRUE(tap("#101/#103/#9"));
    EXPECT_EQ(ShownTexts(window), (std::vector<std::string>{"p1"}));

    World(7, "w1");
    Store()->OnVoicePrivate(8, "from someone else", nullptr, 0, false);
    EXPECT_EQ(ShownTexts(window), (std::vector<std::string>{"p1"}));
    // The two are w1 and the message from player 8. The later p2 belongs to the open conversation
    // and is read at once, so the count stays at 2.
    EXPECT_EQ(Store()->GetNewCount(), 2) << "the ignored messages stay unread";
    Store()->OnVoicePrivate(9, "p2", nullptr, 0, false);
    EXPECT_EQ(ShownTexts(window), (std::vector<std::string>{"p1", "p2"}));
    EXPECT_EQ(Store()->GetNewCount(), 2);
}

// A page holds ten messages. Of the fifteen, m5 to m14 show first; scrolling to the top adds m0 to
// m4, which makes 15. With three items taken off, 7 are left, fewer than ten, and nothing is asked
// for.
TEST_F(ChatUITest, ScrollingToTheTopAsksForOlderMessagesOnlyWithTenShown) {
    const struct {
        std::size_t removed;  // items taken off the list before scrolling
        std::size_t after;
    } cases[] = {{0, 15}, {3, 7}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.removed);
        // Both cases share one store, so it is emptied and the speaker named again; otherwise the
        // second case would start with thirty messages.
        Store()->Reset();
        Name({{7, "小明", 1}});
        for (int i = 0; i < 15; ++i) World(7, "m" + std::to_string(i));
        ChatUI* window = Open();
        ASSERT_EQ(MessageItems(window), 10u);
        for (std::size_t i = 0; i < c.removed; ++i) window->GetMessageList()->removeLastItem();
        // True in both cases, so in the second one it is the number of items that holds the
        // request back, not this flag.
        ASSERT_TRUE(window->MayAskOlder());
        window->GetMessageList()->jumpToTop();
        EXPECT_EQ(MessageItems(window), c.after);
        if (c.after == 15) {
            EXPECT_EQ(ItemText(window, 0), "m0") << "the older page goes in front, in order";
            EXPECT_EQ(ItemText(window, 4), "m4");
            EXPECT_EQ(ItemText(window, 5), "m5");
        }
        // The window has to be gone before the next round opens its own, or two would be in the
        // scene at once.
        window->removeFromParent();
        runPasses(1);
    }
}

TEST_F(ChatUITest, LiftingOnTheSpeakButtonSendsOnTheShownChannelAndLiftingOutsideDoesNot) {
    ChatUI* window = Open();
    // The hint has two faces: child 101 shows while lifting would send, child 100 while it would
    // cancel.
    engine::Node* tips = findNode("chat/#104");
    // Both points are worked out once, before the first touch. The outside point lies 300 above
    // the middle of the button.
    const engine::Vec2 button = worldCenter(findNode(kSpeak));
    const engine::Vec2 outside = button + engine::Vec2(0, 300);

    // Held, moved off and back, lifted on the button: sent on the world channel.
    engine::testing::touch(engine::EventTouch::Phase::Began, button);
    // Recording starts with the touch itself, not with the lift.
    EXPECT_EQ(host_.count("startVoiceListening"), 1u);
    EXPECT_TRUE(tips->isVisible());
    EXPECT_TRUE(tips->getChildByTag(101)->isVisible());
    EXPECT_FALSE(tips->getChildByTag(100)->isVisible());
    engine::testing::touch(engine::EventTouch::Phase::Moved, outside);
    EXPECT_FALSE(tips->getChildByTag(101)->isVisible());
    EXPECT_TRUE(tips->getChildByTag(100)->isVisible());
    engine::testing::touch(engine::EventTouch::Phase::Moved, button);
    EXPECT_TRUE(tips->getChildByTag(101)->isVisible());
    engine::testing::touch(engine::EventTouch::Phase::Ended, button);
    EXPECT_EQ(host_.count("stopVoiceListening"), 1u);
    EXPECT_FALSE(tips->isVisible());
    // Lifting just stops the recording. The packet leaves when the recognized text and the audio
    // come back, so until then the window is waiting to send.
    EXPECT_TRUE(window->IsSending());
    nativeVoiceListeningDone("你好", java::ByteArray{1, 2, 3});
    ASSERT_EQ(chat_.sent.size(), 1u);
    EXPECT_EQ(chat_.sent[0].sub, static_cast<uint32_t>(ChatCmdUtil::SUB_VOICE_WORLD));
    EXPECT_EQ(chat_.sent[0].text, "你好");
    // The length is the number of audio bytes, here 1, 2, 3.
    EXPECT_EQ(chat_.sent[0].length, 3);

    // The scene channel sends the scene's voice.
    ASSERT_TRUE(tap("#101/#101"));
    // A tap is a touch and a lift on the button, so it runs through the whole recording and adds
    // one more stop.
    ASSERT_TRUE(tap(kSpeak));
    nativeVoiceListeningDone("场景", java::ByteArray{4});
    ASSERT_EQ(chat_.sent.size(), 2u);
    EXPECT_EQ(chat_.sent[1].sub, static_cast<uint32_t>(ChatCmdUtil::SUB_VOICE_SCENE));

    // Lifted outside: the recording stops and its result is not sent.
    engine::testing::touch(engine::EventTouch::Phase::Began, button);
    engine::testing::touch(engine::EventTouch::Phase::Moved, outside);
    engine::testing::touch(engine::EventTouch::Phase::Ended, outside);
    // One stop each for the held touch, the tap and this lift outside. Cancelling also has to stop
    // the recorder; what differs is that the result is thrown away.
    EXPECT_EQ(host_.count("stopVoiceListening"), 3u);
    EXPECT_FALSE(tips->isVisible());
    EXPECT_FALSE(window->IsSending());
    nativeVoiceListeningDone("取消", java::ByteArray{5});
    EXPECT_EQ(chat_.sent.size(), 2u);

    // The contacts tab without a partner sends nowhere.
    ASSERT_TRUE(tap("#101/#102"));
    ASSERT_TRUE(tap(kSpeak));
    // The result does arrive, but with no partner chosen there is nobody to send it to, so the
    // count stays at 2.
    nativeVoiceListeningDone("联系人", java::ByteArray{6});
    EXPECT_EQ(chat_.sent.size(), 2u);
}

TEST_F(ChatUITest, APrivateMessageIsSentToThePartnerAndShownAtOnceWithoutAName) {
    Store()->OnVoicePrivate(9, "p1", nullptr, 0, false);
    ChatUI* window = Open();
    ASSERT_TRUE(tap("#101/#102"));
    advance(0.3);
    // Choosing the contacts tab is not enough; the tap on the player sets the partner that goes
    // into the packet.
    ASSERT_TRUE(tap("#101/#103/#9"));
    ASSERT_TRUE(tap(kSpeak));
    nativeVoiceListeningDone("回你", java::ByteArray{7, 7});
    ASSERT_EQ(chat_.sent.size(), 1u);
    EXPECT_EQ(chat_.sent[0].sub, static_cast<uint32_t>(ChatCmdUtil::SUB_VOICE_PRIVATE));
    EXPECT_EQ(chat_.sent[0].partner, 9);
    EXPECT_EQ(chat_.sent[0].length, 2);
    // Nothing came back from a server in this test, so the window shows the sent message by
    // itself.
    EXPECT_EQ(ShownTexts(window), (std::vector<std::string>{"p1", "回你"}));
    // In a conversation no name shows, the partner's nor one's own.
    for (std::size_t i = 0; i < 2; ++i) {
        EXPECT_FALSE(Shows(Frame(window, i), "nameLbl")) << i;
    }
}

TEST_F(ChatUITest, AnEmoticonSendsItsTagWithoutAudio) {
    ChatUI* window = Open();
    ASSERT_TRUE(window);
    EXPECT_FALSE(findNode("#103/#103")->isVisible());
    // Swaps the voice bar #103/#100 for the emoticon bar #103/#103; exactly one of the two shows.
    // The #104 below swaps them back.
    ASSERT_TRUE(tap("#103/#100/#102"));
    EXPECT_TRUE(findNode("#103/#103")->isVisible());
    EXPECT_FALSE(findNode("#103/#100")->isVisible());
    ASSERT_TRUE(tap("#103/#103/#3"));
    ASSERT_EQ(chat_.sent.size(), 1u);
    EXPECT_EQ(chat_.sent[0].sub, static_cast<uint32_t>(ChatCmdUtil::SUB_VOICE_WORLD));
    // The text is a tilde followed by the tag of the tapped picture, so #3 gives "~3". No
    // recording takes part, hence length 0.
    EXPECT_EQ(chat_.sent[0].text, "~3");
    EXPECT_EQ(chat_.sent[0].length, 0);
    ASSERT_TRUE(tap("#103/#103/#104"));
    EXPECT_TRUE(findNode("#103/#100")->isVisible());
    EXPECT_FALSE(findNode("#103/#103")->isVisible());
}

TEST_F(ChatUITest, MessageItemsShowNamesHeadsAndEmoticonsAsTheSenderIs) {
    World(8, "~5");
    World(kMe, "~0");
    World(7, "你好");
    World(kMe, "好的");
    // A tilde without a number after it is no emoticon and is shown as ordinary text, as the last
    // case below expects.
    World(7, "~x");
    ChatUI* window = Open();
    ASSERT_EQ(MessageItems(window), 5u);
    const struct {
        std::size_t index;
        bool name;
        const char* head;
        bool mine;
        const char* emoticon;  // nullptr: none
    } cases[] = {
        {0, true, "girl", false, "chat/image/biaoqing/e5.png"},
        {1, false, "boy", true, "chat/image/biaoqing/e0.png"},
        {2, true, "boy", false, nullptr},
        {3, false, "boy", true, nullptr},
        {4, true, "boy", false, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        engine::Node* frame = Frame(window, c.index);
        EXPECT_EQ(Shows(frame, "nameLbl"), c.name);
        EXPECT_EQ(Shows(frame, "nameBg"), c.name);
        if (c.name) {
            EXPECT_EQ(dynamic_cast<engine::Label*>(frame->getChildByName("nameLbl"))->getString(),
                      c.index == 0 ? "小红" : "小明");
        }
        EXPECT_TRUE(Shows(frame, c.head));
        // Compared as a std::string, because comparing the bare pointers would not compare the
        // letters.
        EXPECT_FALSE(Shows(frame, std::string(c.head) == "boy" ? "girl" : "boy"));
        auto* bubble = dynamic_cast<engine::Scale9Sprite*>(frame->getChildByName("bg"));
        ASSERT_NE(bubble, nullptr);
        // One's own bubble hangs from its top right corner and grows to the left; another's hangs
        // from the top left and grows to the right.
        EXPECT_EQ(bubble->getAnchorPoint(), c.mine ? engine::Vec2(1, 1) : engine::Vec2(0, 1));
        auto* picture = dynamic_cast<engine::Sprite*>(bubble->getChildByName("emot"));
        // A text message has no picture node, which has to match the empty name standing for
        // nullptr.
        EXPECT_EQ(picture ? picture->getTextureFile() : std::string(), c.emoticon ? c.emoticon : "");
        if (picture) {
            EXPECT_EQ(bubble->getContentSize(), engine::Size(80, 70));  // the 60-point picture and 20
        }
    }
}

TEST_F(ChatUITest, VoiceTextsWrapAt440Points) {
    const struct {
        std::string text;
        engine::Size label;
        engine::Size bubble;
        float frameHeight;
    } cases[] = {
        {"你好", {40, 20}, {120, 70}, 80},
        {std::string(30 * 3, '\0'), {440, 40}, {520, 70}, 80},   // 600 points of text
        {std::string(100 * 3, '\0'), {440, 100}, {520, 106}, 116},  // 2000 points
    };
    std::vector<std::string> texts;
    for (const auto& c : cases) {
        std::string text = c.text;
        // A string of zero bytes is a placeholder for its length: 90 bytes at three per character
        // in UTF-8 become 30 characters. The real text is kept in texts for the comparison below.
        if (text[0] == '\0') {
            text.clear();
            for (std::size_t i = 0; i < c.text.size() / 3; ++i) text += "字";
        }
        texts.push_back(text);
        World(7, text);
    }
    ChatUI* window = Open();
    ASSERT_EQ(MessageItems(window), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        engine::Node* wrapper = window->GetMessageList()->getItems()[i];
        engine::Node* frame = Frame(window, i);
        auto* bubble = dynamic_cast<engine::Scale9Sprite*>(frame->getChildByName("bg"));
        auto* label = dynamic_cast<engine::Label*>(bubble->getChildByName("text"));
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->getString(), texts[i]);
        EXPECT_EQ(label->getContentSize(), cases[i].label);
        EXPECT_EQ(bubble->getContentSize(), cases[i].bubble);
        EXPECT_EQ(wrapper->getContentSize(), engine::Size(650, cases[i].frameHeight));
        // A frame of the usual height of 80 sits at 0. The tall one is 116 high and moves up by
        // 36.
        EXPECT_FLOAT_EQ(frame->getPositionY(), cases[i].frameHeight - 80);
        // Another's horn stands inside the right end of the bubble and carries the message's number.
        engine::Node* horn = frame->getChildByName("horn");
        EXPECT_TRUE(horn->isVisible());
        // For the widest bubble this is 121 + 520 - 35 = 606, for the short text 206. It follows
        // the bubble's width, so it must be set after the text has been measured.
        EXPECT_FLOAT_EQ(horn->getPositionX(), 121 + cases[i].bubble.width - 35);
        EXPECT_EQ(horn->getTag(), window->GetShownContents()[i]->seq);
    }
}

TEST_F(ChatUITest, TheHornPlaysItsMessagesAudioFromTheWritableFolder) {
    // A real sound file, so that the bytes written to the writable folder can be compared with a
    // source that contains zeros and other unprintable values.
    const std::string audio = Bytes(testsupport::SourcePath("res/sound/button_click.mp3"));
    ASSERT_FALSE(audio.empty());
    World(7, "听我说", audio);
    World(7, "没有声音");
    engine::testing::SoundRecorder sounds;
    ChatUI* window = Open();
    const std::string file = engine::FileUtils::getInstance()->getWritablePath() + "chat.mp3";

    ASSERT_TRUE(tap("horn"));
    // The audio has to be in the file before the player is given its path.
    EXPECT_EQ(Bytes(file), audio);
    ASSERT_EQ(sounds.records().size(), 1u);
    EXPECT_EQ(sounds.records()[0], file);

    // The silent message empties the file and starts nothing.
    ASSERT_TRUE(tap("horn@2"));
    EXPECT_TRUE(Bytes(file).empty());
    // One more pass, so that a sound started late would still be counted.
    runPasses(1);
    EXPECT_EQ(sounds.records().size(), 1u);
    EXPECT_NE(window, nullptr);
}

TEST_F(ChatUITest, TheLeftPanelOpensTheListUnderTheChosenTab) {
    // The world tab stands at y 560; each player takes 70 of the list, at most 210.
    const struct {
        int channel;
        int players;
        float list;
        float scene;
        float contacts;
    } cases[] = {
        {100, 0, 517, 474, 388},
        {100, 1, 512, 399, 313},
        {100, 4, 512, 259, 173},
        {101, 0, 431, 474, 388},
        {101, 2, 426, 474, 243},
        {102, 0, 345, 474, 388},
        {102, 3, 340, 474, 388},
    };
    ChatUI* window = Open();
    engine::Node* list = window->GetPlayerList();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.channel << " with " << c.players);
        window->updateLeftPanelStatus(c.channel == 100 ? 101 : 100);  // a change, so the list empties
        window->updateLeftPanelStatus(c.channel);
        CUtlVector<ChatUI::PlayerInfo> players;
        for (int i = 0; i < c.players; ++i) {
            ChatUI::PlayerInfo p;
            p.playerId = 100 + i;
            players.AddToTail(p);
        }
        // The players must go in through the function of the chosen channel, since each channel
        // has its own.
        if (c.channel == 100) window->AddWorldMan(players);
        if (c.channel == 101) window->AddSceneMan(players);
        if (c.channel == 102) window->AddLinkMan(players);
        EXPECT_FLOAT_EQ(list->getPositionY(), c.list);
        EXPECT_FALSE(list->isVisible()) << "hidden until the scene tab arrives";
        advance(0.25);
        EXPECT_TRUE(list->isVisible());
        // Four players would need 280, so the list stops at 210.
        EXPECT_FLOAT_EQ(list->getContentSize().height, std::min(70.0f * c.players, 210.0f));
        EXPECT_FLOAT_EQ(findNode("#101/#101")->getPositionY(), c.scene);
        EXPECT_FLOAT_EQ(findNode("#101/#102")->getPositionY(), c.contacts);
    }
}

TEST_F(ChatUITest, ReportsAfterTheWindowClosedReachNothing) {
    World(7, "w1");
    ChatUI* window = Open();
    ASSERT_NE(window, nullptr);
    // Leaves a recording stopped but without its result, so that the result can arrive after the
    // window has closed.
    ASSERT_TRUE(tap(kSpeak));
    ASSERT_TRUE(tap("chat/#100"));
    // Lets the closing finish. The check that follows makes sure the window's nodes are really
    // gone before the late reports are sent.
    runPasses(2);
    EXPECT_EQ(findNode("#102/#100"), nullptr);
    // The store and the packet service have no window now (ASan: nothing freed is reached).
    World(7, "w2");
    Store()->OnVoicePrivate(7, "p", nullptr, 0, false);
    // Asks for first pages as a window would, though none is left to receive the answers.
    Store()->reqInitWorldMan();
    Store()->reqInitContentWorld();
    // The window that wanted to send this is closed, so the late result must not turn into a
    // packet.
    nativeVoiceListeningDone("晚了", java::ByteArray{1});
    EXPECT_TRUE(chat_.sent.empty());
}

}  // namespace

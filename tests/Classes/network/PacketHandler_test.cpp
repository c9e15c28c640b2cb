/*
 * Tests packet routing on two levels, with no connection involved. A PacketHandler maps an opcode
 * to a single listener, and a PacketHandlerManager offers each packet to its handlers in the order
 * they were added. Listeners log what they get and can run a callback, which the later tests use
 * to change the manager's list while it is being walked. The expected logs pin down which handlers
 * are still visited after such a change.
 */
#include "network/PacketHandler.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "network/PacketHandlerManager.h"
#include "public/network/packet/PacketBase.h"

namespace {

using Log = std::vector<std::string>;

// Logs its name and the sub-command, so listener a getting sub-command 1 gives "a:1". The callback
// follows the entry, so a handler that removes itself is still logged for that packet.
class Listener : public IPacketListener {
public:
    Listener(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void OnPacketArrived(PacketBase& packet) override {
        m_log.push_back(m_name + ":" + std::to_string(packet.GetSubCmd()));
        if (onPacket) onPacket();
    }
    std::function<void()> onPacket;

private:
    Log& m_log;
    std::string m_name;
};

TEST(PacketHandler, RoutesOneListenerPerOpcode) {
    Log log;
    Listener a(log, "a"), b(log, "b");
    NiPointer<PacketHandler> handler = new PacketHandler();
    handler->AddHandler(0x145300, &a);
    handler->AddHandler(0x145300, &b);  // replaces a
    handler->AddHandler(0x146600, &a);
    EXPECT_EQ(handler->GetListener(0x145300), &b);
    // An opcode without a listener yields null, and delivering such a packet below is silently
    // ignored.
    EXPECT_EQ(handler->GetListener(0x145C00), nullptr);

    PacketBase names(0x145300, 1), ranks(0x146600, 2), chat(0x145C00, 3);
    handler->OnPacketArrived(names);
    handler->OnPacketArrived(ranks);
    handler->OnPacketArrived(chat);
    handler->RemoveHandler(0x146600);
    // Removing an opcode that is no longer mapped has no effect.
    handler->RemoveHandler(0x146600);
    handler->OnPacketArrived(ranks);
    EXPECT_EQ(log, (Log{"b:1", "a:2"}));
}

TEST(PacketHandler, OpcodesAboveTheSignedRangeStillRoute) {
    Log log;
    Listener a(log, "a");
    NiPointer<PacketHandler> handler = new PacketHandler();
    // Handlers are registered with a signed opcode while packets carry an unsigned one. 0x80000001
    // becomes a negative int here, and both forms must still lead to the same entry.
    handler->AddHandler(static_cast<int>(0x80000001u), &a);
    PacketBase packet(0x80000001u, 4);
    handler->OnPacketArrived(packet);
    EXPECT_EQ(log, (Log{"a:4"}));
}

class Dispatch : public ::testing::Test {
protected:
    // The caller may pass the result straight to the manager without keeping it; the manager's
    // list then holds the handler alive.
    NiPointer<PacketHandler> Handler(Listener& listener, int opcode) {
        NiPointer<PacketHandler> h = new PacketHandler();
        h->AddHandler(opcode, &listener);
        return h;
    }
    void Deliver(uint32_t opcode, uint32_t sub) {
        PacketBase packet(opcode, sub);
        manager.OnPacketArrived(packet);
    }
    Log log;
    PacketHandlerManager manager;
};

TEST_F(Dispatch, EveryHandlerThatMapsTheOpcodeGetsThePacketOnceInRegistrationOrder) {
    Listener a(log, "a"), b(log, "b"), c(log, "c");
    manager.AddHandler(Handler(a, 0x145300));
    manager.AddHandler(Handler(c, 0x146600));
    manager.AddHandler(Handler(b, 0x145300));
    Deliver(0x145300, 1);
    Deliver(0x145A01, 2);  // mapped by no one: dropped
    // The handler for 0x146600 stands between the other two and is passed over without ending the
    // walk.
    EXPECT_EQ(log, (Log{"a:1", "b:1"}));
}

TEST_F(Dispatch, AHandlerIsListedOnceAndRemovedOnce) {
    Listener a(log, "a");
    NiPointer<PacketHandler> h = Handler(a, 0x145300);
    manager.AddHandler(h);
    manager.AddHandler(h);
    // The second add is ignored. A double entry would log the packet twice, and one removal would
    // leave the handler listed.
    EXPECT_EQ(manager.Count(), 1);
    Deliver(0x145300, 1);
    manager.RemoveHandler(h);
    manager.RemoveHandler(h);
    Deliver(0x145300, 2);
    EXPECT_EQ(log, (Log{"a:1"}));
    // Only the local reference is left, so the manager has given up its own.
    EXPECT_EQ(h->GetRefCount(), 1);
}

TEST_F(Dispatch, ChangesDuringTheWalkFollowTheIndexRule) {
    Listener a(log, "a"), b(log, "b"), c(log, "c"), d(log, "d");
    NiPointer<PacketHandler> ha = Handler(a, 7), hb = Handler(b, 7), hc = Handler(c, 7), hd = Handler(d, 7);
    manager.AddHandler(ha);
    manager.AddHandler(hb);
    manager.AddHandler(hc);
    // b takes itself out (the entry before the next index), so c slides into the visited slot and is
    // skipped; an appended d is still visited.
    b.onPacket = [&] {
        manager.RemoveHandler(hb);
        manager.AddHandler(hd);
    };
    Deliver(7, 1);
    // Nothing changes the list this time, so the second packet reaches a, c and d, including the c
    // that was skipped before.
    Deliver(7, 2);
    EXPECT_EQ(log, (Log{"a:1", "b:1", "d:1", "a:2", "c:2", "d:2"}));
}

// A list that only shrinks or only grows while it is walked: a length read once before the walk would
// read past the end, or miss the handler added.
TEST_F(Dispatch, TheWalkReadsTheLengthOfTheMoment) {
    struct Case {
        const char* name;
        std::function<void(PacketHandlerManager&, NiPointer<PacketHandler>*)> onB;  // handlers a, b, c, d
        Log expected;
    } cases[] = {
        {"b removes itself", [](PacketHandlerManager& m, NiPointer<PacketHandler>* h) { m.RemoveHandler(h[1]); },
         {"a:1", "b:1", "a:2", "c:2"}},
        {"b removes itself and c",
         [](PacketHandlerManager& m, NiPointer<PacketHandler>* h) {
             m.RemoveHandler(h[1]);
             // Leaves only a in the list while the walk moves on to index 2, already beyond the
             // length of 1. The walk must therefore stop at any index not below the length, not
             // just at one equal to it.
             m.RemoveHandler(h[2]);
         },
         {"a:1", "b:1", "a:2"}},
        {"b appends d", [](PacketHandlerManager& m, NiPointer<PacketHandler>* h) { m.AddHandler(h[3]); },
         {"a:1", "b:1", "c:1", "d:1", "a:2", "b:2", "c:2", "d:2"}},
    };
    for (const Case& c : cases) {
        log.clear();
        // Each case gets its own manager, listeners and handlers, because the case before has
        // changed its list.
        PacketHandlerManager m;
        Listener a(log, "a"), b(log, "b"), cl(log, "c"), d(log, "d");
        NiPointer<PacketHandler> h[] = {Handler(a, 7), Handler(b, 7), Handler(cl, 7), Handler(d, 7)};
        m.AddHandler(h[0]);
        m.AddHandler(h[1]);
        m.AddHandler(h[2]);
        // The change runs again on the second packet if b is still listed. In the appending case d
        // is then already there and is not added twice, so it logs "d:2" just once.
        b.onPacket = [&] { c.onB(m, h); };
        for (uint32_t sub : {1u, 2u}) {
            PacketBase packet(7, sub);
            m.OnPacketArrived(packet);
        }
        EXPECT_EQ(log, c.expected) << c.name;
    }
}

}  // namespace

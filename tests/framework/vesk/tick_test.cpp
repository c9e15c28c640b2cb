/*
 * Tests the cooperative tick system: a manager passes a clock value to its tickables, which return
 * 1 to stay listed and 0 to be dropped. Queues run their children one after another and sets run
 * them side by side, while delays, tasks and schedulers are the leaves. Probe and the counting
 * classes record what reaches them, so most tests drive the clock by hand and then compare the
 * record. Several tests change a container from within a child's tick, where the pass has to
 * notice that its list has changed. Tests that hold an NiPointer keep their own reference and can
 * inspect an object after its container has dropped it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "base/NiPointer.h"
#include "plat/platform.h"
#include "vesk/Vesk.h"
#include "vesk/Interpolator.h"
#include "vesk/TaskScheduler.h"
#include "vesk/TickManager.h"
#include "vesk/TickableDelay.h"
#include "vesk/TickableQueue.h"
#include "vesk/TickableSet.h"
#include "vesk/TickableTask.h"

namespace {

using Vesk::Tickable;

// Records what it is asked; stays alive for `lifetime` ticks (forever when negative).
class Probe : public Tickable {
public:
    // The log is borrowed, not owned, and may be null. Probes that share one log show the order of
    // calls between them.
    explicit Probe(std::vector<std::string>* log = nullptr, std::string name = "", int lifetime = -1)
        : m_pLog(log), m_Name(std::move(name)), m_iLifetime(lifetime) {
        ++s_Live;
    }
    ~Probe() override { --s_Live; }

    int Tick(uint32_t now, uint32_t dt) override {
        // The tick is recorded before the callback runs, so a callback that looks at ticks.size()
        // already finds the current tick counted.
        ticks.push_back({now, dt});
        Note("tick@" + std::to_string(now));
        // The callback may cancel or change the container that is ticking this probe, which is how
        // the tests produce re-entrant calls.
        if (onTick) {
            onTick();
        }
        if (m_iLifetime < 0) {
            return 1;
        }
        // The current tick is included: a lifetime of 1 returns 0 on the first tick, and a
        // lifetime of 2 returns 1 and then 0.
        return static_cast<int>(ticks.size()) < m_iLifetime ? 1 : 0;
    }
    void FirstTick() override { ++firstTicks; }
    void Cancel() override {
        ++cancels;
        Note("cancel");
        // The base class has to be told as well, since TickMe relies on its state to stop ticking
        // a cancelled object.
        Tickable::Cancel();
    }

    std::vector<std::pair<uint32_t, uint32_t>> ticks;
    int firstTicks = 0;
    int cancels = 0;
    std::function<void()> onTick;
    static int s_Live;

private:
    void Note(const std::string& what) {
        if (m_pLog) {
            m_pLog->push_back(m_Name + ":" + what);
        }
    }

    std::vector<std::string>* m_pLog;
    std::string m_Name;
    int m_iLifetime;
};
int Probe::s_Live = 0;

// Counts its runs; the constructor flag says whether cancelling a task that has not run yet still
// runs it.
class CountingTask : public Vesk::TickableTask {
public:
    explicit CountingTask(bool runOnCancel) : TickableTask(runOnCancel) {}
    void Run() override { ++runs; }
    int runs = 0;
};

using Ticks = std::vector<std::pair<uint32_t, uint32_t>>;

TEST(Tickable, FirstTickPassesZeroAndLaterTicksTheDifference) {
    NiPointer<Probe> probe = new Probe;
    EXPECT_FALSE(probe->HasStarted());
    EXPECT_EQ(probe->TickMe(0), 1);  // a clock that starts at 0 is like any other
    EXPECT_TRUE(probe->HasStarted());
    EXPECT_EQ(probe->TickMe(50), 1);
    // A repeated clock value still ticks, with a difference of 0. Dropping such calls is the work
    // of the manager, not of the tickable.
    EXPECT_EQ(probe->TickMe(50), 1);
    EXPECT_EQ(probe->TickMe(175), 1);
    EXPECT_EQ(probe->firstTicks, 1);
    EXPECT_EQ(probe->ticks, (Ticks{{0, 0}, {50, 50}, {50, 0}, {175, 125}}));
    EXPECT_EQ(probe->GetLastDt(), 125u);

    // After a reset the next tick is a first one again: it gets 0, not 1000 - 175 = 825, and
    // FirstTick is called once more.
    probe->ResetTickable();
    EXPECT_FALSE(probe->HasStarted());
    probe->TickMe(1000);
    EXPECT_EQ(probe->firstTicks, 2);
    EXPECT_EQ(probe->ticks.back(), std::make_pair(1000u, 0u));
}

TEST(Tickable, CancelledTickableIsDoneOnItsNextTick) {
    NiPointer<Probe> probe = new Probe;
    probe->TickMe(10);
    probe->Cancel();
    EXPECT_EQ(probe->TickMe(20), 0);
    EXPECT_EQ(probe->cancels, 2);  // once by the caller, once by TickMe
    // The second TickMe went to Cancel and did not reach Tick, so the record still has one entry.
    EXPECT_EQ(probe->ticks.size(), 1u);
}

TEST(TickManager, PassesNeedALaterClock) {
    NiPointer<Vesk::TickManager> manager = new Vesk::TickManager;
    NiPointer<Probe> probe = new Probe;
    // The manager is handed the raw pointer, while the test's own NiPointer keeps the probe
    // readable.
    manager->AddTickable(probe.operator Probe*());
    EXPECT_EQ(manager->GetTickTime(), 10u);

    manager->DoTick(100);
    manager->DoTick(100);  // stands still
    manager->DoTick(90);   // runs back
    manager->DoTick(130);
    // The difference of 30 is taken from 100, so the rejected 90 must not have replaced the last
    // tick time.
    EXPECT_EQ(probe->ticks, (Ticks{{100, 0}, {130, 30}}));
    // Only passes that really ran are counted: two of the four calls.
    EXPECT_EQ(manager->GetTickCount(), 2u);
    EXPECT_EQ(manager->GetLastTickTime(), 130u);

    // The first pass runs whatever the clock says, 0 included.
    NiPointer<Vesk::TickManager> zero = new Vesk::TickManager;
    NiPointer<Probe> early = new Probe;
    zero->AddTickable(early.operator Probe*());
    zero->DoTick(0);
    zero->DoTick(0);
    zero->DoTick(16);
    EXPECT_EQ(early->ticks, (Ticks{{0, 0}, {16, 16}}));
}

TEST(TickManager, TickTimeKeepsItsFloorAfterAPass) {
    // The last tick time is in the owner's clock, far ahead of the platform clock in seconds: the
    // difference is negative, and the answer is the floor, not a wrapped count.
    for (uint32_t last : {0u, 1000u, 4000000000u}) {
        NiPointer<Vesk::TickManager> manager = new Vesk::TickManager;
        manager->DoTick(last);
        const uint32_t tick = manager->GetTickTime();
        EXPECT_GE(tick, 10u) << last;
        if (last > 0) {
            EXPECT_EQ(tick, 10u) << last;
        } else {
            // The platform clock is read again after the call, so it can only have advanced and
            // this bound holds.
            EXPECT_LE(tick, static_cast<uint32_t>(Plat_FloatTime()) + 10u) << "the platform clock less 0";
        }
    }
}

TEST(TickManager, ThePassWithoutAClockRunsAtTheStoredStartTime) {
    NiPointer<Vesk::TickManager> manager = new Vesk::TickManager;
    NiPointer<Probe> probe = new Probe;
    manager->AddTickable(probe.operator Probe*());
    const uint32_t start = static_cast<uint32_t>(Vesk::GetUnixTime());
    manager->DoTick();
    manager->DoTick();  // the stored time does not move: no second pass
    EXPECT_EQ(probe->ticks, (Ticks{{start, 0}}));
    EXPECT_EQ(manager->GetLastTickTime(), start);
    // The explicit clock continues from the stored time, so the difference is 5 and the probe is
    // not started anew.
    manager->DoTick(start + 5);
    EXPECT_EQ(probe->ticks, (Ticks{{start, 0}, {start + 5, 5}}));
}

TEST(TickManager, DoneTickablesLeaveAndAreReleased) {
    Probe::s_Live = 0;
    std::vector<std::string> log;
    {
        NiPointer<Vesk::TickManager> manager = new Vesk::TickManager;
        // The test keeps no pointer to these probes, so the manager's reference is the last one
        // and dropping a probe deletes it.
        manager->AddTickable(new Probe(&log, "a", 1));
        manager->AddTickable(new Probe(&log, "b", 2));
        manager->AddTickable(new Probe(&log, "c", -1));
        EXPECT_EQ(Probe::s_Live, 3);
        manager->DoTick(1);
        EXPECT_EQ(Probe::s_Live, 2);  // a was done and nobody else held it
        manager->DoTick(2);
        EXPECT_EQ(manager->GetTickableCount(), 1);
        EXPECT_EQ(Probe::s_Live, 1);
    }
    EXPECT_EQ(Probe::s_Live, 0);  // the manager released c
    // Probe a returns 0 at 1 and is missing from the second pass. Probe b still gets its tick at
    // 2, the one on which it reports that it is done.
    EXPECT_EQ(log, (std::vector<std::string>{"a:tick@1", "b:tick@1", "c:tick@1", "b:tick@2", "c:tick@2"}));
}

TEST(TickManager, TickablesAddedDuringAPassWaitForTheNext) {
    NiPointer<Vesk::TickManager> manager = new Vesk::TickManager;
    NiPointer<Probe> late = new Probe;
    NiPointer<Probe> adder = new Probe;
    adder->onTick = [&] {
        // The callback runs on every pass. Without this test the probe would be added again on the
        // second one.
        if (adder->ticks.size() == 1) {
            manager->AddTickable(late.operator Probe*());
        }
    };
    manager->AddTickable(adder.operator Probe*());
    manager->DoTick(5);
    EXPECT_TRUE(late->ticks.empty());
    manager->DoTick(9);
    // The late probe starts at 9 with a difference of 0, so the pass during which it was added has
    // left no trace in it.
    EXPECT_EQ(late->ticks, (Ticks{{9, 0}}));
}

TEST(TickManager, CancelInsideATickStopsThePass) {
    std::vector<std::string> log;
    NiPointer<Vesk::TickManager> manager = new Vesk::TickManager;
    NiPointer<Probe> first = new Probe(&log, "first");
    NiPointer<Probe> canceller = new Probe(&log, "canceller");
    NiPointer<Probe> last = new Probe(&log, "last");
    // Cancels the manager while it is inside its own loop over the list, which is empty when the
    // callback returns.
    canceller->onTick = [&] { manager->Cancel(); };
    manager->AddTickable(first.operator Probe*());
    manager->AddTickable(canceller.operator Probe*());
    manager->AddTickable(last.operator Probe*());

    manager->DoTick(10);
    // Cancelling goes through the list in order and includes the probe whose tick is still
    // running. The last probe is cancelled without having been ticked.
    EXPECT_EQ(log, (std::vector<std::string>{"first:tick@10", "canceller:tick@10", "first:cancel",
                                             "canceller:cancel", "last:cancel"}));
    EXPECT_TRUE(manager->IsCancelled());
    EXPECT_EQ(manager->GetTickableCount(), 0);
    // The interrupted pass does not count as a completed one.
    EXPECT_EQ(manager->GetTickCount(), 0u);

    manager->AddTickable(new Probe(&log, "after"));
    manager->DoTick(20);  // a cancelled manager ticks nothing
    // The five entries are those compared above; the added probe has logged neither a tick nor a
    // cancel.
    EXPECT_EQ(log.size(), 5u);
}

TEST(TickManager, CancelTickListLeavesTheManagerUsable) {
    NiPointer<Vesk::TickManager> manager = new Vesk::TickManager;
    NiPointer<Probe> probe = new Probe;
    manager->AddTickable(probe.operator Probe*());
    // Cancels and drops the children as Cancel does but does not mark the manager as cancelled, so
    // the next tickable runs as usual.
    manager->CancelTickList();
    EXPECT_EQ(probe->cancels, 1);
    EXPECT_EQ(manager->GetTickableCount(), 0);
    NiPointer<Probe> next = new Probe;
    manager->AddTickable(next.operator Probe*());
    manager->DoTick(3);
    EXPECT_EQ(next->ticks.size(), 1u);
}

TEST(TickableQueue, DelayThenTaskWithAutoEnd) {
    NiPointer<Vesk::TickManager> manager = new Vesk::TickManager;
    // With true the queue is done as soon as its last child is; with false it stays and waits for
    // more.
    NiPointer<Vesk::TickableQueue> queue = new Vesk::TickableQueue(true);
    NiPointer<CountingTask> task = new CountingTask(false);
    queue->AddTickable(new Vesk::TickableDelay(100));
    queue->AddTickable(task.operator CountingTask*());
    manager->AddTickable(queue.operator Vesk::TickableQueue*());

    // The delay starts at 0 and is done at 100, but the queue does not go on to the next child
    // within the same tick. The task therefore still has no run at 100.
    for (uint32_t now : {0u, 50u, 100u}) {
        manager->DoTick(now);
        EXPECT_EQ(task->runs, 0) << now;
        EXPECT_EQ(manager->GetTickableCount(), 1) << now;
    }
    manager->DoTick(150);  // the task runs and the queue is done on the same tick
    EXPECT_EQ(task->runs, 1);
    EXPECT_TRUE(queue->IsEmpty());
    EXPECT_EQ(manager->GetTickableCount(), 0);
}

TEST(TickableQueue, WithoutAutoEndItWaitsUntilCancelled) {
    NiPointer<Vesk::TickManager> manager = new Vesk::TickManager;
    NiPointer<Vesk::TickableQueue> queue = new Vesk::TickableQueue(false);
    NiPointer<CountingTask> task = new CountingTask(false);
    queue->AddTickable(task.operator CountingTask*());
    manager->AddTickable(queue.operator Vesk::TickableQueue*());

    manager->DoTick(1);
    EXPECT_EQ(task->runs, 1);
    for (uint32_t now = 2; now < 10; ++now) {
        manager->DoTick(now);
    }
    EXPECT_TRUE(queue->IsEmpty());
    EXPECT_EQ(manager->GetTickableCount(), 1);  // empty, still waiting

    // A child added later runs, then the queue waits again.
    NiPointer<CountingTask> more = new CountingTask(false);
    queue->AddTickable(more.operator CountingTask*());
    manager->DoTick(10);
    EXPECT_EQ(more->runs, 1);

    // For this queue Cancel means ending: it sets the ended state, not the cancelled one, and the
    // queue leaves the manager on the next pass.
    queue->Cancel();
    EXPECT_TRUE(queue->IsEnded());
    EXPECT_FALSE(queue->IsCancelled());
    manager->DoTick(11);
    EXPECT_EQ(manager->GetTickableCount(), 0);
}

TEST(TickableQueue, OnlyTheHeadIsTickedAndCancelReachesEveryChild) {
    std::vector<std::string> log;
    NiPointer<Vesk::TickableQueue> queue = new Vesk::TickableQueue(true);
    queue->AddTickable(new Probe(&log, "one", 2));
    queue->AddTickable(new Probe(&log, "two", 1));
    queue->AddTickable(new Probe(&log, "three", -1));
    queue->TickMe(0);
    queue->TickMe(10);  // one is done
    // The difference is 0 because the probe was not ticked while it waited behind the first one;
    // time in the queue does not count.
    queue->TickMe(20);  // two starts with dt 0 and is done
    queue->TickMe(30);
    queue->Cancel();
    // Only the third probe logs a cancel, as the first two had finished and left the queue before.
    EXPECT_EQ(log, (std::vector<std::string>{"one:tick@0", "one:tick@10", "two:tick@20", "three:tick@30",
                                             "three:cancel"}));
    EXPECT_TRUE(queue->IsEmpty());

    // Reset makes it usable again.
    queue->Reset();
    EXPECT_FALSE(queue->IsEnded());
    NiPointer<CountingTask> task = new CountingTask(false);
    queue->AddTickable(task.operator CountingTask*());
    // ForcedTick receives the clock and the difference directly. The single task runs, the queue
    // is empty and, with auto end on, it returns 0.
    EXPECT_EQ(queue->ForcedTick(40, 10), 0);
    EXPECT_EQ(task->runs, 1);
}

TEST(TickableQueue, AHeadThatCancelsTheQueueIsSafe) {
    NiPointer<Vesk::TickableQueue> queue = new Vesk::TickableQueue(true);
    NiPointer<Probe> head = new Probe(nullptr, "", 1);
    NiPointer<Probe> second = new Probe;
    // The queue empties its list while the tick of its head is still running, so on return it must
    // not take the head to be in the list still.
    head->onTick = [&] { queue->Cancel(); };
    queue->AddTickable(head.operator Probe*());
    queue->AddTickable(second.operator Probe*());
    // The queue is empty once the cancel returns, so it reports that it is done; the second probe
    // is cancelled and not started.
    EXPECT_EQ(queue->TickMe(5), 0);
    EXPECT_EQ(second->cancels, 1);
    EXPECT_TRUE(second->ticks.empty());
}

TEST(TickableSet, ChildrenRunSideBySide) {
    std::vector<std::string> log;
    NiPointer<Vesk::TickableSet> set = new Vesk::TickableSet(true, "walk");
    set->AddTickable(new Probe(&log, "a", 1));
    set->AddTickable(new Probe(&log, "b", 2));
    EXPECT_EQ(set->GetName(), "walk");
    // The first child is done but the second is not, so the set stays alive; it ends at 10, when
    // the last child leaves.
    EXPECT_EQ(set->TickMe(0), 1);
    EXPECT_EQ(set->TickMe(10), 0);
    EXPECT_EQ(log, (std::vector<std::string>{"a:tick@0", "b:tick@0", "b:tick@10"}));
    EXPECT_TRUE(set->IsEmpty());

    NiPointer<Vesk::TickableSet> open = new Vesk::TickableSet(false, "open");
    // A set without auto end stays alive even if it has had no child yet.
    EXPECT_EQ(open->TickMe(0), 1);
    NiPointer<Probe> child = new Probe;
    open->AddTickable(child.operator Probe*());
    open->Cancel();
    EXPECT_EQ(child->cancels, 1);
    EXPECT_EQ(open->TickMe(5), 0);
    open->Reset();
    // Reset clears the ended state, so the empty set waits again as it did at first.
    EXPECT_EQ(open->TickMe(6), 1);
}

TEST(TickableSet, AChildThatEmptiesTheSetStopsThePass) {
    NiPointer<Vesk::TickableSet> set = new Vesk::TickableSet(true, "s");
    NiPointer<Probe> first = new Probe;
    NiPointer<Probe> second = new Probe;
    // Empties the set in the middle of its pass over the children. The loop has to stop there and
    // must not go on to the second child.
    first->onTick = [&] { set->Cancel(); };
    set->AddTickable(first.operator Probe*());
    set->AddTickable(second.operator Probe*());
    EXPECT_EQ(set->TickMe(1), 0);
    EXPECT_TRUE(second->ticks.empty());
    EXPECT_EQ(second->cancels, 1);
}

TEST(TickableTask, RunsOnceWhetherTickedOrCancelled) {
    // The flag matters only in the rows that cancel first: with it the cancel performs the run,
    // without it the task does not run at all.
    struct Case {
        bool runOnCancel;
        bool cancelFirst;
        int runs;
    } cases[] = {
        {false, false, 1},
        {true, false, 1},
        {false, true, 0},
        {true, true, 1},
    };
    for (const Case& c : cases) {
        NiPointer<Vesk::TickManager> manager = new Vesk::TickManager;
        NiPointer<CountingTask> task = new CountingTask(c.runOnCancel);
        manager->AddTickable(task.operator CountingTask*());
        if (c.cancelFirst) {
            task->Cancel();  // still listed: its next tick hands it to Cancel() again
        }
        manager->DoTick(1);
        // The second pass and the late cancel try to make the task run again. A task that has run,
        // or was cancelled, must ignore both.
        manager->DoTick(2);
        task->Cancel();
        EXPECT_EQ(task->runs, c.runs) << c.runOnCancel << c.cancelFirst;
        EXPECT_EQ(manager->GetTickableCount(), 0);
    }

    NiPointer<CountingTask> task = new CountingTask(false);
    task->TickMe(0);
    // The reset also clears the mark that the task has run, so the next tick runs it a second
    // time.
    task->ResetTickable();
    task->TickMe(1);
    EXPECT_EQ(task->runs, 2);
}

// Execute gets only the argument, so the tests store the clock in now before a pass and the record
// can show when the call came.
class CountingCmd : public Vesk::ScheduledTaskCmd {
public:
    void Execute(int argument) override { calls.push_back({now, argument}); }
    uint32_t now = 0;
    std::vector<std::pair<uint32_t, int>> calls;
};

TEST(TaskScheduler, RepeatsAndDropsTheOvershoot) {
    // The scheduler is given only the address of the command. Declared before the manager, the
    // command is destroyed after it.
    CountingCmd cmd;
    NiPointer<Vesk::TickManager> manager = new Vesk::TickManager;
    manager->AddTickable(new Vesk::TaskScheduler(100, &cmd, 7, false));
    for (uint32_t now = 0; now <= 420; now += 60) {
        cmd.now = now;
        manager->DoTick(now);
    }
    // With a period of 100 and steps of 60, the call comes at 120 and the extra 20 is dropped, so
    // the next one waits until 240. If the extra were carried over, the third call would come at
    // 300.
    EXPECT_EQ(cmd.calls, (std::vector<std::pair<uint32_t, int>>{{120, 7}, {240, 7}, {360, 7}}));
    EXPECT_EQ(manager->GetTickableCount(), 1);
}

TEST(TaskScheduler, RunOnceEnds) {
    CountingCmd cmd;
    NiPointer<Vesk::TickManager> manager = new Vesk::TickManager;
    NiPointer<Vesk::TaskScheduler> scheduler = new Vesk::TaskScheduler(100, &cmd, 3, true);
    manager->AddTickable(scheduler.operator Vesk::TaskScheduler*());
    for (uint32_t now = 0; now <= 300; now += 50) {
        cmd.now = now;
        manager->DoTick(now);
    }
    EXPECT_EQ(cmd.calls, (std::vector<std::pair<uint32_t, int>>{{100, 3}}));
    EXPECT_EQ(manager->GetTickableCount(), 0);

    NiPointer<Vesk::TaskScheduler> cancelled = new Vesk::TaskScheduler(10, &cmd, 1, false);
    cancelled->Cancel();
    // The difference of 50 is well past the period of 10, so only the cancelled state can keep the
    // command from being called.
    EXPECT_EQ(cancelled->Tick(0, 50), 0);
    EXPECT_EQ(cmd.calls.size(), 1u);
}

TEST(Interpolator, ProgressThroughADuration) {
    Vesk::Interpolator zero(0);
    // A duration of 0 counts as complete at once, without dividing by it.
    EXPECT_EQ(zero.Tick(0), 1.0f);
    EXPECT_EQ(zero.Tick(123), 1.0f);
    EXPECT_TRUE(zero.IsDone());

    Vesk::Interpolator move(200);
    EXPECT_FALSE(move.IsDone());
    // The differences add up: 50 of 200 is 0.25, 150 is 0.75, and 250 is cut off at 1.
    EXPECT_FLOAT_EQ(move.Tick(50), 0.25f);
    EXPECT_FLOAT_EQ(move.Tick(100), 0.75f);
    EXPECT_EQ(move.Tick(100), 1.0f);
    EXPECT_TRUE(move.IsDone());
    // Added to an elapsed time of 200 in 32 bits, this value would wrap to 199 and make the move
    // look unfinished.
    EXPECT_EQ(move.Tick(UINT32_MAX), 1.0f);  // far past the end it stays done
    EXPECT_TRUE(move.IsDone());

    // Zero means keep the old duration and only restart the elapsed time; another value, as in the
    // second reset below, replaces it.
    move.Reset(0);  // keeps the duration
    EXPECT_EQ(move.GetDuration(), 200u);
    EXPECT_EQ(move.GetElapsed(), 0u);
    move.Reset(40);
    EXPECT_EQ(move.Tick(20), 0.5f);
}

TEST(TickableDelay, AliveUntilItsTimeIsUp) {
    NiPointer<Vesk::TickableDelay> delay = new Vesk::TickableDelay(100);
    // The first tick only starts the delay, because its difference is 0. At 1099 there have been
    // 99 of the 100, and at 1100 it is done.
    EXPECT_EQ(delay->TickMe(1000), 1);
    EXPECT_EQ(delay->TickMe(1099), 1);
    EXPECT_EQ(delay->TickMe(1100), 0);
    NiPointer<Vesk::TickableDelay> none = new Vesk::TickableDelay(0);
    // A delay of 0 is already done on its first tick, although no time has passed.
    EXPECT_EQ(none->TickMe(5), 0);
}

}  // namespace

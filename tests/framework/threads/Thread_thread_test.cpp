#include "threads/Thread.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <future>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

#include "SpewCapture.h"
#include "threads/Atomic.h"
#include "threads/Exception.h"

namespace {

constexpr auto kTimeout = std::chrono::seconds(10);

// Runs a function on the thread.
class FnThread : public Vesk::Thread {
public:
    explicit FnThread(std::function<void(FnThread&)> fn) : m_fn(std::move(fn)) {}
    void Run() override { m_fn(*this); }

private:
    std::function<void(FnThread&)> m_fn;
};

}  // namespace

TEST(Thread, IsCompleteOnceRunHasEndedWithoutWaitingForTheThread) {
    // A thread-local object of the thread is destroyed as the thread exits, after the wrapper returned.
    struct ExitSignal {
        std::promise<void>* promise;
        ~ExitSignal() { promise->set_value(); }
    };
    std::promise<void> exited;
    std::future<void> hasExited = exited.get_future();
    FnThread t([&exited](FnThread&) { static thread_local ExitSignal signal{&exited}; (void)signal; });
    EXPECT_EQ(t.GetName(), "");
    ASSERT_EQ(t.Start(), 0);
    ASSERT_EQ(hasExited.wait_for(kTimeout), std::future_status::ready);
    EXPECT_TRUE(t.IsComplete()) << "without WaitFor";
    t.WaitFor();
    EXPECT_TRUE(t.IsComplete());
}

TEST(Thread, EscapingExceptionsBecomeOneWarningEach) {
    struct Case {
        const char* name;
        std::function<void(FnThread&)> run;
        const char* warning;
    } cases[] = {
        {"vesk", [](FnThread&) { throw Vesk::Exception("100% broken", "[t.cpp::Run():1] -> "); },
         "[t.cpp::Run():1] -> 100% broken"},
        {"std", [](FnThread&) { throw std::runtime_error("bad %s %n"); }, "bad %s %n"},
        {"other", [](FnThread&) { throw 42; }, "Vesk::Thread: Run() ended with an unknown exception\n"},
    };
    for (const Case& c : cases) {
        testsupport::SpewCapture spew;
        FnThread t(c.run);
        ASSERT_EQ(t.Start(), 0) << c.name;
        t.WaitFor();
        EXPECT_TRUE(t.IsComplete()) << c.name;
        EXPECT_EQ(spew.Texts(SPEW_WARNING), std::vector<std::string>{c.warning}) << c.name;
    }
}

TEST(Thread, IsCompleteFollowsTheThread) {
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    std::promise<void> started;
    int runs = 0;
    FnThread t([&](FnThread&) {
        if (++runs == 1) {
            started.set_value();
            released.wait();
        }
    });
    EXPECT_TRUE(t.IsComplete());
    ASSERT_EQ(t.Start(), 0);
    ASSERT_EQ(started.get_future().wait_for(kTimeout), std::future_status::ready);
    EXPECT_FALSE(t.IsComplete());
    EXPECT_EQ(t.Start(), EBUSY);  // one thread at a time
    release.set_value();
    t.WaitFor();
    EXPECT_TRUE(t.IsComplete());
    // A finished thread can be started again.
    ASSERT_EQ(t.Start(), 0);
    t.WaitFor();
    EXPECT_TRUE(t.IsComplete());
    EXPECT_EQ(runs, 2);
}

TEST(Thread, TerminateEndsOnlyTheThreadItself) {
    bool reachedEnd = false;
    FnThread t([&](FnThread& self) {
        self.Terminate();
        reachedEnd = true;
    });
    t.Terminate();  // not its thread: nothing happens here
    ASSERT_EQ(t.Start(), 0);
    t.WaitFor();
    EXPECT_FALSE(reachedEnd);
    EXPECT_TRUE(t.IsComplete());
}

TEST(Thread, DestructionWaitsForARunningThread) {
    // Run() takes what it needs before it waits, so it never touches its object once destruction begins;
    // the object lets it go on only from its destructor.
    struct Waiting : Vesk::Thread {
        std::promise<void>* started;
        std::promise<void>* release;
        std::shared_future<void> released;
        bool* finished;
        ~Waiting() override { release->set_value(); }
        void Run() override {
            bool* pFinished = finished;
            std::shared_future<void> wait = released;
            started->set_value();
            wait.wait();
            *pFinished = true;
        }
    };
    testsupport::SpewCapture spew;
    std::promise<void> started, release;
    bool finished = false;
    {
        Waiting t;
        t.started = &started;
        t.release = &release;
        t.released = release.get_future().share();
        t.finished = &finished;
        ASSERT_EQ(t.Start(), 0);
        ASSERT_EQ(started.get_future().wait_for(kTimeout), std::future_status::ready);
    }
    EXPECT_TRUE(finished);
    // Whether the thread still ran when the base was reached is up to the scheduler: at most one warning.
    EXPECT_LE(spew.Texts(SPEW_WARNING).size(), 1u);
}

TEST(Thread, RunMayReleaseTheLastReference) {
    auto destroyed = std::make_shared<std::promise<void>>();
    struct SelfOwned : Vesk::Thread {
        std::shared_ptr<std::promise<void>> onDestroyed;
        ~SelfOwned() override { onDestroyed->set_value(); }
        void Run() override { DecRefCount(); }
    };
    auto* t = new SelfOwned;
    t->onDestroyed = destroyed;
    t->IncRefCount();
    ASSERT_EQ(t->Start(), 0);
    EXPECT_EQ(destroyed->get_future().wait_for(kTimeout), std::future_status::ready);
}

TEST(AutoLock, SerialisesCounters) {
    Vesk::Atomic atomic;
    std::mutex mutex;
    int viaAtomic = 0, viaMutex = 0;
    std::vector<std::thread> threads;
    for (int i = 0; i < 4; ++i) {
        threads.emplace_back([&] {
            for (int n = 0; n < 10000; ++n) {
                {
                    Vesk::AutoLock lock(atomic);
                    ++viaAtomic;
                }
                Vesk::AutoLock lock(mutex);
                ++viaMutex;
            }
        });
    }
    for (auto& t : threads) {
        t.join();
    }
    EXPECT_EQ(viaAtomic, 40000);
    EXPECT_EQ(viaMutex, 40000);
}

#include "stage/Role.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "WalkMapArt.h"
#include "stage/Map.h"
#include "stage/TimeInterpolator.h"

namespace {

using Events = std::vector<std::string>;

// Records what the role does with its figure.
class RecordingAvatar : public Avatar {
public:
    explicit RecordingAvatar(Events* events) : m_events(events) {}
    void SetPos(float x, float y) override {
        lastX = x;
        lastY = y;
        ++placed;
    }
    void Walk() override { m_events->push_back("walk " + GetFacing()); }
    void Stand() override { m_events->push_back("stand"); }

    float lastX = 0;
    float lastY = 0;
    int placed = 0;

private:
    Events* m_events;
};

class TestRole : public Role {
public:
    TestRole(IDelegate* delegate, Events* events) : Role(delegate), m_events(events) { InitAvatar(); }
    NiPointer<Avatar> AllocateAvatar() override { return new RecordingAvatar(m_events); }
    RecordingAvatar& Figure() { return static_cast<RecordingAvatar&>(*GetAvatar()); }

private:
    Events* m_events;
};

// A delegate with a scripted way (or a walk map's), recording the role's events.
class RecordingDelegate : public Role::IDelegate {
public:
    explicit RecordingDelegate(Events* events) : m_events(events) {}
    void GetAStarPath(const Point_t& from, const Point_t& to, CUtlVector<Point_t>& path) override {
        m_events->push_back("path");
        if (map) {
            map->FindPath(from, to, path);
            return;
        }
        for (const Point_t& p : way) path.AddToTail(p);
    }
    void OnPosUpdated(Role*) override { ++positions; }
    void GetSceneSize(int32_t& width, int32_t& height) override {
        width = sceneWidth;
        height = sceneHeight;
    }
    void OnRoleMoveDone(Role*) override { m_events->push_back("done"); }
    void OnRoleMoveStart(Role*) override { m_events->push_back("start"); }

    std::vector<Point_t> way;
    NiPointer<stage::Map> map;
    int32_t sceneWidth = 1136;
    int32_t sceneHeight = 640;
    int positions = 0;

private:
    Events* m_events;
};

std::pair<int, int> At(const Role& role) {
    return {role.GetX(), role.GetY()};
}

// Updates of 1/128 s (exact in binary, 7.8125 ms) until the role stands or `limit` updates have passed;
// returns the number of updates.
int WalkOut(Role& role, int limit = 100000) {
    int n = 0;
    while (role.IsMoving() && n < limit) {
        role.OnUpdate(1.0f / 128);
        ++n;
    }
    return n;
}

TEST(RoleMovement, AWalkStartsBeyondFivePixels) {
    struct Case {
        int tx, ty;
        bool walks;
    };
    const Case cases[] = {{5, 0, false}, {6, 0, true},  {0, -5, false}, {0, -6, true},
                          {3, 4, false}, {4, 4, false}, {5, 4, true},   {-4, -4, false}};
    for (const Case& c : cases) {
        Events events;
        RecordingDelegate delegate(&events);
        delegate.way = {Point_t(c.tx, c.ty)};
        NiPointer<TestRole> role = new TestRole(&delegate, &events);
        role->SetTargetPos(c.tx, c.ty);
        EXPECT_EQ(role->IsMoving(), c.walks) << c.tx << "," << c.ty;
        EXPECT_EQ(role->GetTargetX(), c.tx);
        EXPECT_EQ(events.empty(), !c.walks);
    }
}

// One 150-pixel step lasts 1000 ms of the role's clock, from its first tick (progress 0, the start) to the
// first tick at or past the duration (progress 1, the waypoint exactly); the step's done task runs on the
// tick after.
TEST(RoleMovement, A150PixelStepTakes1000Milliseconds) {
    Events events;
    RecordingDelegate delegate(&events);
    delegate.way = {Point_t(250, 100)};
    NiPointer<TestRole> role = new TestRole(&delegate, &events);
    role->SetPos(100, 100);
    role->SetTargetPos(250, 100);
    EXPECT_EQ(events, (Events{"path", "walk rd", "start"}));
    EXPECT_TRUE(role->IsMoving());
    EXPECT_EQ(At(*role), std::make_pair(100, 100));  // nothing moves before the first update

    struct Step {
        float dt;  // seconds; all exact in binary
        int x;
        bool moving;
    };
    const Step steps[] = {
        {0.25f, 100, true},          // clock 250 ms: the first tick, progress 0
        {0.5f, 175, true},           // 750 ms: 500 of 1000
        {511.0f / 1024, 249, true},  // 1249.02 ms: 999 of 1000
        {1.0f / 1024, 250, true},    // 1250 ms: 1000, progress 1; the done task waits for the next tick
        {1.0f / 1024, 250, true},    // 1250.98 ms: the same millisecond, no tick
        {1.0f / 128, 250, false},    // 1258 ms: the done task, no waypoint left
        {1.0f, 250, false},
    };
    for (const Step& s : steps) {
        role->OnUpdate(s.dt);
        EXPECT_EQ(role->GetX(), s.x);
        EXPECT_EQ(role->GetY(), 100);
        EXPECT_EQ(role->IsMoving(), s.moving);
    }
    EXPECT_EQ(events, (Events{"path", "walk rd", "start", "stand", "done"}));
    EXPECT_EQ(role->GetPendingTickCount(), 0);
    // The figure is placed in the scene view's frame, y from the bottom.
    EXPECT_FLOAT_EQ(role->Figure().lastX, 250.0f);
    EXPECT_FLOAT_EQ(role->Figure().lastY, 640.0f - 100.0f);
}

TEST(RoleMovement, EveryWaypointIsReachedExactlyAndRepeatsAreSkipped) {
    Events events;
    RecordingDelegate delegate(&events);
    // The first point is where the role stands; the third repeats the second.
    delegate.way = {Point_t(10, 10), Point_t(113, 10), Point_t(113, 10), Point_t(113, 87), Point_t(40, 30)};
    NiPointer<TestRole> role = new TestRole(&delegate, &events);
    role->SetPos(10, 10);
    std::vector<std::pair<int, int>> reached;
    role->SetTargetPos(40, 30);
    while (role->IsMoving()) {
        const auto before = At(*role);
        role->OnUpdate(1.0f / 60);
        if (At(*role) == before && (reached.empty() || reached.back() != before))
            reached.push_back(before);
    }
    EXPECT_EQ(reached, (std::vector<std::pair<int, int>>{{10, 10}, {113, 10}, {113, 87}, {40, 30}}));
    EXPECT_EQ(events, (Events{"path", "walk rd", "start", "walk rd", "walk ld", "stand", "done"}));
}

TEST(RoleMovement, FacingTable) {
    struct Case {
        int wx, wy;
        const char* facing;
    };
    // From (100, 100).
    const Case cases[] = {{50, 150, "lu"},  {50, 50, "ld"},   {50, 100, "ld"}, {150, 150, "rd"},
                          {150, 100, "rd"}, {100, 150, "rd"}, {150, 50, "ru"}, {100, 50, "ld"}};
    for (const Case& c : cases) {
        Events events;
        NiPointer<TestRole> role = new TestRole(nullptr, &events);
        role->SetPos(100, 100);
        role->SetTargetPos(c.wx, c.wy);
        EXPECT_EQ(role->GetAvatar()->GetFacing(), c.facing) << c.wx << "," << c.wy;
    }
}

TEST(RoleMovement, StoppingHalfwayLeavesTheRoleWhereItIs) {
    Events events;
    RecordingDelegate delegate(&events);
    delegate.way = {Point_t(150, 0), Point_t(150, 150)};
    NiPointer<TestRole> role = new TestRole(&delegate, &events);
    role->SetTargetPos(150, 150);
    role->OnUpdate(0.25f);
    role->OnUpdate(0.5f);
    ASSERT_EQ(At(*role), std::make_pair(75, 0));
    role->StopMoving();
    EXPECT_FALSE(role->IsMoving());
    EXPECT_EQ(role->GetWaypoints().Count(), 0);
    EXPECT_EQ(role->GetPendingTickCount(), 0);
    for (int i = 0; i < 200; ++i) role->OnUpdate(1.0f / 60);
    EXPECT_EQ(At(*role), std::make_pair(75, 0));
    // One end only: the step's done task was dropped with it.
    EXPECT_EQ(events, (Events{"path", "walk rd", "start", "stand", "done"}));
    role->StopMoving();  // standing: nothing
    EXPECT_EQ(events.size(), 5u);
    // A new target walks again from there.
    role->SetTargetPos(150, 150);
    EXPECT_TRUE(role->IsMoving());
}

TEST(RoleMovement, WithoutADelegateTheRoleWalksStraight) {
    Events events;
    NiPointer<TestRole> role = new TestRole(nullptr, &events);
    role->SetPos(-20, 40);
    role->SetTargetPos(130, -160);
    ASSERT_EQ(role->GetWaypoints().Count(), 0);  // the one waypoint is the step under way
    WalkOut(*role);
    EXPECT_EQ(At(*role), std::make_pair(130, -160));
    EXPECT_EQ(events, (Events{"walk ru", "stand"}));
    // Without a delegate the figure is not placed.
    EXPECT_EQ(role->Figure().placed, 0);
}

TEST(RoleMovement, NoWayEndsBeforeItStarts) {
    Events events;
    RecordingDelegate delegate(&events);
    NiPointer<TestRole> role = new TestRole(&delegate, &events);
    role->SetTargetPos(100, 100);
    EXPECT_FALSE(role->IsMoving());
    EXPECT_EQ(events, (Events{"path", "stand", "done", "start"}));
    // A way of only the role's own point is no step either.
    events.clear();
    delegate.way = {Point_t(0, 0)};
    role->SetTargetPos(100, 100);
    EXPECT_EQ(events, (Events{"path", "stand", "done", "start"}));
}

TEST(RoleMovement, WalksTheWayOfAWalkMap) {
    Events events;
    RecordingDelegate delegate(&events);
    delegate.map = new stage::Map;
    ASSERT_TRUE(stagetest::FromArt({"....", "###.", "###."}).Load(*delegate.map));
    NiPointer<TestRole> role = new TestRole(&delegate, &events);
    role->SetPos(5, 5);
    role->SetTargetPos(35, 25);
    WalkOut(*role);
    EXPECT_EQ(At(*role), std::make_pair(35, 25));
    EXPECT_EQ(events, (Events{"path", "walk rd", "start", "walk rd", "walk rd", "stand", "done"}));
}

// After a week of updates a 1/60 s update still advances the role's clock (it would not in single
// precision), so a walk still ends.
TEST(RoleMovement, StillWalksAfterSevenDays) {
    Events events;
    NiPointer<TestRole> role = new TestRole(nullptr, &events);
    for (int hour = 0; hour < 7 * 24; ++hour) role->OnUpdate(3600.0f);
    role->SetTargetPos(150, 0);
    int updates = 0;
    std::vector<int> xs;
    while (role->IsMoving() && updates < 1000) {
        role->OnUpdate(1.0f / 60);
        xs.push_back(role->GetX());
        ++updates;
    }
    EXPECT_FALSE(role->IsMoving());
    EXPECT_EQ(role->GetX(), 150);
    EXPECT_LE(updates, 64);
    // Smoothly: about 2.5 pixels an update, never a jump of a quarter second's way.
    for (std::size_t i = 1; i < xs.size(); ++i) EXPECT_LE(xs[i] - xs[i - 1], 3);
}

// Positions near the ends of the int range: distances and steps do not overflow.
TEST(RoleMovement, PositionsNearTheIntLimits) {
    struct Case {
        Point_t from, to;
        const char* facing;
        bool arrives;  // within 10 s
    };
    const Case cases[] = {
        {{INT_MAX - 100, INT_MIN + 100}, {INT_MIN + 100, INT_MAX - 100}, "lu", false},
        {{INT_MIN, INT_MIN}, {INT_MAX, INT_MAX}, "rd", false},
        {{INT_MAX - 1000, 0}, {INT_MAX, 0}, "rd", true},
        {{INT_MIN + 700, INT_MIN + 10}, {INT_MIN, INT_MIN}, "ld", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.facing);
        Events events;
        RecordingDelegate delegate(&events);
        delegate.way = {c.to};
        NiPointer<TestRole> role = new TestRole(&delegate, &events);
        role->SetPos(c.from.x, c.from.y);
        role->SetTargetPos(c.to.x, c.to.y);
        ASSERT_TRUE(role->IsMoving());
        EXPECT_EQ(role->GetAvatar()->GetFacing(), c.facing);
        role->OnUpdate(0.5f);  // the first tick: the start
        EXPECT_EQ(At(*role), std::make_pair(c.from.x, c.from.y));
        // The scene view's y of the figure, worked out wide.
        EXPECT_FLOAT_EQ(role->Figure().lastY, static_cast<float>(640.0 - static_cast<double>(c.from.y)));
        role->OnUpdate(1.0f);  // 150 pixels on, in single precision near the limits
        const double moved = std::hypot(static_cast<double>(role->GetX()) - c.from.x,
                                        static_cast<double>(role->GetY()) - c.from.y);
        EXPECT_GT(moved, 100.0);
        EXPECT_LT(moved, 400.0);
        EXPECT_TRUE(role->IsMoving());
        if (c.arrives) {
            WalkOut(*role, 1280);
            EXPECT_FALSE(role->IsMoving());
            EXPECT_EQ(At(*role), std::make_pair(c.to.x, c.to.y));
        }
    }
}

TEST(RoleMovement, DeserializedPositionAndFacing) {
    Events events;
    RecordingDelegate delegate(&events);
    NiPointer<TestRole> role = new TestRole(&delegate, &events);
    CUtlBuffer body;
    body.PutInt(300);
    body.PutInt(200);
    body.PutUTF("lu");
    role->DeserializePos(body);
    EXPECT_EQ(At(*role), std::make_pair(300, 200));
    EXPECT_EQ(role->GetAvatar()->GetFacing(), "lu");
    EXPECT_FLOAT_EQ(role->Figure().lastY, 440.0f);
    EXPECT_EQ(delegate.positions, 1);
}

class RecordingListener : public LinearMoverInterpolator::IListener {
public:
    void OnUpdatePoint(const Point_t& p) override { points.push_back({p.x, p.y}); }
    std::vector<std::pair<int, int>> points;
};

TEST(TimeInterpolatorTicks, LoopingCancelAndEnd) {
    RecordingListener listener;
    const LinearMoverInterpolator mover(Point_t(0, 0), Point_t(100, -100), &listener);
    {
        NiPointer<TimeInterpolator> once = new TimeInterpolator(100.0f, false, false);
        once->AddInterpolator(mover);
        EXPECT_EQ(once->TickMe(1000), 1);
        EXPECT_EQ(once->TickMe(1030), 1);
        EXPECT_EQ(once->TickMe(1131), 0);
        EXPECT_TRUE(once->IsFinished());
        EXPECT_EQ(listener.points, (std::vector<std::pair<int, int>>{{0, 0}, {30, -30}, {100, -100}}));
    }
    listener.points.clear();
    {
        NiPointer<TimeInterpolator> loop = new TimeInterpolator(100.0f, true, false);
        loop->AddInterpolator(mover);
        EXPECT_EQ(loop->TickMe(0), 1);
        EXPECT_EQ(loop->TickMe(50), 1);
        EXPECT_EQ(loop->TickMe(175), 1);  // 175 ms in, 75 into the second round
        EXPECT_EQ(listener.points, (std::vector<std::pair<int, int>>{{0, 0}, {50, -50}, {75, -75}}));
    }
    listener.points.clear();
    {
        NiPointer<TimeInterpolator> toEnd = new TimeInterpolator(100.0f, false, true);
        toEnd->AddInterpolator(mover);
        toEnd->TickMe(0);
        toEnd->Cancel();
        EXPECT_EQ(toEnd->TickMe(10), 0);  // cancelled: done, and the end is not reported twice
        EXPECT_EQ(listener.points, (std::vector<std::pair<int, int>>{{0, 0}, {100, -100}}));
    }
    listener.points.clear();
    {
        NiPointer<TimeInterpolator> dropped = new TimeInterpolator(100.0f, false, false);
        dropped->AddInterpolator(mover);
        dropped->Cancel();
        EXPECT_EQ(dropped->TickMe(10), 0);
        EXPECT_TRUE(listener.points.empty());
    }
}

}  // namespace

/*
 * Keeps a figure's position and walks it along waypoints. SetTargetPos leads to StartMoving, which
 * asks the delegate for the way; MoveToNextStep takes one waypoint at a time and puts a timed
 * queue into m_ticks, where OnUpdate drives it and the points arrive through OnUpdatePoint.
 * m_moving stays true from the first step to OnMoveDone, and SetTargetPos starts no other walk
 * meanwhile. Without a delegate the role walks straight to its target, but its figure is not
 * placed.
 */
#include "stage/Role.h"

#include <cmath>

#include "network/BodyRead.h"
#include "stage/MoveDoneTickableTask.h"
#include "stage/TimeInterpolator.h"
#include "vesk/TickableQueue.h"

Role::Role(IDelegate* delegate)
    : m_id(0),
      m_x(0),
      m_y(0),
      m_targetX(0),
      m_targetY(0),
      m_speed(kSpeed),
      m_elapsed(0.0),
      m_moving(false),
      m_delegate(delegate) {}

Role::~Role() = default;

bool Role::Deserialize(CUtlBuffer& /*buffer*/) {
    return true;
}

void Role::OnUpdate(float dt) {
    // A walk's end may make the role's owner let go of it.
    NiPointer<Role> keepAlive(this);
    m_elapsed += dt;
    // The tick list runs on the unsigned milliseconds of the role's update time.
    const uint64_t ms = m_elapsed > 0.0 ? static_cast<uint64_t>(m_elapsed * 1000.0) : 0;
    // The conversion goes through 64 bits because a double too large for 32 is undefined to
    // convert; the narrowed value wraps to 0 after about 49.7 days of updates.
    m_ticks.DoTick(static_cast<uint32_t>(ms));
}

void Role::OnUpdatePoint(const Point_t& point) {
    SetPos(point.x, point.y);
}

NiPointer<Avatar> Role::AllocateAvatar() {
    return new Avatar();
}

void Role::InitAvatar() {
    m_avatar = AllocateAvatar();
}

void Role::SetPos(int x, int y) {
    m_x = x;
    m_y = y;
    if (m_avatar && m_delegate) {
        int32_t width = 0;
        int32_t height = 0;
        m_delegate->GetSceneSize(width, height);
        // In a scene 640 high, y 100 becomes 540. The subtraction is done in 64 bits so that an
        // extreme y cannot overflow.
        m_avatar->SetPos(static_cast<float>(x), static_cast<float>(static_cast<int64_t>(height) - y));
        m_delegate->OnPosUpdated(this);
    }
}

void Role::SetDir(const std::string& direction) {
    if (m_avatar) {
        m_avatar->SetFacing(direction);
    }
}

void Role::DeserializePos(CUtlBuffer& buffer) {
    const int x = buffer.GetInt();
    const int y = buffer.GetInt();
    SetPos(x, y);
    std::string facing;
    network::ReadUTF(buffer, facing, kMaxFacing);
    SetDir(facing);
}

void Role::SetTargetPos(int x, int y) {
    m_targetX = x;
    m_targetY = y;
    CheckNeedToMove();
}

namespace {

// The distance truncated to whole pixels, worked out in double: squares of int coordinates overflow an int.
int64_t Distance(int x0, int y0, int x1, int y1) {
    const double dx = static_cast<double>(x1) - x0;
    const double dy = static_cast<double>(y1) - y0;
    return static_cast<int64_t>(std::sqrt(dx * dx + dy * dy));
}

}  // namespace

void Role::CheckNeedToMove() {
    // Distance truncates, so walking begins at 6 pixels: an offset of (3, 5) is 5.83, counts as 5
    // and stays.
    if (!m_moving && Distance(m_x, m_y, m_targetX, m_targetY) > kMinDistance) {
        StartMoving();
    }
}

void Role::StartMoving() {
    m_waypoints.RemoveAll();
    const Point_t position(m_x, m_y);
    if (m_delegate) {
        m_delegate->GetAStarPath(position, Point_t(m_targetX, m_targetY), m_waypoints);
        if (m_waypoints.Count() > 0 && m_waypoints[0] == position) {
            m_waypoints.Remove(0);
        }
    } else {
        m_waypoints.AddToTail(Point_t(m_targetX, m_targetY));
    }
    MoveToNextStep();
    // After the first step: with no way at all the delegate hears of the end before the start.
    if (m_delegate) {
        m_delegate->OnRoleMoveStart(this);
    }
}

void Role::MoveToNextStep() {
    for (;;) {
        if (m_waypoints.Count() == 0) {
            // Reached after the last waypoint and also when the delegate gave no way.
            OnMoveDone();
            return;
        }
        const Point_t w = m_waypoints[0];
        m_waypoints.Remove(0);
        const int64_t d = Distance(m_x, m_y, w.x, w.y);
        // A waypoint at the present position is passed over, so no step has a duration of 0.
        if (d <= 0) {
            continue;
        }
        if (w.x < m_x) {
            SetDir(w.y > m_y ? "lu" : "ld");
        } else if (w.y >= m_y) {
            SetDir("rd");
        } else if (w.x > m_x) {
            SetDir("ru");
        } else {
            SetDir("ld");
        }

        // Milliseconds: 300 pixels at speed 150 take 2000.
        const float duration = static_cast<float>(d) / static_cast<float>(m_speed) * 1000.0f;
        NiPointer<TimeInterpolator> step = new TimeInterpolator(duration, false, false);
        step->AddInterpolator(LinearMoverInterpolator(Point_t(m_x, m_y), w, this));
        NiPointer<Vesk::TickableQueue> queue = new Vesk::TickableQueue(true);
        queue->AddTickable(NiPointer<Vesk::Tickable>(step));
        queue->AddTickable(NiPointer<Vesk::Tickable>(new MoveDoneTickableTask(this)));
        m_ticks.AddTickable(NiPointer<Vesk::Tickable>(queue));

        if (m_avatar) {
            m_avatar->Walk();
        }
        m_moving = true;
        return;
    }
}

void Role::StopMoving() {
    if (!m_moving) {
        return;
    }
    // Cleared before OnMoveDone: the delegate may set a new target in its callback, and clearing
    // later would drop that new walk.
    m_waypoints.RemoveAll();
    m_ticks.CancelTickList();
    OnMoveDone();
}

void Role::OnMoveDone() {
    // Reset before the delegate is told, so that a SetTargetPos from its callback can start
    // walking.
    m_moving = false;
    if (m_avatar) {
        m_avatar->Stand();
    }
    if (m_delegate) {
        m_delegate->OnRoleMoveDone(this);
    }
}

void Role::AddToScene(engine::Node* layer) {
    if (!m_avatar) {
        return;
    }
    m_avatar->InitBodyNodeToScene(layer);
    m_avatar->SetName(m_name);
    // An earlier SetPos without avatar or delegate only stored the position, so it is applied to
    // the figure here.
    SetPos(m_x, m_y);
    m_avatar->Stand();
}

void Role::RemoveFromScene() {
    // Comes first, or later ticks would go on moving the role after its figure has left.
    StopMoving();
    if (m_avatar) {
        m_avatar->RemoveBodyNodeFromScene();
    }
}

void Role::PlayAddToSceneAnim() {
    if (m_avatar) {
        m_avatar->PlayAddToSceneAnim();
    }
}

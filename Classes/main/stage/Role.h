#pragma once

#include <cstdint>
#include <string>

#include "base/NiPointer.h"
#include "base/NiRefObject.h"
#include "stage/Avatar.h"
#include "stage/LinearMoverInterpolator.h"
#include "stage/Point_t.h"
#include "util/CUtlBuffer.h"
#include "util/CUtlVector.h"
#include "vesk/TickManager.h"

namespace engine {
class Node;
}

// A figure of a stage: its id, name, position and walk target, and its avatar. It asks its delegate for a
// way to the target and walks it one straight step at a time on its own clock, the time of its updates.
// Engine thread.
class Role : public NiRefObject, public LinearMoverInterpolator::IListener {
public:
    // The manager that owns the role in a stage.
    class IDelegate {
    public:
        // Fills `path` with the points to walk through, ending at `to`; leaves it empty when there is no way.
        virtual void GetAStarPath(const Point_t& from, const Point_t& to, CUtlVector<Point_t>& path) = 0;
        virtual void OnPosUpdated(Role* role) = 0;
        // Width and height of the scene.
        virtual void GetSceneSize(int32_t& width, int32_t& height) = 0;
        virtual void OnRoleMoveDone(Role* role) = 0;
        virtual void OnRoleMoveStart(Role* role) = 0;

    protected:
        ~IDelegate() = default;
    };

    static constexpr int32_t kSpeed = 150;      // scene pixels per second
    static constexpr int32_t kMinDistance = 5;  // a target this close is not walked to
    static constexpr int kMaxFacing = 128;

    explicit Role(IDelegate* delegate);
    ~Role() override;

    // Reads nothing in a plain role; false when the record is malformed.
    virtual bool Deserialize(CUtlBuffer& buffer);
    // Advances the role's clock by dt seconds and ticks its walk.
    virtual void OnUpdate(float dt);
    // A step of the walk: the role is placed there.
    void OnUpdatePoint(const Point_t& point) override;
    virtual NiPointer<Avatar> AllocateAvatar();

    // Makes the avatar and keeps it.
    void InitAvatar();
    // Stores the position; with an avatar and a delegate the figure is placed there (the scene view's y
    // grows upwards) and the delegate told.
    void SetPos(int x, int y);
    void SetDir(const std::string& direction);
    // x, y and the facing (at most 128 bytes).
    void DeserializePos(CUtlBuffer& buffer);
    // Stores the target and starts walking when idle and more than 5 pixels away. A target given while
    // walking is only stored: callers stop the role first.
    void SetTargetPos(int x, int y);
    void CheckNeedToMove();
    void StartMoving();
    void MoveToNextStep();
    // When walking: drops the rest of the walk where the role stands and reports it done; otherwise nothing.
    void StopMoving();

    // The figure enters `layer` (the scene view's item layer) with the role's name, placed and standing.
    void AddToScene(engine::Node* layer);
    // Stops the walk and takes the figure off the scene.
    void RemoveFromScene();
    // The figure's enter animation.
    void PlayAddToSceneAnim();

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    const std::string& GetName() const { return m_name; }
    void SetName(const std::string& name) { m_name = name; }
    int GetX() const { return m_x; }
    int GetY() const { return m_y; }
    int GetTargetX() const { return m_targetX; }
    int GetTargetY() const { return m_targetY; }
    bool IsMoving() const { return m_moving; }
    const CUtlVector<Point_t>& GetWaypoints() const { return m_waypoints; }
    int GetPendingTickCount() const { return m_ticks.GetTickableCount(); }
    const NiPointer<Avatar>& GetAvatar() const { return m_avatar; }
    IDelegate* GetDelegate() const { return m_delegate; }
    void SetDelegate(IDelegate* delegate) { m_delegate = delegate; }

protected:
    void OnMoveDone();

    int m_id;
    std::string m_name;
    int m_x;
    int m_y;
    int m_targetX;
    int m_targetY;
    CUtlVector<Point_t> m_waypoints;
    NiPointer<Avatar> m_avatar;
    int32_t m_speed;
    Vesk::TickManager m_ticks;
    // Seconds of updates. Wide, so that a 1/60 s update still counts after days of play.
    double m_elapsed;
    bool m_moving;
    IDelegate* m_delegate;
};

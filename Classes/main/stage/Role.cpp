#include "stage/Role.h"

Role::Role(IDelegate* delegate)
    : m_id(0), m_x(0), m_y(0), m_targetX(0), m_targetY(0), m_moving(false), m_delegate(delegate) {}

Role::~Role() = default;

bool Role::Deserialize(CUtlBuffer& /*buffer*/) { return true; }

void Role::OnUpdate(float /*dt*/) {}

NiPointer<Avatar> Role::AllocateAvatar() { return new Avatar(); }

void Role::InitAvatar() { m_avatar = AllocateAvatar(); }

void Role::StopMoving() {
    if (m_moving) {
        OnMoveDone();
    }
}

void Role::OnMoveDone() { m_moving = false; }

void Role::SetTargetPos(int x, int y) {
    m_targetX = x;
    m_targetY = y;
}

void Role::SetPos(int x, int y) {
    m_x = x;
    m_y = y;
}

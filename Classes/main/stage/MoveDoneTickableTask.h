#pragma once

#include "vesk/TickableTask.h"

class Role;

// The end of one step of a walk: starts the next step. Does not run when cancelled. Holds its role plainly:
// the role's own tick list owns the task, so the task never outlives the role.
class MoveDoneTickableTask : public Vesk::TickableTask {
public:
    explicit MoveDoneTickableTask(Role* role) : Vesk::TickableTask(false), m_role(role) {}

    void Run() override;

private:
    Role* m_role;
};

/*
 * Passes the end of a walking step back to its role.
 */
#include "stage/MoveDoneTickableTask.h"

#include "stage/Role.h"

void MoveDoneTickableTask::Run() {
    m_role->MoveToNextStep();
}

#pragma once

#include <list>
#include <string>

#include "base/NiPointer.h"
#include "vesk/Tickable.h"

namespace Vesk {

// Runs its children side by side: each tick ticks every child in order and drops those that are done.
class TickableSet : public Tickable {
public:
    TickableSet(bool autoEnd, const std::string& name);
    ~TickableSet() override;

    int Tick(uint32_t now, uint32_t dt) override;
    // Cancels every child, empties the set and ends it.
    void Cancel() override;
    virtual void Reset();
    virtual void AddTickable(NiPointer<Tickable> t);

    bool IsEmpty() const { return m_Children.empty(); }
    bool IsEnded() const { return m_bEnded; }
    const std::string& GetName() const { return m_Name; }

private:
    std::list<NiPointer<Tickable>> m_Children;
    bool m_bAutoEnd;
    bool m_bEnded;
    std::string m_Name;
};

}  // namespace Vesk

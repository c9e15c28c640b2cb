#include "vesk/TickableSet.h"

#include <algorithm>
#include <vector>

namespace Vesk {

TickableSet::TickableSet(bool autoEnd, const std::string& name)
    : m_bAutoEnd(autoEnd), m_bEnded(false), m_Name(name) {}

TickableSet::~TickableSet() { m_Children.clear(); }

int TickableSet::Tick(uint32_t now, uint32_t /*dt*/) {
    NiPointer<TickableSet> keepAlive(this);
    // Over a copy: a child may add to, cancel or empty the set while it runs.
    std::vector<NiPointer<Tickable>> pass(m_Children.begin(), m_Children.end());
    for (NiPointer<Tickable>& child : pass) {
        if (child->TickMe(now) == 0) {
            auto it = std::find(m_Children.begin(), m_Children.end(), child);
            if (it != m_Children.end()) {
                m_Children.erase(it);
            }
        }
        if (m_bEnded) {
            break;
        }
    }
    if (m_bAutoEnd) {
        return m_Children.empty() ? 0 : 1;
    }
    return m_bEnded ? 0 : 1;
}

void TickableSet::Cancel() {
    std::vector<NiPointer<Tickable>> children(m_Children.begin(), m_Children.end());
    for (NiPointer<Tickable>& child : children) {
        child->Cancel();
    }
    m_Children.clear();
    m_bEnded = true;
}

void TickableSet::Reset() {
    Cancel();
    m_bEnded = false;
}

void TickableSet::AddTickable(NiPointer<Tickable> t) {
    if (t) {
        m_Children.push_back(t);
    }
}

}  // namespace Vesk

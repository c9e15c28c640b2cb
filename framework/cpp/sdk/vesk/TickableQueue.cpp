#include "vesk/TickableQueue.h"

namespace Vesk {

TickableQueue::TickableQueue(bool autoEnd) : m_bAutoEnd(autoEnd), m_bEnded(false) {}

TickableQueue::~TickableQueue() { m_Children.Purge(); }

int TickableQueue::Tick(uint32_t now, uint32_t /*dt*/) {
    // The head may drop the last other reference to this queue while it runs.
    NiPointer<TickableQueue> keepAlive(this);
    if (m_Children.Count() > 0) {
        NiPointer<Tickable> head = m_Children[0];
        if (head->TickMe(now) == 0) {
            // By identity: the head may have changed the queue while it ran.
            m_Children.FindAndRemove(head);
        }
    }
    if (m_bAutoEnd) {
        return m_Children.Count() > 0 ? 1 : 0;
    }
    return m_bEnded ? 0 : 1;
}

void TickableQueue::Cancel() {
    CUtlVector<NiPointer<Tickable>> children(m_Children);
    for (int i = 0; i < children.Count(); ++i) {
        children[i]->Cancel();
    }
    m_Children.RemoveAll();
    m_bEnded = true;
}

void TickableQueue::Reset() {
    Cancel();
    m_bEnded = false;
}

void TickableQueue::AddTickable(NiPointer<Tickable> t) {
    if (t) {
        m_Children.AddToTail(t);
    }
}

}  // namespace Vesk

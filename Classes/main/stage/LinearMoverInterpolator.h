#pragma once

#include "stage/Point_t.h"

// Something that follows a progress from 0 to 1.
class IInterpolatable {
public:
    virtual void Interpolate(float t) = 0;

protected:
    ~IInterpolatable() = default;
};

// A straight move from a start point to an end point; each progress is reported as a point.
class LinearMoverInterpolator : public IInterpolatable {
public:
    class IListener {
    public:
        virtual void OnUpdatePoint(const Point_t& point) = 0;

    protected:
        ~IListener() = default;
    };

    LinearMoverInterpolator(const Point_t& start, const Point_t& end, IListener* listener)
        : m_end(end), m_start(start), m_listener(listener) {}
    virtual ~LinearMoverInterpolator() = default;

    // Reports start + (end - start) x t, the product in single precision, truncated towards zero. The
    // difference and the sum are worked out wide enough that no coordinate overflows, so t = 1 gives the
    // end point exactly.
    void Interpolate(float t) override;

    const Point_t& GetStart() const { return m_start; }
    const Point_t& GetEnd() const { return m_end; }

private:
    Point_t m_end;
    Point_t m_start;
    IListener* m_listener;
};

#pragma once

#include <cstddef>
#include <vector>

namespace engine {

class Ref;

// The pool that takes autoreleased references; the director drains it at the end of every pass.
// Engine thread only.
class AutoreleasePool {
public:
    static AutoreleasePool* getInstance();

    void addObject(Ref* object);
    // Releases every object added before the call; objects autoreleased while it drains wait for the next one.
    void clear();
    bool contains(const Ref* object) const;
    std::size_t size() const { return _objects.size(); }

private:
    std::vector<Ref*> _objects;
};

}  // namespace engine

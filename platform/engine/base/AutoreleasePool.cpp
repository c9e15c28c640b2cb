/*
 * Collects raw Ref pointers and gives each entry one release on clear(), so an object added twice
 * is released twice.
 */
#include "engine/base/AutoreleasePool.h"

#include <algorithm>

#include "engine/base/Ref.h"

namespace engine {

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool* pool = new AutoreleasePool();  // what is left at exit stays reachable
    return pool;
}

void AutoreleasePool::addObject(Ref* object) { _objects.push_back(object); }

void AutoreleasePool::clear() {
    std::vector<Ref*> draining;
    // Emptying the member first lets a destructor autorelease safely: it appends to _objects, not
    // to the vector being walked.
    draining.swap(_objects);
    for (Ref* object : draining) {
        object->release();
    }
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(_objects.begin(), _objects.end(), object) != _objects.end();
}

}  // namespace engine

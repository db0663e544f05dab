// src/platform/core/Object.h
// Base of everything that lives in the scene (objects and components). It carries the liveness that
// weak references read: once an object is removed, every Ref to it reads empty, from that call on.
#pragma once

#include <cstdint>

namespace verdant {

/// Shared between an object and the references to it; outlives the object while references remain.
struct RefAnchor {
    void* target = nullptr;  ///< the live object, or null once it is removed
    uint32_t count = 0;      ///< references plus one for the object itself while it exists
};

/// Base of scene objects and components: identity and removal state.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    /// True once the object has been removed (its memory may still exist until the end of the frame).
    bool IsDestroyed() const { return destroyed; }
    /// A number unique to this object within the run.
    uint64_t InstanceId() const { return instanceId; }

    /// The anchor references share; created on first use.
    RefAnchor* Anchor();

protected:
    /// Marks the object removed: references read empty from now on.
    void MarkDestroyed();

private:
    RefAnchor* anchor = nullptr;
    uint64_t instanceId;
    bool destroyed = false;
};

namespace detail {
/// Adds one reference to an anchor.
inline void Retain(RefAnchor* a) {
    if (a) ++a->count;
}
/// Drops one reference; frees the anchor with the last one. Out of line: inlined into copies of
/// lambdas holding the same reference, GCC 12 loses track of the count and warns of a use after free.
void Release(RefAnchor* a);
}  // namespace detail

}  // namespace verdant

/*
 * Gives each object a unique id and, on demand, an anchor through which references learn that it
 * is gone.
 */
#include "platform/core/Object.h"

namespace verdant {

namespace {
uint64_t nextInstanceId = 1;
}

void detail::Release(RefAnchor* a) {
    if (a && --a->count == 0) delete a;
}

Object::Object() : instanceId(nextInstanceId++) {}

Object::~Object() {
    if (anchor) {
        anchor->target = nullptr;
        detail::Release(anchor);
    }
}

RefAnchor* Object::Anchor() {
    if (!anchor) {
        anchor = new RefAnchor;
        anchor->target = destroyed ? nullptr : this;
        // This first count is the object's own share, dropped in its destructor; the anchor lives
        // on while others hold it.
        anchor->count = 1;
    }
    return anchor;
}

void Object::MarkDestroyed() {
    destroyed = true;
    if (anchor) anchor->target = nullptr;
}

}  // namespace verdant

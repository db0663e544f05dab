/*
 * Counts the text's lines and registers the mesh with its world's RenderWorld for as long as it is
 * enabled.
 */
#include "platform/render/TextMesh.h"

#include "platform/core/World.h"
#include "platform/render/RenderWorld.h"

#include <algorithm>

namespace verdant {

int TextMesh::LineCount() const {
    if (text.empty()) return 0;
    // A trailing newline opens one more line: "a\n" counts as 2.
    return 1 + static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

void TextMesh::OnEnable() { world().GetOrAddService<RenderWorld>().Add(*this); }

void TextMesh::OnDisable() {
    if (RenderWorld* rw = world().FindService<RenderWorld>()) rw->Remove(*this);
}

}  // namespace verdant

// src/platform/gl/impl/Gl.h
// The one place the gl module includes OpenGL (through libepoxy, which loads the functions of the
// current context, desktop GL or GL ES alike). Only the module's own .cpp files include this.
#pragma once

#include <epoxy/gl.h>

namespace verdant {

/// True when the current context is desktop OpenGL (false: OpenGL ES).
inline bool IsDesktopGl() { return epoxy_is_desktop_gl(); }
/// The current context's version times ten (33 for 3.3, 30 for ES 3.0).
inline int GlVersion() { return epoxy_gl_version(); }

}  // namespace verdant

// src/platform/gl/ShaderLibrary.h
// The renderer's GLSL programs. Each has one source, written in the common subset of GLSL 3.30 core
// (desktop) and GLSL ES 3.00 (Android); the version header is put in front when the program is
// compiled, chosen by the context: "#version 330 core" or "#version 300 es" with precision lines.
// Tests compile every program in both dialects through the driver, and scan the sources for
// desktop-only constructs (CheckEsPortability) where no ES context can be made.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace verdant {

/// The two GLSL dialects the game ships to.
enum class GlslDialect { Desktop330, Es300 };

/// One program's stages, without their version header.
struct ShaderSource {
    const char* name;      ///< "lit", "shadow", "sky", "outline", "unlit", "ui", "post"
    const char* vertex;    ///< vertex stage body
    const char* fragment;  ///< fragment stage body
};

/// Every program of the renderer.
const std::vector<ShaderSource>& ShaderSources();
/// The source of one program, or null for an unknown name.
const ShaderSource* FindShaderSource(std::string_view name);
/// The header put in front of every stage in a dialect (ends with a newline).
std::string_view VersionHeader(GlslDialect dialect);
/// A stage body with its dialect's header in front.
std::string WithVersionHeader(std::string_view body, GlslDialect dialect);
/// Desktop-only constructs in a stage body that GLSL ES 3.00 would reject (texture2D, gl_FragColor,
/// double, implicit int-to-float literals in float context are not detected: the driver check does).
/// Empty when none was found; each entry names the construct and its line.
std::vector<std::string> CheckEsPortability(std::string_view body);
/// Compiles and links every program in the current GL context's dialect; returns one message per
/// failure (empty when all built). Needs a current context.
std::vector<std::string> CompileAllShaders();

}  // namespace verdant

// src/platform/gl/impl/GlProgram.h
// A linked GLSL program built from one ShaderSource in the current context's dialect, with its
// uniform locations looked up once.
#pragma once

#include "platform/gl/ShaderLibrary.h"
#include "platform/gl/impl/Gl.h"

#include <glm/mat4x4.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <string>

namespace verdant {

/// The dialect of the current context.
GlslDialect CurrentDialect();

/// One linked program.
class GlProgram {
public:
    GlProgram() = default;
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    /// Compiles and links source in dialect; false (with the driver's log in error, and a log line
    /// unless error is given) on failure.
    bool Build(const ShaderSource& source, GlslDialect dialect, std::string* error = nullptr);
    /// The program object (0 before a successful Build).
    GLuint id() const { return program; }
    /// Makes it the current program.
    void Use() const { glUseProgram(program); }
    /// Location of a uniform, -1 when the program has none of that name (optimised away).
    GLint Location(const char* name) const { return glGetUniformLocation(program, name); }
    /// Deletes the program.
    void Release() {
        if (program) glDeleteProgram(program);
        program = 0;
    }
    /// Forgets the program without deleting it (the context is gone).
    void Abandon() { program = 0; }

private:
    GLuint program = 0;
};

// Uniform setters that skip missing uniforms.
inline void SetUniform(GLint at, float v) { if (at >= 0) glUniform1f(at, v); }
inline void SetUniform(GLint at, int v) { if (at >= 0) glUniform1i(at, v); }
inline void SetUniform(GLint at, glm::vec2 v) { if (at >= 0) glUniform2f(at, v.x, v.y); }
inline void SetUniform(GLint at, glm::vec3 v) { if (at >= 0) glUniform3f(at, v.x, v.y, v.z); }
inline void SetUniform(GLint at, glm::vec4 v) { if (at >= 0) glUniform4f(at, v.x, v.y, v.z, v.w); }
inline void SetUniform(GLint at, const glm::mat4& m) { if (at >= 0) glUniformMatrix4fv(at, 1, GL_FALSE, &m[0][0]); }

}  // namespace verdant

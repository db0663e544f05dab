/*
 * Builds a GL program from a shader source: both stages get the dialect's version header, are
 * compiled, then linked. Errors travel up as text, from the driver's log to the caller's string
 * or, without one, to the log. A GL context must be current throughout.
 */
#include "platform/gl/impl/GlProgram.h"

#include "platform/log/Log.h"

#include <vector>

namespace verdant {

namespace {

std::string InfoLog(GLuint object, bool isProgram) {
    GLint length = 0;
    if (isProgram) {
        glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
    } else {
        glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
    }
    // At least one zeroed byte, so the text ends properly even when the driver has no log.
    std::vector<char> text(static_cast<size_t>(length > 0 ? length : 1), '\0');
    if (isProgram) {
        glGetProgramInfoLog(object, length, nullptr, text.data());
    } else {
        glGetShaderInfoLog(object, length, nullptr, text.data());
    }
    return std::string(text.data());
}

// Returns 0 and fills error on failure, with the failed shader already deleted.
GLuint CompileStage(GLenum stage, const std::string& code, std::string& error) {
    GLuint shader = glCreateShader(stage);
    const char* text = code.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok != GL_TRUE) {
        error = std::string(stage == GL_VERTEX_SHADER ? "vertex" : "fragment") + " stage: " + InfoLog(shader, false);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GlslDialect CurrentDialect() { return IsDesktopGl() ? GlslDialect::Desktop330 : GlslDialect::Es300; }

GlProgram::~GlProgram() {
    if (program) glDeleteProgram(program);
}

// The fragment stage is compiled only if the vertex stage was, so error names the first failure.
bool GlProgram::Build(const ShaderSource& source, GlslDialect dialect, std::string* errorOut) {
    std::string error;
    GLuint vs = CompileStage(GL_VERTEX_SHADER, WithVersionHeader(source.vertex, dialect), error);
    GLuint fs = vs ? CompileStage(GL_FRAGMENT_SHADER, WithVersionHeader(source.fragment, dialect), error) : 0;
    GLuint linked = 0;
    if (vs && fs) {
        linked = glCreateProgram();
        glAttachShader(linked, vs);
        glAttachShader(linked, fs);
        glLinkProgram(linked);
        GLint ok = GL_FALSE;
        glGetProgramiv(linked, GL_LINK_STATUS, &ok);
        if (ok != GL_TRUE) {
            error = "link: " + InfoLog(linked, true);
            glDeleteProgram(linked);
            linked = 0;
        }
    }
    // The stages are no longer needed once linking is over; GL keeps an attached shader alive
    // until its program goes.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    if (!linked) {
        if (errorOut) {
            *errorOut = error;
        } else {
            Log::Error(std::string("[GlProgram] Program \"") + source.name + "\" did not build: " + error);
        }
        return false;
    }
    // The old program is replaced only after a successful link, so a failed rebuild leaves it
    // usable. Uniform locations looked up before must be fetched again.
    if (program) glDeleteProgram(program);
    program = linked;
    return true;
}

}  // namespace verdant

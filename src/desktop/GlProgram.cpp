/*
 * Compiles a vertex and a fragment shader, links them into one program and owns the result. A GL
 * context must be current from construction to destruction. Any failure is logged and leaves the
 * program id at 0, which valid(), use() and uniform() all handle.
 */
#include "desktop/GlProgram.h"

#include <string>

#include <GL/glew.h>

#include "platform/Log.h"

namespace {
GLuint compile(std::string_view name, GLenum kind, std::string_view source) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.data();
    auto length = static_cast<GLint>(source.size());
    // The length is passed along because a string_view need not end in a zero byte.
    glShaderSource(shader, 1, &text, &length);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        logError("shader ", name, (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)"), ": ", log);
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}
}  // namespace

GlProgram::GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource) {
    GLuint vs = compile(name, GL_VERTEX_SHADER, vertexSource);
    // Compiled even if the vertex shader failed, so one run logs the errors of both.
    GLuint fs = compile(name, GL_FRAGMENT_SHADER, fragmentSource);
    if (vs && fs) {
        program_ = glCreateProgram();
        glAttachShader(program_, vs);
        glAttachShader(program_, fs);
        glLinkProgram(program_);
        GLint ok = 0;
        glGetProgramiv(program_, GL_LINK_STATUS, &ok);
        if (!ok) {
            char log[2048] = {};
            glGetProgramInfoLog(program_, sizeof log, nullptr, log);
            logError("shader ", name, " (link): ", log);
            glDeleteProgram(program_);
            program_ = 0;
        }
    }
    // The linked program no longer needs the shader objects; GL keeps an attached shader until its
    // program is deleted.
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
}

GlProgram::~GlProgram() {
    if (program_) glDeleteProgram(program_);
}

// An id of 0 unbinds whatever program was in use before.
void GlProgram::use() const { glUseProgram(program_); }

int GlProgram::uniform(const char* name) const { return program_ ? glGetUniformLocation(program_, name) : -1; }

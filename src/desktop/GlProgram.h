#pragma once
// A linked GLSL 3.30 program. Construction compiles and links; a failure is a bug in our own
// shader text, so it is logged with the driver's message and the program draws nothing.

#include <cstdint>
#include <string_view>

class GlProgram {
public:
    GlProgram(std::string_view name, std::string_view vertexSource, std::string_view fragmentSource);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    bool valid() const { return program_ != 0; }
    void use() const;
    /// Uniform location (−1 when the shader has none of that name; GL ignores −1).
    int uniform(const char* name) const;

private:
    uint32_t program_ = 0;
};

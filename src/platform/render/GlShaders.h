#pragma once
#include <epoxy/gl.h>

#include <string>

namespace engine::render {

// A linked GL program; the shader bodies are GLSL ES 3.00 compatible and get a
// "#version 330 core" or "#version 300 es" header for the context at hand.
class GlProgram {
public:
    GlProgram(const char* name, const char* vertexBody, const char* fragmentBody);  // throws std::runtime_error
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;

    GLuint id() const { return program_; }
    GLint uniform(const char* name) const;

private:
    GLuint program_ = 0;
};

extern const char* const kLitVertexShader;
extern const char* const kLitFragmentShader;
extern const char* const kSkyVertexShader;
extern const char* const kSkyFragmentShader;

// Attribute locations shared by the mesh vertex layout and the lit shader.
enum LitAttribute : GLuint {
    kAttrPosition = 0,
    kAttrNormal = 1,
    kAttrModel0 = 2,   // 2..5: model matrix columns
    kAttrNormal0 = 6,  // 6..8: normal matrix columns
    kAttrColor = 9,
    kAttrEmission = 10,
};

}  // namespace engine::render

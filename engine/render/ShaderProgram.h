#pragma once

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Texture2D;

/// A GLSL ES 1.00 program: our standard vertex shader (or one given) and a
/// fragment shader. Compiled by the GL backend the first time it is used;
/// compile errors go to the log and the draw falls back to the standard
/// program.
///
/// The standard vertex shader hands fragment shaders:
///   varying vec4 v_color;          // vertex colour, premultiplied alpha
///   varying vec4 v_fragmentColor;  // the same colour, under the name our
///                                  // content's water shaders use
///   varying vec2 v_texCoord;       // texture coordinate
/// and these uniforms are set for every program that declares them:
///   uniform sampler2D u_texture;  // the node's own texture (unit 0)
///   uniform float u_time;         // seconds of game time; declared as a
///                                 // vec4 it is (t, sin t, cos t, fract t)
///   uniform mat4 u_viewProjection;  // for gl_Position only: the GL
///                                   // backend may map the frame onto part
///                                   // of the clip volume
class ShaderProgram : public Ref {
public:
    /// The standard vertex shader with this fragment shader source.
    static ShaderProgram* createWithFragmentSource(const std::string& fragmentSource);
    /// The standard vertex shader with the fragment shader in a ".fsh"
    /// content file; nullptr with a log line when it cannot be read.
    static ShaderProgram* createWithFragmentFile(const std::string& fshPath);
    static ShaderProgram* createWithSources(const std::string& vertexSource, const std::string& fragmentSource);

    static const char* standardVertexSource();
    /// Texture times vertex colour.
    static const char* standardFragmentSource();

    const std::string& getVertexSource() const { return vertex_; }
    const std::string& getFragmentSource() const { return fragment_; }

    // --- for backends: the compiled program ------------------------------
    unsigned getBackendHandle(unsigned context) const { return context == handleContext_ ? handle_ : 0; }
    void setBackendHandle(unsigned handle, unsigned context) { handle_ = handle; handleContext_ = context; }
    bool hasFailed() const { return failed_; }
    void setFailed() { failed_ = true; }
    ~ShaderProgram() override;
    using HandleDeleter = void (*)(unsigned handle);
    static void setHandleDeleter(HandleDeleter deleter, unsigned context);

private:
    ShaderProgram() = default;
    std::string vertex_, fragment_;
    unsigned handle_ = 0;
    unsigned handleContext_ = 0;
    bool failed_ = false;
};

/// Uniform values by name for one program. Nodes that hold the same program
/// state draw with the same values (and may still share a batch).
class ProgramState : public Ref {
public:
    static ProgramState* create(ShaderProgram* program);
    ~ProgramState() override;
    ShaderProgram* getProgram() const { return program_; }

    void setUniformFloat(const std::string& name, float value);
    void setUniformVec2(const std::string& name, const Vec2& value);
    void setUniformVec4(const std::string& name, const Color4F& value);
    void setUniformInt(const std::string& name, int value);
    /// Binds a texture to a sampler uniform; its filter and wrap come from
    /// the texture's own parameters.
    void setUniformTexture(const std::string& name, Texture2D* texture);

    struct Uniform {
        enum class Kind { Float, Vec2, Vec4, Int, Texture } kind = Kind::Float;
        float f[4] = {0, 0, 0, 0};
        int i = 0;
        Texture2D* texture = nullptr;  // retained
    };
    const std::map<std::string, Uniform>& getUniforms() const { return uniforms_; }

private:
    ProgramState() = default;
    ShaderProgram* program_ = nullptr;  // retained
    std::map<std::string, Uniform> uniforms_;
    Uniform& slot(const std::string& name, Uniform::Kind kind);
};

}  // namespace engine

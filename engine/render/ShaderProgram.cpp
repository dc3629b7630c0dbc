/*
 * Keeps shader sources and named uniform values for a rendering backend; nothing here compiles or
 * draws. A ShaderProgram stores its two source strings, and the backend later attaches a handle
 * together with the context it belongs to. A ProgramState retains one program and a map of
 * uniforms, which the setters fill through slot() so that texture references stay balanced. The
 * create functions hand back autoreleased objects, so a caller that keeps one must retain it.
 */
#include "engine/render/ShaderProgram.h"

#include "engine/base/FileUtils.h"
#include "engine/base/Log.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {
// One deleter and its context serve all programs; while it is null, a dying program leaves its
// handle untouched.
ShaderProgram::HandleDeleter gDeleter = nullptr;
unsigned gDeleterContext = 0;
}  // namespace

void ShaderProgram::setHandleDeleter(HandleDeleter deleter, unsigned context) {
    gDeleter = deleter;
    gDeleterContext = context;
}

const char* ShaderProgram::standardVertexSource() {
    // Vertices arrive in world space, so only the camera's view-projection
    // is applied here.
    return "attribute vec4 a_position;\n"
           "attribute vec4 a_color;\n"
           "attribute vec2 a_texCoord;\n"
           "uniform mat4 u_viewProjection;\n"
           "varying vec4 v_color;\n"
           "varying vec4 v_fragmentColor;\n"
           "varying vec2 v_texCoord;\n"
           "void main() {\n"
           "    gl_Position = u_viewProjection * a_position;\n"
           "    v_color = a_color;\n"
           "    v_fragmentColor = a_color;\n"
           "    v_texCoord = a_texCoord;\n"
           "}\n";
}

const char* ShaderProgram::standardFragmentSource() {
    return "precision mediump float;\n"
           "varying vec4 v_color;\n"
           "varying vec2 v_texCoord;\n"
           "uniform sampler2D u_texture;\n"
           "void main() {\n"
           "    gl_FragColor = texture2D(u_texture, v_texCoord) * v_color;\n"
           "}\n";
}

ShaderProgram* ShaderProgram::createWithSources(const std::string& vertexSource, const std::string& fragmentSource) {
    auto* p = new ShaderProgram();
    p->vertex_ = vertexSource;
    p->fragment_ = fragmentSource;
    p->autorelease();
    return p;
}

ShaderProgram* ShaderProgram::createWithFragmentSource(const std::string& fragmentSource) {
    return createWithSources(standardVertexSource(), fragmentSource);
}

ShaderProgram* ShaderProgram::createWithFragmentFile(const std::string& fshPath) {
    auto text = FileUtils::getInstance().getStringFromFile(fshPath);
    if (!text) {
        logWarning("ShaderProgram: cannot read fragment shader \"%s\"", fshPath.c_str());
        return nullptr;
    }
    return createWithFragmentSource(*text);
}

ShaderProgram::~ShaderProgram() {
    // A handle number has meaning only in the context that made it. With a handle from context 1
    // and a deleter for context 2, nothing is deleted, since the same number could name another
    // live object there.
    if (handle_ && gDeleter && handleContext_ == gDeleterContext) gDeleter(handle_);
}

ProgramState* ProgramState::create(ShaderProgram* program) {
    if (!program) return nullptr;
    auto* s = new ProgramState();
    s->program_ = program;
    program->retain();
    s->autorelease();
    return s;
}

ProgramState::~ProgramState() {
    for (auto& [name, u] : uniforms_)
        if (u.texture) u.texture->release();
    if (program_) program_->release();
}

// Finds or creates the entry and tags it with the new kind. Old numbers stay: a Vec4 (1, 2, 3, 4)
// set to Float 9 leaves f as {9, 2, 3, 4}, so readers must go by kind.
ProgramState::Uniform& ProgramState::slot(const std::string& name, Uniform::Kind kind) {
    Uniform& u = uniforms_[name];
    // Keeps the rule that only a Texture entry holds a texture reference.
    if (u.texture && kind != Uniform::Kind::Texture) {
        u.texture->release();
        u.texture = nullptr;
    }
    u.kind = kind;
    return u;
}

void ProgramState::setUniformFloat(const std::string& name, float value) { slot(name, Uniform::Kind::Float).f[0] = value; }

void ProgramState::setUniformVec2(const std::string& name, const Vec2& value) {
    Uniform& u = slot(name, Uniform::Kind::Vec2);
    u.f[0] = value.x;
    u.f[1] = value.y;
}

void ProgramState::setUniformVec4(const std::string& name, const Color4F& value) {
    Uniform& u = slot(name, Uniform::Kind::Vec4);
    u.f[0] = value.r;
    u.f[1] = value.g;
    u.f[2] = value.b;
    u.f[3] = value.a;
}

void ProgramState::setUniformInt(const std::string& name, int value) { slot(name, Uniform::Kind::Int).i = value; }

void ProgramState::setUniformTexture(const std::string& name, Texture2D* texture) {
    Uniform& u = slot(name, Uniform::Kind::Texture);
    // Retaining first matters when the same texture is set again: releasing first could destroy it
    // if this were its last reference. Null leaves an empty Texture entry in the map.
    if (texture) texture->retain();
    if (u.texture) u.texture->release();
    u.texture = texture;
}

}  // namespace engine

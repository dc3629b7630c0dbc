#include "engine/render/gl/GLRenderer.h"

#include <GLES2/gl2.h>

#include <cmath>
#include <cstddef>

#include "engine/base/Log.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

unsigned gNextContext = 1;

void deleteTexture(unsigned name) {
    GLuint n = name;
    glDeleteTextures(1, &n);
}

void deleteProgram(unsigned name) { glDeleteProgram(name); }

const char* kAlphaTestFragment =
    "precision mediump float;\n"
    "varying vec4 v_color;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "uniform float u_alphaThreshold;\n"
    "void main() {\n"
    "    vec4 c = texture2D(u_texture, v_texCoord) * v_color;\n"
    "    if (c.a <= u_alphaThreshold) discard;\n"
    "    gl_FragColor = c;\n"
    "}\n";

bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

GLint glFilter(TextureFilter f) { return f == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR; }

GLint glWrap(TextureWrap w) {
    switch (w) {
        case TextureWrap::Repeat: return GL_REPEAT;
        case TextureWrap::MirroredRepeat: return GL_MIRRORED_REPEAT;
        default: return GL_CLAMP_TO_EDGE;
    }
}

GLuint compile(GLenum type, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(type);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char buffer[1024] = {0};
        glGetShaderInfoLog(shader, sizeof buffer - 1, nullptr, buffer);
        error = std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + buffer;
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

}  // namespace

GLRenderer::GLRenderer(int width, int height, bool keepPixels)
    : width_(width), height_(height), keepPixels_(keepPixels), context_(gNextContext++) {}

GLRenderer::~GLRenderer() { releaseGLObjects(); }

void GLRenderer::releaseGLObjects() {
    Texture2D::setHandleDeleter(nullptr, 0);
    ShaderProgram::setHandleDeleter(nullptr, 0);
    if (white_) glDeleteTextures(1, &white_);
    if (standard_.id) glDeleteProgram(standard_.id);
    if (alphaTest_.id) glDeleteProgram(alphaTest_.id);
    for (auto& [id, p] : custom_) glDeleteProgram(id);
    white_ = standard_.id = alphaTest_.id = 0;
    custom_.clear();
}

bool GLRenderer::build(Program& program, const std::string& vs, const std::string& fs, std::string& error) {
    GLuint v = compile(GL_VERTEX_SHADER, vs, error);
    if (!v) return false;
    GLuint f = compile(GL_FRAGMENT_SHADER, fs, error);
    if (!f) {
        glDeleteShader(v);
        return false;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_color");
    glBindAttribLocation(p, 2, "a_texCoord");
    glLinkProgram(p);
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        char buffer[1024] = {0};
        glGetProgramInfoLog(p, sizeof buffer - 1, nullptr, buffer);
        error = std::string("link: ") + buffer;
        glDeleteProgram(p);
        return false;
    }
    program.id = p;
    program.uniforms.clear();
    program.timeType = 0;
    GLint count = 0;
    glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
    for (GLint i = 0; i < count; ++i) {
        char name[64] = {0};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p, GLuint(i), sizeof name - 1, nullptr, &size, &type, name);
        if (std::string(name) == "u_time") program.timeType = type;
    }
    return true;
}

bool GLRenderer::init(std::string& error) {
    if (!build(standard_, ShaderProgram::standardVertexSource(), ShaderProgram::standardFragmentSource(), error) ||
        !build(alphaTest_, ShaderProgram::standardVertexSource(), kAlphaTestFragment, error))
        return false;
    glGenTextures(1, &white_);
    glBindTexture(GL_TEXTURE_2D, white_);
    const uint8_t white[4] = {255, 255, 255, 255};
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, white);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    Texture2D::setHandleDeleter(&deleteTexture, context_);
    ShaderProgram::setHandleDeleter(&deleteProgram, context_);
    // Which GL this is decides how screenshots look and how fast frames are.
    const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    log("GLRenderer: %s, %s", name ? name : "?", version ? version : "?");
    if (GLenum e = glGetError(); e != GL_NO_ERROR) {
        error = "GL error " + std::to_string(e) + " while setting up";
        return false;
    }
    return true;
}

void GLRenderer::beginFrame(const Color4F& clear) {
    drawCalls_ = 0;
    time_ = static_cast<float>(Director::getInstance().getTotalTime());
    stencil_.clear();
    writingStencil_ = false;
    glViewport(0, 0, width_, height_);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLRenderer::endFrame() {
    flush();
    while (!stencil_.empty()) endStencil();
    // Nothing is queued now; let go so unused textures can really go.
    batchTexture_.reset();
    batchState_.reset();
    drawCallsLastFrame_ = drawCalls_;
}

void GLRenderer::drawTriangles(Texture2D* texture, ProgramState* state, BlendMode blend, const Vertex* vertices,
                               size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    if (vertexCount > 65535) return;  // no node draws that much in one call
    if (texture != batchTexture_.get() || state != batchState_.get() || blend != batchBlend_ ||
        vertices_.size() + vertexCount > 65535)
        flush();
    batchTexture_ = texture;
    batchState_ = state;
    batchBlend_ = blend;
    auto base = static_cast<uint16_t>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    for (size_t i = 0; i < indexCount; ++i) indices_.push_back(static_cast<uint16_t>(base + indices[i]));
}

unsigned GLRenderer::textureName(Texture2D* texture) {
    if (!texture) return white_;
    GLuint name = texture->getBackendHandle(context_);
    if (!name) {
        if (texture->getPixels().empty()) return white_;  // pixels gone with an old context
        glGenTextures(1, &name);
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->getPixelsWide(), texture->getPixelsHigh(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->getPixels().data());
        texture->setBackendHandle(name, context_, !keepPixels_);
    } else if (texture->pixelsDirty()) {
        glBindTexture(GL_TEXTURE_2D, name);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->getPixelsWide(), texture->getPixelsHigh(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->getPixels().data());
        texture->clearPixelsDirty(!keepPixels_);
    }
    if (texture->paramsDirty()) {
        glBindTexture(GL_TEXTURE_2D, name);
        TexParams p = texture->getTexParameters();
        bool pot = isPowerOfTwo(texture->getPixelsWide()) && isPowerOfTwo(texture->getPixelsHigh());
        if (!pot && (p.wrapS != TextureWrap::ClampToEdge || p.wrapT != TextureWrap::ClampToEdge)) {
            // GLES 2 cannot repeat a texture whose sides are not powers of two.
            logWarning("GLRenderer: texture \"%s\" is %dx%d, not a power of two; it cannot repeat and is clamped",
                texture->getPath().c_str(), texture->getPixelsWide(), texture->getPixelsHigh());
            p.wrapS = p.wrapT = TextureWrap::ClampToEdge;
        }
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(p.minFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(p.magFilter));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, glWrap(p.wrapS));
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, glWrap(p.wrapT));
        texture->clearParamsDirty();
    }
    return name;
}

GLRenderer::Program* GLRenderer::programFor(ProgramState* state) {
    if (!state || !state->getProgram() || state->getProgram()->hasFailed()) return &standard_;
    ShaderProgram* sp = state->getProgram();
    GLuint id = sp->getBackendHandle(context_);
    if (!id) {
        Program p;
        std::string error;
        if (!build(p, sp->getVertexSource(), sp->getFragmentSource(), error)) {
            logWarning("GLRenderer: shader program failed, drawing with the standard one: %s", error.c_str());
            sp->setFailed();
            return &standard_;
        }
        sp->setBackendHandle(p.id, context_);
        id = p.id;
        custom_[id] = std::move(p);
    }
    return &custom_[id];
}

int GLRenderer::uniform(Program& program, const char* name) {
    auto it = program.uniforms.find(name);
    if (it != program.uniforms.end()) return it->second;
    int loc = glGetUniformLocation(program.id, name);
    program.uniforms[name] = loc;
    return loc;
}

void GLRenderer::flush() {
    if (indices_.empty()) return;
    Program* program = writingStencil_ && alphaThreshold_ < 1 ? &alphaTest_ : programFor(batchState_.get());
    glUseProgram(program->id);
    glUniformMatrix4fv(uniform(*program, "u_viewProjection"), 1, GL_FALSE, viewProjection_.m);
    if (program->timeType) {
        int loc = uniform(*program, "u_time");
        if (program->timeType == GL_FLOAT_VEC4)
            glUniform4f(loc, time_, std::sin(time_), std::cos(time_), time_ - std::floor(time_));
        else if (program->timeType == GL_FLOAT)
            glUniform1f(loc, time_);
    }
    if (program == &alphaTest_) glUniform1f(uniform(*program, "u_alphaThreshold"), alphaThreshold_);

    // Upload first: an upload binds to the active unit, which must not
    // disturb the units already set up for this draw.
    bool custom = batchState_ && program != &standard_ && program != &alphaTest_;
    if (custom)
        for (const auto& [name, u] : batchState_->getUniforms())
            if (u.kind == ProgramState::Uniform::Kind::Texture) textureName(u.texture);
    GLuint tex = textureName(batchTexture_.get());
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, tex);
    if (int loc = uniform(*program, "u_texture"); loc >= 0) glUniform1i(loc, 0);
    if (custom) {
        int unit = 1;
        for (const auto& [name, u] : batchState_->getUniforms()) {
            int loc = uniform(*program, name.c_str());
            if (loc < 0) continue;
            using K = ProgramState::Uniform::Kind;
            switch (u.kind) {
                case K::Float: glUniform1f(loc, u.f[0]); break;
                case K::Vec2: glUniform2f(loc, u.f[0], u.f[1]); break;
                case K::Vec4: glUniform4f(loc, u.f[0], u.f[1], u.f[2], u.f[3]); break;
                case K::Int: glUniform1i(loc, u.i); break;
                case K::Texture:
                    glActiveTexture(GL_TEXTURE0 + unit);
                    glBindTexture(GL_TEXTURE_2D, textureName(u.texture));
                    glUniform1i(loc, unit);
                    ++unit;
                    break;
            }
        }
        glActiveTexture(GL_TEXTURE0);
    }
    if (batchBlend_ == BlendMode::Additive)
        glBlendFunc(GL_ONE, GL_ONE);
    else
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);

    glBindBuffer(GL_ARRAY_BUFFER, 0);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, 0);
    const auto* base = reinterpret_cast<const uint8_t*>(vertices_.data());
    glEnableVertexAttribArray(0);
    glEnableVertexAttribArray(1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, x));
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), base + offsetof(Vertex, r));
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), base + offsetof(Vertex, u));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indices_.size()), GL_UNSIGNED_SHORT, indices_.data());
    ++drawCalls_;
    vertices_.clear();
    indices_.clear();
}

void GLRenderer::finish() {
    flush();
    glFinish();
}

void GLRenderer::beginStencil(float alphaThreshold) {
    flush();
    if (stencil_.size() >= 8) {
        logWarning("GLRenderer: clipping nested deeper than 8 levels is not clipped");
        stencil_.push_back({});
        return;
    }
    stencil_.push_back({});
    GLuint bit = 1u << (stencil_.size() - 1);
    glEnable(GL_STENCIL_TEST);
    glStencilMask(bit);
    glClearStencil(0);
    glClear(GL_STENCIL_BUFFER_BIT);
    // Every fragment the stencil draws fails the test and so sets our bit;
    // none reaches the colour buffer.
    glStencilFunc(GL_NEVER, static_cast<GLint>(bit), bit);
    glStencilOp(GL_REPLACE, GL_KEEP, GL_KEEP);
    glColorMask(GL_FALSE, GL_FALSE, GL_FALSE, GL_FALSE);
    writingStencil_ = true;
    alphaThreshold_ = alphaThreshold;
}

void GLRenderer::useStencil(bool inverted) {
    flush();
    if (stencil_.empty()) return;
    stencil_.back().inverted = inverted;
    writingStencil_ = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyStencilTest();
}

void GLRenderer::endStencil() {
    flush();
    if (stencil_.empty()) return;
    stencil_.pop_back();
    writingStencil_ = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (stencil_.empty())
        glDisable(GL_STENCIL_TEST);
    else
        applyStencilTest();
}

void GLRenderer::applyStencilTest() {
    GLuint mask = 0, ref = 0;
    for (size_t i = 0; i < stencil_.size() && i < 8; ++i) {
        GLuint bit = 1u << i;
        mask |= bit;
        if (!stencil_[i].inverted) ref |= bit;
    }
    glEnable(GL_STENCIL_TEST);
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(ref), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

std::vector<uint8_t> GLRenderer::readPixels() const {
    std::vector<uint8_t> pixels(size_t(width_) * size_t(height_) * 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace engine

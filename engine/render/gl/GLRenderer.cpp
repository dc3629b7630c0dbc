#include "engine/render/gl/GLRenderer.h"

#include <GLES2/gl2.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Director.h"

namespace engine {

namespace {

// Numbers the renderers from 1, so a texture or program can tell whose GL handle it carries. Zero
// stays free for "no renderer", which is what releaseGLObjects passes along with the null
// deleters.
unsigned gNextContext = 1;
GLRenderer* gActive = nullptr;  // the renderer whose context is current

// Pages are as large as GL allows up to this: a level's HUD, board, fonts and
// dialogs fit in one. A picture up to half a page's width on each side shares
// one. GL keeps the whole of a texture in memory however little of it is
// used, so a page starts this high and grows by as much when it is full.
constexpr int kPageWidth = 4096, kPageHeight = 8192, kPageStep = 1024;
// Border around each picture in a page: linear filtering reads one pixel
// past the edge; the second covers rounding in the mapped coordinates.
constexpr int kPagePadding = 2;

// Called when a texture lets go of its handle. With a slot of 0 or more the name is that of a
// shared page, which other pictures still draw from, so only the slot is given back. With no
// active renderer the pages are already gone and nothing is left to do.
void deleteTexture(unsigned name, int slot) {
    if (slot >= 0) {
        if (gActive) gActive->releaseSlot(slot);
        return;
    }
    GLuint n = name;
    glDeleteTextures(1, &n);
}

void deleteProgram(unsigned name) { glDeleteProgram(name); }

// Used while a clip shape is written to the stencil. A discarded fragment leaves the stencil
// untouched, so with a threshold of 0.5 a pixel of alpha 0.5 marks nothing and one of 0.6 does.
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

// A batch whose every vertex is opaque white draws with this pair: the
// standard program's result, since its colour would multiply by exactly
// one, with one attribute and one interpolated value less for the driver
// to set up per triangle and per pixel.
const char* kUntintedVertex =
    "attribute vec4 a_position;\n"
    "attribute vec2 a_texCoord;\n"
    "uniform mat4 u_viewProjection;\n"
    "varying vec2 v_texCoord;\n"
    "void main() {\n"
    "    gl_Position = u_viewProjection * a_position;\n"
    "    v_texCoord = a_texCoord;\n"
    "}\n";

const char* kUntintedFragment =
    "precision mediump float;\n"
    "varying vec2 v_texCoord;\n"
    "uniform sampler2D u_texture;\n"
    "void main() {\n"
    "    gl_FragColor = texture2D(u_texture, v_texCoord);\n"
    "}\n";

// A power of two has a single bit set, which v & (v - 1) clears: 64 & 63 is 0, while 96 & 95
// leaves 64. Zero and negative sides count as no power of two.
bool isPowerOfTwo(int v) { return v > 0 && (v & (v - 1)) == 0; }

GLint glFilter(TextureFilter f) { return f == TextureFilter::Nearest ? GL_NEAREST : GL_LINEAR; }

GLint glWrap(TextureWrap w) {
    switch (w) {
        case TextureWrap::Repeat: return GL_REPEAT;
        case TextureWrap::MirroredRepeat: return GL_MIRRORED_REPEAT;
        default: return GL_CLAMP_TO_EDGE;
    }
}

// Returns 0 on failure, with the driver's log in error and the shader object already deleted, so
// the caller has nothing to clean up for it.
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

// Makes no GL calls; the context only has to be current from init on.
GLRenderer::GLRenderer(int width, int height, bool keepPixels)
    : width_(width), height_(height), keepPixels_(keepPixels), context_(gNextContext++) {}

// Deletes GL objects, so the renderer's context must still be current here.
GLRenderer::~GLRenderer() { releaseGLObjects(); }

void GLRenderer::releaseGLObjects() {
    Texture2D::setHandleDeleter(nullptr, 0);
    if (gActive == this) gActive = nullptr;
    for (auto& page : pages_) glDeleteTextures(1, &page->name);
    pages_.clear();
    slots_.clear();
    freeSlotIds_.clear();
    releasedSlots_.clear();
    ShaderProgram::setHandleDeleter(nullptr, 0);
    if (white_) glDeleteTextures(1, &white_);
    if (standard_.id) glDeleteProgram(standard_.id);
    if (alphaTest_.id) glDeleteProgram(alphaTest_.id);
    if (untinted_.id) glDeleteProgram(untinted_.id);
    for (auto& [id, p] : custom_) glDeleteProgram(id);
    white_ = standard_.id = alphaTest_.id = untinted_.id = 0;
    custom_.clear();
}

// Fills program only once linking has succeeded; on failure it is left as it was and error says
// which stage failed.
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
    // Attribute locations take effect at link time, so they are bound before glLinkProgram. flush
    // feeds positions, colours and texture coordinates to 0, 1 and 2 for every program without
    // asking for locations.
    glBindAttribLocation(p, 0, "a_position");
    glBindAttribLocation(p, 1, "a_color");
    glBindAttribLocation(p, 2, "a_texCoord");
    glLinkProgram(p);
    // GL keeps an attached shader alive until its program is deleted, so these can be let go
    // whether or not the link worked.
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
    // Looks up how the shader declared u_time, since flush must call glUniform1f for a float and
    // glUniform4f for a vec4. A timeType of 0 means the program does not use the time.
    for (GLint i = 0; i < count; ++i) {
        char name[64] = {0};
        GLint size = 0;
        GLenum type = 0;
        glGetActiveUniform(p, GLuint(i), sizeof name - 1, nullptr, &size, &type, name);
        if (std::string(name) == "u_time") program.timeType = type;
    }
    return true;
}

namespace {

// Mesa's software renderer takes the memory for each frame's commands from
// the heap as it draws and gives it back once the frame is rasterised; the
// C library then hands the top of the heap back to the system, so the next
// frame faults every page in again (about 330 pages a frame of 5,000
// sprites). A fixed trim threshold keeps that memory. Fixing it also stops
// the library from raising its thresholds as large blocks come and go, as
// it otherwise does up to 32 MiB for mapping and twice that for trimming:
// left lower, every decoded picture's pixels were mapped, or trimmed away,
// and faulted in afresh, page by page (decoding ran 30 to 60 % slower once
// a GL renderer existed). Both are set where the library would settle.
constexpr int kMappedFrom = 32 << 20;
constexpr int kKeptHeapTop = 2 * kMappedFrom;

void keepFrameMemory() {
#if defined(__GLIBC__)
    static const bool kept =
        mallopt(M_MMAP_THRESHOLD, kMappedFrom) == 1 && mallopt(M_TRIM_THRESHOLD, kKeptHeapTop) == 1;
    (void)kept;
#endif
}

}  // namespace

bool GLRenderer::init(std::string& error) {
    keepFrameMemory();
    if (!build(standard_, ShaderProgram::standardVertexSource(), ShaderProgram::standardFragmentSource(), error) ||
        !build(alphaTest_, ShaderProgram::standardVertexSource(), kAlphaTestFragment, error) ||
        !build(untinted_, kUntintedVertex, kUntintedFragment, error))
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
    GLint viewport[2] = {0, 0};
    glGetIntegerv(GL_MAX_VIEWPORT_DIMS, viewport);
    maxViewportWidth_ = viewport[0];
    maxViewportHeight_ = viewport[1];
    GLint largest = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &largest);
    pageWidth_ = std::min(kPageWidth, int(largest));
    pageHeight_ = std::min(kPageHeight, int(largest));
    gActive = this;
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
    startCountingFrame();
    time_ = static_cast<float>(Director::getInstance().getTotalTime());
    stencil_.clear();
    writingStencil_ = false;
    // The driver cuts every triangle that crosses the edge of the clip
    // volume, and it does so for whole runs of a batch: one picture hanging
    // over the frame's edge sends its neighbours through the slow path too.
    // A viewport twice the frame's size, centred on it, under a
    // view-projection whose x and y are halved puts every window coordinate
    // exactly where it was (halving is exact in floating point), while
    // pictures up to half a frame past an edge are no longer cut: the
    // framebuffer's own bounds stop what lies outside it. A side of odd
    // length cannot be centred in whole pixels and keeps the plain viewport.
    wideX_ = width_ % 2 == 0 && 2 * width_ <= maxViewportWidth_;
    wideY_ = height_ % 2 == 0 && 2 * height_ <= maxViewportHeight_;
    glViewport(wideX_ ? -width_ / 2 : 0, wideY_ ? -height_ / 2 : 0, wideX_ ? 2 * width_ : width_,
               wideY_ ? 2 * height_ : height_);
    glDisable(GL_STENCIL_TEST);
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    glStencilMask(0xff);
    glClearColor(clear.r, clear.g, clear.b, clear.a);
    glClearStencil(0);
    glClear(GL_COLOR_BUFFER_BIT | GL_STENCIL_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
}

void GLRenderer::endFrame() {
    // A batch left open (a visit cut short) still shows what it held.
    effectDepth_ = 0;
    // The held draws go into the batch first and flush then submits it, while the clips still open
    // apply to it. Only after that are those clips closed.
    sendHeldDraws();
    flush();
    while (!stencil_.empty()) endStencil();
    // An off-screen surface is never swapped, and Mesa's software renderer
    // queues the commands of every frame until something flushes them: the
    // queue would grow by a frame's worth each frame.
    glFlush();
    // Nothing is queued now; let go so unused textures can really go.
    batchTexture_.reset();
    // The batch must not keep a page pointer beyond this point, because freeReleasedSlots may
    // delete the page.
    batchState_.reset();
    batchName_ = 0;
    batchPage_ = nullptr;
    // Slots wait until here because vertices gathered earlier in the frame may still refer to
    // their place in the page.
    freeReleasedSlots();
    finishCountingFrame();
}

// Effect batches nest, but only the outermost one records the clip depth and only its end sends
// the draws. hold compares against that depth to notice clips opened inside the batch.
void GLRenderer::beginEffectBatch() {
    if (effectDepth_++ == 0) effectStencilDepth_ = stencil_.size();
}

void GLRenderer::endEffectBatch() {
    // An end without a begin is ignored, so the depth cannot wrap below zero.
    if (effectDepth_ == 0) return;
    if (--effectDepth_ == 0) sendHeldDraws();
}

void GLRenderer::sendHeldDraws() {
    // Cleared first: the draws below must go out, not be held again.
    size_t used = heldUsed_;
    heldUsed_ = 0;
    int depth = effectDepth_;
    effectDepth_ = 0;
    // Groups go out in the order they were opened, which keeps the overlaps hold took care of. The
    // final true tells queue that the coordinates are already mapped onto the page.
    for (size_t i = 0; i < used; ++i) {
        HeldDraws& h = held_[i];
        queue(h.target, h.state.get(), h.blend, h.vertices.data(), h.vertices.size(), h.indices.data(),
              h.indices.size(), true);
        // Clearing keeps the capacity, so later batches can reuse the group without allocating
        // again; dropping the references lets the texture and state go.
        h.vertices.clear();
        h.indices.clear();
        h.boxes.clear();
        h.texture.reset();
        h.state.reset();
    }
    // Restored because growPage and beginStencil call this in the middle of an effect batch, which
    // then goes on holding draws.
    effectDepth_ = depth;
}

// Tries to move a draw back into an earlier group with the same texture, program state and blend.
// Returns false when the draw cannot be held, and drawTriangles then queues it at once.
bool GLRenderer::hold(const Target& target, ProgramState* state, BlendMode blend, const Vertex* vertices,
                      size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    // Draws that write a clip shape or lie inside a clip opened within the batch depend on the
    // stencil state of the moment, so they cannot be postponed.
    if (effectDepth_ == 0 || writingStencil_ || stencil_.size() != effectStencilDepth_) return false;
    Box box{vertices[0].x, vertices[0].y, vertices[0].x, vertices[0].y, drawingEffect_};
    bool flat = true;
    for (size_t i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        box.x0 = std::min(box.x0, v.x);
        box.y0 = std::min(box.y0, v.y);
        box.x1 = std::max(box.x1, v.x);
        box.y1 = std::max(box.y1, v.y);
        flat = flat && v.z == 0;
    }
    // A picture drawn in depth has no flat box on screen: it overlaps all.
    if (!flat) box = {-INFINITY, -INFINITY, INFINITY, INFINITY, box.effect};
    // Only pictures that are not effects hold a draw back: effects share
    // draw calls in any order, and lie over the batch's other pictures.
    auto overlaps = [&](const HeldDraws& h) {
        for (const Box& o : h.boxes)
            if (!o.effect && box.x0 <= o.x1 && o.x0 <= box.x1 && box.y0 <= o.y1 && o.y0 <= box.y1) return true;
        return false;
    };
    HeldDraws* group = nullptr;
    // Searches from the newest group back. With groups A, B and a new draw that matches A, it
    // joins A only if it touches no ordinary picture in B; otherwise it would slip beneath B, so
    // the search stops and a new group opens.
    for (size_t i = heldUsed_; i-- > 0;) {
        HeldDraws& h = held_[i];
        if (h.target.name == target.name && h.state.get() == state && h.blend == blend &&
            h.vertices.size() + vertexCount <= 65535) {
            group = &h;
            break;
        }
        if (overlaps(h)) break;  // it must stay above this group
    }
    if (!group) {
        // held_ only grows; heldUsed_ tells how many of its entries are in use, and emptied ones
        // are taken up again.
        if (heldUsed_ == held_.size()) held_.emplace_back();
        group = &held_[heldUsed_++];
        group->target = target;
        group->texture = target.own;
        group->state = state;
        group->blend = blend;
    }
    auto base = static_cast<uint16_t>(group->vertices.size());
    group->vertices.insert(group->vertices.end(), vertices, vertices + vertexCount);
    // Mapped here with the page's present size. growPage sends the held draws before it changes
    // that size, so these coordinates stay right until they are drawn.
    if (target.page)
        for (size_t i = base; i < group->vertices.size(); ++i) {
            Vertex& v = group->vertices[i];
            v.u = v.u * target.scaleU + target.offsetU;
            v.v = v.v * target.scaleV + target.offsetV;
        }
    // The indices count from the draw's own first vertex and are shifted to its place in the
    // group: after 8 vertices, 0, 1, 2 become 8, 9, 10.
    for (size_t i = 0; i < indexCount; ++i) group->indices.push_back(static_cast<uint16_t>(base + indices[i]));
    group->boxes.push_back(box);
    return true;
}

void GLRenderer::drawTriangles(Texture2D* texture, ProgramState* state, BlendMode blend, const Vertex* vertices,
                               size_t vertexCount, const uint16_t* indices, size_t indexCount) {
    if (vertexCount == 0 || indexCount == 0) return;
    if (vertexCount > 65535) return;  // no node draws that much in one call
    // Resolving comes first because it may place the texture and grow a page, which sends out what
    // is gathered. The target it returns already has the new name and mapping.
    Target target = resolve(texture, state);
    if (effectDepth_ > 0 && hold(target, state, blend, vertices, vertexCount, indices, indexCount)) return;
    queue(target, state, blend, vertices, vertexCount, indices, indexCount, false);
}

size_t GLRenderer::joinBatch(const Target& target, ProgramState* state, BlendMode blend, size_t vertexCount,
                             size_t indexCount) {
    if (target.name != batchName_)
        flushFor(DrawCallCause::Texture);
    else if (state != batchState_.get())
        flushFor(DrawCallCause::Program);
    else if (blend != batchBlend_)
        flushFor(DrawCallCause::Blend);
    else if (vertexCount_ + vertexCount > 65535)
        flushFor(DrawCallCause::Full);
    batchName_ = target.name;
    batchPage_ = target.page;
    if (batchTexture_.get() != target.own) batchTexture_ = target.own;
    if (batchState_.get() != state) batchState_ = state;
    batchBlend_ = blend;
    // Written in place: the buffers keep their capacity from frame to frame.
    size_t base = vertexCount_;
    if (base + vertexCount > vertices_.size()) vertices_.resize(std::max(base + vertexCount, vertices_.size() * 2));
    vertexCount_ = base + vertexCount;
    if (indexCount_ + indexCount > indices_.size())
        indices_.resize(std::max(indexCount_ + indexCount, indices_.size() * 2));
    indexCount_ += indexCount;
    return base;
}

void GLRenderer::copyVertices(const Target& target, const Vertex* vertices, size_t count, bool mapped, Vertex* out) {
    // Mapped onto the page on the way.
    if (target.page && !mapped) {
        for (size_t i = 0; i < count; ++i) {
            out[i] = vertices[i];
            out[i].u = vertices[i].u * target.scaleU + target.offsetU;
            out[i].v = vertices[i].v * target.scaleV + target.offsetV;
        }
    } else {
        std::memcpy(static_cast<void*>(out), vertices, count * sizeof(Vertex));
    }
    for (size_t i = 0; i < count && batchUntinted_; ++i)
        batchUntinted_ = (out[i].r & out[i].g & out[i].b & out[i].a) == 255;
}

void GLRenderer::queue(const Target& target, ProgramState* state, BlendMode blend, const Vertex* vertices,
                       size_t vertexCount, const uint16_t* indices, size_t indexCount, bool mapped) {
    size_t base = joinBatch(target, state, blend, vertexCount, indexCount);
    copyVertices(target, vertices, vertexCount, mapped, vertices_.data() + base);
    uint16_t* index = indices_.data() + indexCount_ - indexCount;
    auto offset = static_cast<uint16_t>(base);
    for (size_t i = 0; i < indexCount; ++i) index[i] = static_cast<uint16_t>(offset + indices[i]);
}

void GLRenderer::drawQuad(Texture2D* texture, ProgramState* state, BlendMode blend, const Vertex quad[4]) {
    // The common draw, with its counts known: no loops over indices.
    Target target = resolve(texture, state);
    if (effectDepth_ > 0 && hold(target, state, blend, quad, 4, kQuadIndices, 6)) return;
    size_t base = vertexCount_;
    if (target.name == batchName_ && target.page == batchPage_ && target.own == batchTexture_.get() &&
        state == batchState_.get() && blend == batchBlend_ && base + 4 <= vertices_.size() && base + 4 <= 65535 &&
        indexCount_ + 6 <= indices_.size()) {
        // The same batch with room in its buffers, as for most quads.
        vertexCount_ = base + 4;
        indexCount_ += 6;
    } else {
        base = joinBatch(target, state, blend, 4, 6);
    }
    Vertex* out = vertices_.data() + base;
    if (target.page) {
        for (int i = 0; i < 4; ++i) {
            out[i] = quad[i];
            out[i].u = quad[i].u * target.scaleU + target.offsetU;
            out[i].v = quad[i].v * target.scaleV + target.offsetV;
        }
    } else {
        std::memcpy(static_cast<void*>(out), quad, 4 * sizeof(Vertex));
    }
    if (batchUntinted_) {
        // The four colours as words: all bits set is opaque white.
        uint32_t c[4];
        for (int i = 0; i < 4; ++i)
            std::memcpy(&c[i], reinterpret_cast<const uint8_t*>(&quad[i]) + offsetof(Vertex, r), sizeof(uint32_t));
        batchUntinted_ = (c[0] & c[1] & c[2] & c[3]) == 0xffffffffu;
    }
    uint16_t* index = indices_.data() + indexCount_ - 6;
    auto b = static_cast<uint16_t>(base);
    index[0] = b;
    index[1] = static_cast<uint16_t>(b + 1);
    index[2] = static_cast<uint16_t>(b + 2);
    index[3] = static_cast<uint16_t>(b + 2);
    index[4] = static_cast<uint16_t>(b + 1);
    index[5] = static_cast<uint16_t>(b + 3);
}

// Finds what to bind and how to map texture coordinates. A target with its own texture has offset
// 0 and scale 1; one in a page carries the page instead, so different pictures on it share a GL
// name and thus a batch.
GLRenderer::Target GLRenderer::resolve(Texture2D* texture, ProgramState* state) {
    bool custom = state && state->getProgram() && !state->getProgram()->hasFailed();
    if (!texture) {
        // Prefers the page the batch already uses, so a plain coloured shape between pictures does
        // not break it. The scale of 0 below sends every coordinate to the middle of that page's 4
        // by 4 white patch.
        Page* page = batchPage_ ? batchPage_ : pages_.empty() ? nullptr : pages_.front().get();
        if (custom || !page) return {white_, nullptr, nullptr, 0, 0, 1, 1};
        // Every pixel of the white patch is white, border included: any
        // point of it will do.
        return {page->name, nullptr, page, float(page->white.x + 2) / float(pageWidth_),
                float(page->white.y + 2) / float(page->height), 0, 0};
    }
    // Each pass either returns or settles one thing and looks again. A page picture with new
    // pixels is uploaded in the first pass, and in the second it is up to date and returns its
    // mapping.
    for (;;) {
        unsigned name = texture->getBackendHandle(context_);
        int slot = texture->getBackendSlot();
        if (name && !texture->pixelsDirty() && !texture->paramsDirty()) {
            if (slot < 0) return {name, texture, nullptr, 0, 0, 1, 1};
            if (!custom)
                return {name, nullptr, slots_[size_t(slot)].page, texture->getPageOffsetU(), texture->getPageOffsetV(),
                        texture->getPageScaleU(), texture->getPageScaleV()};
        }
        if (name && slot >= 0) {
            // In a page, with new pixels or parameters or now drawn by a
            // program that needs its own texture.
            const SlotRecord& r = slots_[size_t(slot)];
            const TexParams& p = texture->getTexParameters();
            // All pictures on a page share its filters, so a change of filter or wrap can force
            // one out. So can a parameter change after the pixels were dropped from memory, since
            // fitsPage asks for pixels; ownTexture then copies them from the page.
            bool stays = !custom && fitsPage(*texture) && p.minFilter == r.page->minFilter &&
                         p.magFilter == r.page->magFilter;
            // A slot has a fixed size, so pixels of another size cannot be written into it. The
            // texture is detached and goes through placement again.
            if (stays && texture->pixelsDirty() && (texture->getPixelsWide() != r.slot.width ||
                                                    texture->getPixelsHigh() != r.slot.height)) {
                releaseSlot(slot);
                texture->setBackendSlot(0, 0, -1, 0, 0, 1, 1, false);
                continue;  // placed anew below
            }
            if (!stays) {
                ownTexture(texture);
                continue;
            }
            if (texture->pixelsDirty()) {
                uploadToSlot(*r.page, r.slot, texture->getPixels().data(), r.slot.width, r.slot.height);
                texture->clearPixelsDirty(!keepPixels_);
            }
            texture->clearParamsDirty();
            continue;
        }
        // Only a texture without a handle is placed. If no page takes it, it gets a GL texture of
        // its own below.
        if (!name && !custom && fitsPage(*texture) && placeInPage(texture)) continue;
        return {textureName(texture), texture, nullptr, 0, 0, 1, 1};
    }
}

// Repeating would run into neighbouring pictures, so both wraps must clamp. The height is also
// measured against half the page width: on a page 4096 wide, 2048 by 2048 fits and 2049 by 10 does
// not.
bool GLRenderer::fitsPage(const Texture2D& texture) const {
    const TexParams& p = texture.getTexParameters();
    return pageWidth_ > 0 && p.wrapS == TextureWrap::ClampToEdge && p.wrapT == TextureWrap::ClampToEdge &&
           texture.getPixelsWide() <= pageWidth_ / 2 && texture.getPixelsHigh() <= pageWidth_ / 2 &&
           !texture.getPixels().empty();
}

// Allocates a page at its first height with undefined contents; each upload writes its own pixels
// and border.
GLRenderer::Page* GLRenderer::newPage(TextureFilter minFilter, TextureFilter magFilter) {
    auto page = std::make_unique<Page>(pageWidth_, std::min(kPageStep, pageHeight_), kPagePadding);
    page->height = page->packer.getHeight();
    page->minFilter = minFilter;
    page->magFilter = magFilter;
    glGenTextures(1, &page->name);
    glBindTexture(GL_TEXTURE_2D, page->name);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pageWidth_, page->height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The white patch goes in first, so an otherwise empty page has a used count of 1.
    // freeReleasedSlots relies on that to recognise pages it can delete.
    const std::vector<uint8_t> white(4 * 4 * 4, 255);
    page->packer.place(4, 4, page->white);
    uploadToSlot(*page, page->white, white.data(), 4, 4);
    pages_.push_back(std::move(page));
    return pages_.back().get();
}

// Gives the texture a slot in a page with its filters, uploads it and records the mapping. Returns
// false, leaving the texture without a slot, when even a new page at full height has no room.
bool GLRenderer::placeInPage(Texture2D* texture) {
    const TexParams& p = texture->getTexParameters();
    int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    AtlasPacker::Slot slot;
    Page* page = nullptr;
    auto sameKind = [&](const Page& candidate) {
        return candidate.minFilter == p.minFilter && candidate.magFilter == p.magFilter;
    };
    // Free space first, then a page that can still grow, then a new page.
    for (auto& candidate : pages_)
        if (sameKind(*candidate) && candidate->packer.place(w, h, slot)) {
            page = candidate.get();
            break;
        }
    // Growing copies a whole page, so it is tried only after every matching page has refused the
    // picture. The newest page is tried first.
    for (size_t i = pages_.size(); !page && i-- > 0;) {
        Page& candidate = *pages_[i];
        if (!sameKind(candidate)) continue;
        while (candidate.height < pageHeight_ && !page) {
            growPage(candidate);
            if (candidate.packer.place(w, h, slot)) page = &candidate;
        }
    }
    if (!page) {
        page = newPage(p.minFilter, p.magFilter);
        // A new page can be too low at first: a picture 1500 rows high cannot fit in 1024, so the
        // page grows to 2048 before the next try.
        while (!page->packer.place(w, h, slot)) {
            if (page->height >= pageHeight_) return false;
            growPage(*page);
        }
    }
    int id;
    // Textures keep the id as an index into slots_, so records are never moved or erased; freed
    // ids are used again.
    if (!freeSlotIds_.empty()) {
        id = freeSlotIds_.back();
        freeSlotIds_.pop_back();
    } else {
        id = static_cast<int>(slots_.size());
        slots_.emplace_back();
    }
    slots_[size_t(id)] = {page, slot, texture};
    uploadToSlot(*page, slot, texture->getPixels().data(), w, h);
    mapOntoPage(*texture, *page, slot, id);
    // The page was chosen for having the same filters and it clamps, so there are no parameters
    // left to set.
    texture->clearParamsDirty();
    return true;
}

// Turns a slot in pixels into page fractions. In a page of 4096 by 1024, a 256 by 128 slot at
// (1024, 512) gives offset 0.25, 0.5 and scale 0.0625, 0.125. At 2048 rows the vertical values
// halve to 0.25 and 0.0625. A texture already in this slot only has its mapping renewed.
void GLRenderer::mapOntoPage(Texture2D& texture, const Page& page, const AtlasPacker::Slot& slot, int id) {
    float ku = 1.f / float(pageWidth_), kv = 1.f / float(page.height);
    float u = float(slot.x) * ku, v = float(slot.y) * kv, su = float(slot.width) * ku, sv = float(slot.height) * kv;
    if (texture.getBackendSlot() == id && texture.getBackendHandle(context_))
        texture.setBackendPageMapping(page.name, u, v, su, sv);
    else
        texture.setBackendSlot(page.name, context_, id, u, v, su, sv, !keepPixels_);
}

// GL cannot enlarge a texture and keep its contents, so this makes a taller one, copies the old
// rows over, and points every picture on the page at the new name and fractions.
void GLRenderer::growPage(Page& page) {
    // What is gathered so far maps onto the page as it is: it goes out first.
    if (effectDepth_ > 0) sendHeldDraws();
    flushFor(DrawCallCause::Full);
    int oldHeight = page.height, height = std::min(pageHeight_, oldHeight + kPageStep);
    GLuint taller = 0;
    glGenTextures(1, &taller);
    glBindTexture(GL_TEXTURE_2D, taller);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, pageWidth_, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, glFilter(page.minFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, glFilter(page.magFilter));
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // The window or off-screen surface drawn to may not be framebuffer 0, so the binding is
    // remembered and put back.
    GLint previous = 0;
    glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
    GLuint fbo = 0;
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, page.name, 0);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
        // Reads from the framebuffer, which is the old page, into the bound texture, which is the
        // taller one.
        glCopyTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, 0, 0, pageWidth_, oldHeight);
        // Pictures on the old bottom edge relied on the page's clamping
        // below them; now there are rows there, which get their border.
        for (const SlotRecord& r : slots_) {
            if (r.page != &page || r.slot.y + r.slot.height != oldHeight) continue;
            int x0 = std::max(0, r.slot.x - kPagePadding);
            int x1 = std::min(pageWidth_, r.slot.x + r.slot.width + kPagePadding);
            // When a page of 1024 rows grows, a picture that ended there has its row 1023 copied
            // to rows 1024 and 1025. The span from x0 to x1 takes in the side borders, so the
            // corners are filled too.
            for (int k = 0; k < kPagePadding && oldHeight + k < height; ++k)
                glCopyTexSubImage2D(GL_TEXTURE_2D, 0, x0, oldHeight + k, x0, oldHeight - 1, x1 - x0, 1);
        }
    } else {
        logWarning("GLRenderer: cannot read a shared page back to make it taller");
    }
    glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &page.name);
    page.name = taller;
    page.height = height;
    page.packer.grow(height);
    // The offsets and scales were fractions of the old height, so every picture needs new ones.
    // Slots given back but not yet freed still name the page and have no texture, and are skipped.
    for (size_t id = 0; id < slots_.size(); ++id) {
        const SlotRecord& r = slots_[id];
        if (r.page == &page && r.texture) mapOntoPage(*r.texture, page, r.slot, static_cast<int>(id));
    }
}

// Writes a picture and its border. The pixels must be width times height RGBA with no gaps between
// rows.
void GLRenderer::uploadToSlot(const Page& page, const AtlasPacker::Slot& slot, const uint8_t* pixels, int width,
                              int height) {
    // flush binds what it draws with, so this binding disturbs nothing.
    glBindTexture(GL_TEXTURE_2D, page.name);
    glTexSubImage2D(GL_TEXTURE_2D, 0, slot.x, slot.y, width, height, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    // The border repeats the edge pixels, cut at the page's edge (the
    // page's own clamping stands in for what lies beyond).
    std::vector<uint8_t> strip;
    auto border = [&](int x0, int y0, int x1, int y1) {
        x0 = std::max(x0, 0);
        y0 = std::max(y0, 0);
        x1 = std::min(x1, pageWidth_);
        y1 = std::min(y1, page.height);
        // A strip that lies wholly outside the page has nothing to write, such as the left border
        // of a picture at x 0.
        if (x0 >= x1 || y0 >= y1) return;
        strip.resize(size_t(x1 - x0) * size_t(y1 - y0) * 4);
        uint8_t* out = strip.data();
        for (int y = y0; y < y1; ++y) {
            // Clamping picks the nearest pixel of the picture: with a slot at row 10 and a height
            // of 5, row 8 gives -2 and takes row 0, and row 16 gives 6 and takes row 4.
            int sy = std::clamp(y - slot.y, 0, height - 1);
            for (int x = x0; x < x1; ++x, out += 4) {
                int sx = std::clamp(x - slot.x, 0, width - 1);
                std::memcpy(out, pixels + (size_t(sy) * size_t(width) + size_t(sx)) * 4, 4);
            }
        }
        glTexSubImage2D(GL_TEXTURE_2D, 0, x0, y0, x1 - x0, y1 - y0, GL_RGBA, GL_UNSIGNED_BYTE, strip.data());
    };
    const int pad = kPagePadding;
    border(slot.x - pad, slot.y - pad, slot.x + width + pad, slot.y);                    // above, with corners
    border(slot.x - pad, slot.y + height, slot.x + width + pad, slot.y + height + pad);  // below, with corners
    border(slot.x - pad, slot.y, slot.x, slot.y + height);                               // left
    border(slot.x + width, slot.y, slot.x + width + pad, slot.y + height);               // right
}

// Moves a picture out of its page into a GL texture of its own, for programs and parameters that
// cannot work with a page. A texture that has no slot is simply passed on to textureName.
unsigned GLRenderer::ownTexture(Texture2D* texture) {
    int slot = texture->getBackendSlot();
    if (slot < 0 || !texture->getBackendHandle(context_)) return textureName(texture);
    // A copy, not a reference, so the place in the page stays known whatever happens to the
    // record.
    const SlotRecord r = slots_[size_t(slot)];
    GLuint name = 0;
    glGenTextures(1, &name);
    glBindTexture(GL_TEXTURE_2D, name);
    // New pixels replace what the page holds and may have another size than the slot, so they are
    // uploaded directly.
    if (texture->pixelsDirty() && !texture->getPixels().empty()) {
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, texture->getPixelsWide(), texture->getPixelsHigh(), 0, GL_RGBA,
                     GL_UNSIGNED_BYTE, texture->getPixels().data());
    } else {
        // The pixels may be gone from memory: copy them from the page.
        GLint previous = 0;
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        GLuint fbo = 0;
        glGenFramebuffers(1, &fbo);
        glBindFramebuffer(GL_FRAMEBUFFER, fbo);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, r.page->name, 0);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE) {
            glCopyTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, r.slot.x, r.slot.y, r.slot.width, r.slot.height, 0);
        } else {
            logWarning("GLRenderer: cannot read a shared page back; \"%s\" draws blank", texture->getPath().c_str());
            std::vector<uint8_t> blank(size_t(r.slot.width) * size_t(r.slot.height) * 4, 0);
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, r.slot.width, r.slot.height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
                         blank.data());
        }
        glBindFramebuffer(GL_FRAMEBUFFER, GLuint(previous));
        glDeleteFramebuffers(1, &fbo);
    }
    releaseSlot(slot);
    texture->setBackendHandle(name, context_, !keepPixels_);
    return textureName(texture);
}

// Only marks the slot as given back. Its rectangle stays reserved until freeReleasedSlots, since
// gathered draws may still read it.
void GLRenderer::releaseSlot(int slot) {
    if (slot < 0 || size_t(slot) >= slots_.size() || !slots_[size_t(slot)].page) return;
    if (!slots_[size_t(slot)].texture) return;  // given back already
    slots_[size_t(slot)].texture = nullptr;
    releasedSlots_.push_back(slot);
}

// Must run with nothing gathered or held, because it hands rectangles to later pictures and can
// delete whole pages.
void GLRenderer::freeReleasedSlots() {
    for (int id : releasedSlots_) {
        SlotRecord& r = slots_[size_t(id)];
        if (!r.page) continue;
        r.page->packer.release(r.slot);
        r.page = nullptr;
        freeSlotIds_.push_back(id);
    }
    // A page can only become empty through a release, so without one there is no need to look at
    // the pages.
    if (releasedSlots_.empty()) return;
    releasedSlots_.clear();
    // A page that holds nothing but its white patch goes.
    for (size_t i = pages_.size(); i-- > 0;)
        if (pages_[i]->packer.getUsedCount() <= 1) {
            glDeleteTextures(1, &pages_[i]->name);
            pages_.erase(pages_.begin() + static_cast<std::ptrdiff_t>(i));
        }
}

// Returns a GL texture that belongs to this picture alone, creating it or bringing pixels and
// parameters up to date. It does not handle slots; callers with a page picture go through
// ownTexture.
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
        // Works on a copy: clamping below changes only what GL is told, and the texture keeps the
        // parameters it was given.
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

// Builds a custom program the first time it is used for drawing. A failed build is remembered on
// the ShaderProgram, so it is logged once and not tried again in each batch.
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

// Remembers -1 for names the program lacks as well, so those are not looked up again; GL ignores
// values set at location -1.
int GLRenderer::uniform(Program& program, const char* name) {
    auto it = program.uniforms.find(name);
    if (it != program.uniforms.end()) return it->second;
    int loc = glGetUniformLocation(program.id, name);
    program.uniforms[name] = loc;
    return loc;
}

void GLRenderer::flush() {
    if (indexCount_ == 0) return;
    Program* program = writingStencil_ && alphaThreshold_ < 1 ? &alphaTest_ : programFor(batchState_.get());
    if (program == &standard_ && batchUntinted_) program = &untinted_;
    glUseProgram(program->id);
    Mat4 clip = viewProjection_;
    for (int column = 0; column < 4; ++column) {
        if (wideX_) clip.m[column * 4] *= 0.5f;
        if (wideY_) clip.m[column * 4 + 1] *= 0.5f;
    }
    glUniformMatrix4fv(uniform(*program, "u_viewProjection"), 1, GL_FALSE, clip.m);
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
    bool custom = batchState_ && program != &standard_ && program != &alphaTest_ && program != &untinted_;
    if (custom)
        for (const auto& [name, u] : batchState_->getUniforms())
            if (u.kind == ProgramState::Uniform::Kind::Texture) ownTexture(u.texture);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, batchName_);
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
                    glBindTexture(GL_TEXTURE_2D, ownTexture(u.texture));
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
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_SHORT, indices_.data());
    countDrawCall();
    vertexCount_ = 0;
    indexCount_ = 0;
    batchUntinted_ = true;
}

void GLRenderer::finish() {
    flush();
    glFinish();
}

// Starts a clip: draws up to useStencil form its shape, those up to endStencil are clipped by it.
// Each nesting level has its own stencil bit, so eight levels fit in 8 bits.
void GLRenderer::beginStencil(float alphaThreshold) {
    // What an effect batch holds was drawn before the clip: it goes first.
    if (effectDepth_ > 0 && stencil_.size() == effectStencilDepth_) sendHeldDraws();
    flushFor(DrawCallCause::Stencil);
    if (stencil_.size() >= 8) {
        logWarning("GLRenderer: clipping nested deeper than 8 levels is not clipped");
        // The level is still recorded, so the matching endStencil removes this one and not an
        // outer clip.
        stencil_.push_back({});
        return;
    }
    stencil_.push_back({});
    // The level just pushed decides the bit: the third one gets 1 << 2 = 4.
    GLuint bit = 1u << (stencil_.size() - 1);
    glEnable(GL_STENCIL_TEST);
    // The mask limits the clear as well as the writing, so the bits of the outer clips survive.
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

// Ends the drawing of the shape and begins the clipped content; inverted shows what lies outside
// the shape instead.
void GLRenderer::useStencil(bool inverted) {
    // Must come before writingStencil_ and the masks change, so that the last of the shape is
    // still drawn as stencil.
    flushFor(DrawCallCause::Stencil);
    if (stencil_.empty()) return;
    stencil_.back().inverted = inverted;
    writingStencil_ = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    applyStencilTest();
}

// The clipped content goes out first, while its test still applies; then the test is rebuilt for
// the levels that remain.
void GLRenderer::endStencil() {
    flushFor(DrawCallCause::Stencil);
    if (stencil_.empty()) return;
    stencil_.pop_back();
    writingStencil_ = false;
    glColorMask(GL_TRUE, GL_TRUE, GL_TRUE, GL_TRUE);
    if (stencil_.empty())
        glDisable(GL_STENCIL_TEST);
    else
        applyStencilTest();
}

// Lets a pixel through only if every open level agrees. With a normal outer clip and an inverted
// inner one the mask is 3 and the reference 1: the first bit must be set and the second clear.
// Levels past the eighth have no bit and are left out.
void GLRenderer::applyStencilTest() {
    GLuint mask = 0, ref = 0;
    for (size_t i = 0; i < stencil_.size() && i < 8; ++i) {
        GLuint bit = 1u << i;
        mask |= bit;
        if (!stencil_[i].inverted) ref |= bit;
    }
    glEnable(GL_STENCIL_TEST);
    // Clipped content must not alter the stencil, which the levels still open depend on.
    glStencilMask(0);
    glStencilFunc(GL_EQUAL, static_cast<GLint>(ref), mask);
    glStencilOp(GL_KEEP, GL_KEEP, GL_KEEP);
}

// Reads the framebuffer bound now, four bytes a pixel with the bottom row first, as GL orders
// them. It does not send the gathered batch, so endFrame or finish has to come before it.
std::vector<uint8_t> GLRenderer::readPixels() const {
    std::vector<uint8_t> pixels(size_t(width_) * size_t(height_) * 4);
    glReadPixels(0, 0, width_, height_, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

}  // namespace engine

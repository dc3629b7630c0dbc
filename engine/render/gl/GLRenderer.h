#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/render/AtlasPacker.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShaderProgram.h"
#include "engine/render/Texture2D.h"

namespace engine {

class ShaderProgram;

/// The OpenGL ES 2.0 backend, drawing on whatever context is current. One
/// GL renderer lives at a time (the handle deleters of textures and
/// programs point at it).
///
/// Batching: triangles are collected while texture, program state and blend
/// mode stay the same and go out in one glDrawElements.
/// Shared pages: a picture small enough, clamped at its edges and drawn with
/// the standard program is uploaded into a region of a large shared texture
/// (a page) instead of a texture of its own, so pictures of different files
/// still go out in one draw call. Its texture coordinates are mapped onto
/// the page as its draws are queued; its region has a border that repeats
/// its edge pixels, so filtering samples exactly what its own clamped
/// texture would. Colour-only draws use a white patch of the page at hand.
/// A picture that later needs a texture of its own (a custom program, a
/// repeating wrap, another filter) is copied out of its page. Regions of
/// pictures that die come free once the frame that may still draw them is
/// out; a page with nothing left in it is deleted.
/// Stencil: level n of nested clipping owns bit n-1 of the stencil buffer;
/// a fragment passes when it is inside (or, inverted, outside) every level.
class GLRenderer : public Renderer {
public:
    /// keepPixels: keep textures' pixels in memory after upload, so they can
    /// be uploaded again into a later context (tests make several).
    GLRenderer(int width, int height, bool keepPixels);
    ~GLRenderer() override;
    /// Compiles the standard programs; false with a reason when GL fails.
    bool init(std::string& error);

    bool isNull() const override { return false; }
    void beginFrame(const Color4F& clear) override;
    void endFrame() override;
    void drawTriangles(Texture2D* texture, ProgramState* state, BlendMode blend, const Vertex* vertices,
                       size_t vertexCount, const uint16_t* indices, size_t indexCount) override;
    void drawQuad(Texture2D* texture, ProgramState* state, BlendMode blend, const Vertex quad[4]) override;
    void flush() override;
    void finish() override;
    void beginStencil(float alphaThreshold) override;
    void useStencil(bool inverted) override;
    void endStencil() override;
    void beginEffectBatch() override;
    void endEffectBatch() override;
    int getPixelWidth() const override { return width_; }
    int getPixelHeight() const override { return height_; }
    void setPixelSize(int width, int height) { width_ = width; height_ = height; }

    /// The frame as drawn so far, RGBA rows bottom row first.
    std::vector<uint8_t> readPixels() const;

    /// Largest size in pixels of the shared pages (0 before init).
    int getPageWidth() const { return pageWidth_; }
    int getPageHeight() const { return pageHeight_; }
    /// The GL texture a texture draws from here (its own or its page's);
    /// 0 until it is first drawn.
    unsigned getTextureName(const Texture2D& texture) const { return texture.getBackendHandle(context_); }
    /// Shared pages alive now.
    size_t getPageCount() const { return pages_.size(); }
    /// Gives a texture's region back (the texture died); it comes free at
    /// the end of the frame.
    void releaseSlot(int slot);

protected:
    /// Deletes the GL objects this renderer made; the context must be current.
    void releaseGLObjects();

private:
    struct Program {
        unsigned id = 0;
        std::map<std::string, int, std::less<>> uniforms;  // looked up by const char*, no string made
        unsigned timeType = 0;  // GL type of u_time, 0 when absent
    };
    int width_, height_;
    // The viewport is twice the frame along a side (see beginFrame).
    bool wideX_ = false, wideY_ = false;
    int maxViewportWidth_ = 0, maxViewportHeight_ = 0;
    bool keepPixels_;
    unsigned context_;
    Program standard_, alphaTest_, untinted_;
    std::map<unsigned, Program> custom_;  // by GL program name
    unsigned white_ = 0;                  // 1x1 white texture for colour-only draws

    struct Page {
        unsigned name = 0;
        int height = 0;  // grows as pictures come, up to the largest page
        TextureFilter minFilter = TextureFilter::Linear, magFilter = TextureFilter::Linear;
        AtlasPacker packer;
        AtlasPacker::Slot white;
        Page(int width, int height, int padding) : packer(width, height, padding) {}
    };
    struct SlotRecord {
        Page* page = nullptr;
        AtlasPacker::Slot slot;
        Texture2D* texture = nullptr;  // until released (a texture gives its slot back as it dies)
    };
    int pageWidth_ = 0, pageHeight_ = 0;
    std::vector<std::unique_ptr<Page>> pages_;
    std::vector<SlotRecord> slots_;
    std::vector<int> freeSlotIds_;
    std::vector<int> releasedSlots_;  // free once the frame is out

    // What a draw samples: a GL texture and how its texture coordinates map
    // onto it. own is the texture when it has a GL texture of its own.
    struct Target {
        unsigned name = 0;
        Texture2D* own = nullptr;
        Page* page = nullptr;
        float offsetU = 0, offsetV = 0, scaleU = 1, scaleV = 1;
    };
    Target resolve(Texture2D* texture, ProgramState* state);
    bool fitsPage(const Texture2D& texture) const;
    bool placeInPage(Texture2D* texture);
    Page* newPage(TextureFilter minFilter, TextureFilter magFilter);
    void growPage(Page& page);
    void mapOntoPage(Texture2D& texture, const Page& page, const AtlasPacker::Slot& slot, int id);
    void uploadToSlot(const Page& page, const AtlasPacker::Slot& slot, const uint8_t* pixels, int width, int height);
    /// The texture's own GL texture, copying it out of its page first.
    unsigned ownTexture(Texture2D* texture);
    void freeReleasedSlots();
    void queue(const Target& target, ProgramState* state, BlendMode blend, const Vertex* vertices, size_t vertexCount,
               const uint16_t* indices, size_t indexCount, bool mapped);
    /// Sends the batch first when a draw of this texture, state and blend
    /// cannot join it; makes room for the draw and returns its first vertex.
    size_t joinBatch(const Target& target, ProgramState* state, BlendMode blend, size_t vertexCount,
                     size_t indexCount);
    void copyVertices(const Target& target, const Vertex* vertices, size_t count, bool mapped, Vertex* out);

    // The batch being gathered: the first vertexCount_ and indexCount_
    // entries (the buffers only grow, so nothing is made anew per draw).
    std::vector<Vertex> vertices_;
    std::vector<uint16_t> indices_;
    size_t vertexCount_ = 0, indexCount_ = 0;
    // Every vertex of the batch is opaque white: it draws with the
    // untinted program.
    bool batchUntinted_ = true;
    // Held while queued: a node that goes mid-frame must not free what the
    // pending batch still draws with (regions of pages wait for the frame's
    // end on their own).
    unsigned batchName_ = 0;
    Page* batchPage_ = nullptr;
    RefPtr<Texture2D> batchTexture_;
    RefPtr<ProgramState> batchState_;
    BlendMode batchBlend_ = BlendMode::Alpha;

    // Draws held back by an effect batch, in groups of one texture, program
    // state and blend mode. A draw joins the latest group of its kind when
    // it overlaps no picture queued after that group that is not an effect:
    // effects come to lie over the batch's other pictures, and everything
    // else keeps its order where it overlaps. Groups and buffers are reused.
    struct Box { float x0, y0, x1, y1; bool effect; };
    struct HeldDraws {
        Target target;
        RefPtr<Texture2D> texture;
        RefPtr<ProgramState> state;
        BlendMode blend = BlendMode::Alpha;
        std::vector<Vertex> vertices;
        std::vector<uint16_t> indices;
        std::vector<Box> boxes;
    };
    std::vector<HeldDraws> held_;
    size_t heldUsed_ = 0;
    int effectDepth_ = 0;
    size_t effectStencilDepth_ = 0;
    bool hold(const Target& target, ProgramState* state, BlendMode blend, const Vertex* vertices, size_t vertexCount,
              const uint16_t* indices, size_t indexCount);
    void sendHeldDraws();

    struct StencilLevel { bool inverted = false; };
    std::vector<StencilLevel> stencil_;
    bool writingStencil_ = false;
    float alphaThreshold_ = 1;

    unsigned textureName(Texture2D* texture);
    Program* programFor(ProgramState* state);
    int uniform(Program& program, const char* name);
    bool build(Program& program, const std::string& vs, const std::string& fs, std::string& error);
    void applyStencilTest();
};

}  // namespace engine

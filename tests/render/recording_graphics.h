/*
 * Implements platform::Graphics for tests by recording instead of drawing. Texture uploads are
 * kept as byte copies, partial uploads are logged, and each draw call becomes RecordedQuad
 * entries. The state calls (enable, disable, set_colour, bind_texture) only change private fields.
 * draw_quad and draw_quads copy that state through current() at the moment of drawing, so a test
 * must set state before a draw for it to appear in the quads. Updates to an unknown id throw from
 * map::at, and updates that do not match the stored size or layout throw std::logic_error.
 */
#pragma once
// A graphics device that draws nothing and remembers everything: the
// textures it was given and every quad with the state it was drawn in.

#include <algorithm>
#include <map>
#include <set>
#include <stdexcept>
#include <vector>

#include "platform/graphics.h"

namespace test_support {

// pixels holds width * height * 4 bytes for Rgba and 3 per pixel for any other layout, as
// create_texture computes.
struct RecordedTexture {
    int width = 0, height = 0;
    platform::PixelLayout layout = platform::PixelLayout::Rgba;
    std::vector<uint8_t> pixels;
};

// One entry per quad drawn; batched decides whether colour or vertex_colour was filled, and the
// other stays zero.
struct RecordedQuad {
    // For batched quads these are built from each vertex's x, y, s and t.
    platform::QuadCorner corners[4];
    float colour[4] = {};  // immediate quads: the current colour
    platform::TextureId texture = 0;
    bool textured = false, alpha_test = false, blend = false;
    bool batched = false;
    float vertex_colour[3] = {};  // batched quads: the first vertex's colour
};

// Appended only after a region upload has passed its bounds check and been copied.
struct RecordedRegion {
    platform::TextureId texture = 0;
    int x = 0, y = 0, width = 0, height = 0;
};

class RecordingGraphics final : public platform::Graphics {
public:
    std::map<platform::TextureId, RecordedTexture> textures;  // live ones
    std::vector<RecordedRegion> regions;                      // partial uploads
    // delete_texture does not erase entries here, so a deleted id keeps its last setting.
    std::map<platform::TextureId, bool> smooth;               // sampling last set
    std::vector<RecordedQuad> quads;
    int clears = 0;
    // One per draw_quad or draw_quads call, however many quads a batch held, so comparing it with
    // quads.size() shows whether drawing was batched.
    int draw_calls = 0;
    // Starts at 1 so that created ids differ from the 0 that bound_ and RecordedQuad::texture
    // start at; it only counts up.
    platform::TextureId next_id = 1;

    void configure_surface(int, int) override {}
    platform::TextureId create_texture(const uint8_t* pixels, int width, int height,
                                       platform::PixelLayout layout) override {
        // Example: a 2 x 3 Rgba texture takes 24 bytes and the same size in another layout 18; the
        // caller must supply at least that many.
        const size_t size = size_t(width) * height * (layout == platform::PixelLayout::Rgba ? 4 : 3);
        textures[next_id] = {width, height, layout, std::vector<uint8_t>(pixels, pixels + size)};
        return next_id++;
    }
    void update_texture(platform::TextureId texture, const uint8_t* pixels, int width, int height,
                        platform::PixelLayout layout) override {
        // at() throws std::out_of_range for an id never created or already deleted.
        RecordedTexture& t = textures.at(texture);
        if (t.width != width || t.height != height || t.layout != layout) throw std::logic_error("resized");
        // Copies exactly the stored size, which the check above makes equal to the new width,
        // height and layout.
        t.pixels.assign(pixels, pixels + t.pixels.size());
    }
    bool update_texture_region(platform::TextureId texture, int x, int y, int width, int height, const uint8_t* pixels,
                               int row_length, platform::PixelLayout layout) override {
        RecordedTexture& t = textures.at(texture);
        const int bytes = layout == platform::PixelLayout::Rgba ? 4 : 3;
        // Example: x 6 and width 5 on a 10-wide texture gives 11 > 10 and throws, so no bytes are
        // written and no region is logged.
        if (t.layout != layout || x < 0 || y < 0 || x + width > t.width || y + height > t.height)
            throw std::logic_error("region outside the texture");
        // row_length is the source stride in pixels and t.width the destination stride; with
        // row_length 16, width 4 and Rgba, source row 1 is bytes 64 to 79.
        for (int row = 0; row < height; ++row)
            std::copy(pixels + size_t(row) * row_length * bytes, pixels + (size_t(row) * row_length + width) * bytes,
                      &t.pixels[(size_t(y + row) * t.width + x) * bytes]);
        regions.push_back({texture, x, y, width, height});
        return true;
    }
    void set_texture_smoothing(platform::TextureId texture, bool on) override { smooth[texture] = on; }
    void delete_texture(platform::TextureId texture) override { textures.erase(texture); }
    void clear() override { ++clears; }
    void reset_model_view() override {}
    // Only Texture2D, AlphaTest and Blend are tracked; set ignores any other capability.
    void enable(platform::Capability c) override { set(c, true); }
    void disable(platform::Capability c) override { set(c, false); }
    void set_colour(float r, float g, float b, float a) override {
        colour_[0] = r, colour_[1] = g, colour_[2] = b, colour_[3] = a;
    }
    void bind_texture(platform::TextureId texture) override { bound_ = texture; }
    // Takes the colour from the last set_colour call; batched stays false and vertex_colour stays
    // zero.
    void draw_quad(const platform::QuadCorner (&corners)[4]) override {
        ++draw_calls;
        RecordedQuad quad = current();
        for (int i = 0; i < 4; ++i) quad.corners[i] = corners[i];
        for (int i = 0; i < 4; ++i) quad.colour[i] = colour_[i];
        quads.push_back(quad);
    }
    // count is in vertices, taken four at a time; a remainder under four is dropped, so count 10
    // records quads from vertices 0 and 4 and ignores 8 and 9.
    void draw_quads(const platform::ArrayVertex* v, int count, bool textured) override {
        ++draw_calls;
        for (int q = 0; q + 3 < count; q += 4) {
            RecordedQuad quad = current();
            quad.batched = true;
            // The flag can only turn texturing off: passing true while Texture2D is disabled still
            // records false.
            if (!textured) quad.textured = false;
            for (int i = 0; i < 4; ++i) quad.corners[i] = {v[q + i].x, v[q + i].y, v[q + i].s, v[q + i].t};
            // Only the first vertex's red, green and blue are kept; colour stays zero for batched
            // quads.
            quad.vertex_colour[0] = v[q].red, quad.vertex_colour[1] = v[q].green, quad.vertex_colour[2] = v[q].blue;
            quads.push_back(quad);
        }
    }
    void finish() override {}
    // Never supplies pixels; the vector is left untouched.
    bool read_pixels(int, int, int, int, std::vector<uint8_t>&) override { return false; }

private:
    void set(platform::Capability c, bool on) {
        if (c == platform::Capability::Texture2D) texturing_ = on;
        if (c == platform::Capability::AlphaTest) alpha_test_ = on;
        if (c == platform::Capability::Blend) blend_ = on;
    }
    // Fills only texture and the three capability flags; corners and colours are the caller's to
    // set.
    RecordedQuad current() const {
        RecordedQuad quad;
        quad.texture = bound_;
        quad.textured = texturing_;
        quad.alpha_test = alpha_test_;
        quad.blend = blend_;
        return quad;
    }
    // Opaque white until set_colour is called.
    float colour_[4] = {1, 1, 1, 1};
    platform::TextureId bound_ = 0;
    bool texturing_ = false, alpha_test_ = false, blend_ = false;
};

}  // namespace test_support

#include "CellShader.h"

#include "Tileset.h"

#include <SFML/OpenGL.hpp>

#include <algorithm>  // std::min, std::max, std::fill, std::fill_n
#include <cmath>      // std::floor, std::fma
#include <limits>
#include <string>

namespace zk {

namespace {

// Each pixel finds its cell and its offset in the cell box, so that it falls in exactly the cell
// whose rounded box a rectangle would fill, then blends the glyph's coverage from the atlas over the
// cell's background, as blending a text over a rectangle does. Texture lookups and every operation
// cost the software renderer dearly, so the pixel's cell comes from the cheapest arithmetic that
// gives every pixel the cell the two maps hold (checked when the shader is prepared): the quad's
// coordinates in cells, rounded down, when no pixel centre comes near a cell edge; the rounded edges
// worked out from pixel coordinates otherwise; the maps when neither holds. One program for each way
// rather than one with a switch: the software renderer runs both sides of a branch.
// The uniforms of every program, then one of the ways to find a pixel's cell, then the drawing.
const char *const FRAGMENT_HEAD = R"(
#version 120
uniform sampler2D cells;
uniform vec2 cells_step;
uniform sampler2D atlas;
uniform vec2 atlas_step;
uniform vec2 pitch;
uniform vec2 room;
)";

// The quad's coordinates are in cells here: a pixel centre's cell is its whole part, and the pixel's
// offset from the cell's rounded edge follows from the fraction.
const char *const CELL_BY_DIVISION = R"(
uniform vec2 cell_size;

void findCell(out vec2 cell, out vec2 inside) {
    vec2 at = gl_TexCoord[0].xy;
    cell = floor(at);
    inside = ceil((at - cell) * cell_size - 1.0);
}
)";

const char *const CELL_BY_EDGES = R"(
uniform vec2 cell_size;

void findCell(out vec2 cell, out vec2 inside) {
    vec2 pixel = floor(gl_TexCoord[0].xy);
    // A first guess is at most one cell off either way; the rounded edges settle it.
    cell = floor((pixel + 0.5) / cell_size);
    cell -= vec2(lessThan(pixel, floor(cell * cell_size + 0.5)));
    cell += vec2(greaterThanEqual(pixel, floor((cell + 1.0) * cell_size + 0.5)));
    inside = pixel - floor(cell * cell_size + 0.5);
}
)";

const char *const CELL_BY_MAPS = R"(
uniform sampler2D x_map;
uniform float x_map_size;
uniform sampler2D y_map;
uniform float y_map_size;

float wide(vec2 bytes) {
    return floor(bytes.x * 255.0 + 0.5) + 256.0 * floor(bytes.y * 255.0 + 0.5);
}

void findCell(out vec2 cell, out vec2 inside) {
    vec2 pixel = floor(gl_TexCoord[0].xy);
    vec4 xm = texture2D(x_map, vec2((pixel.x + 0.5) / x_map_size, 0.5));
    vec4 ym = texture2D(y_map, vec2((pixel.y + 0.5) / y_map_size, 0.5));
    cell = vec2(wide(xm.rg), wide(ym.rg));
    inside = vec2(wide(xm.ba), wide(ym.ba));
}
)";

// The quad covers set cells only, so every pixel has a cell of the grid. A cell is one texel of four
// 16-bit channels, each a pair of bytes: foreground red, green and blue high with the background's
// low; then 1 + the slot's atlas row high (0 for a cell that is not set) with the slot's atlas
// column low, plus 16 for a glyph that fills its cell (whose last column and row then cover a wider
// cell's rest). One lookup rather than two: lookups are what the software renderer spends most on.
// Each atlas slot is a pixel wider and taller than the room, transparent there, so that the pixels
// of a cell wider than the room show its background with no test; slot 0 is empty, so a blank needs
// none either. Writing the colour rounds the blend to whole levels, as blending does.
const char *const FRAGMENT_MAIN = R"(
void main() {
    vec2 cell;
    vec2 inside;
    findCell(cell, inside);
    vec4 pairs = floor(texture2D(cells, (cell + 0.5) * cells_step) * 65535.0 + 0.5);
    vec4 high = floor(pairs * (1.0 / 256.0));
    vec4 low = pairs - 256.0 * high;
    if (high.a < 0.5) discard;
    float fills = step(15.5, low.a);
    inside = min(inside, room - fills);
    vec2 slot = vec2(low.a - 16.0 * fills, high.a - 1.0);
    float a = texture2D(atlas, (slot * pitch + inside + 0.5) * atlas_step).a;
    gl_FragColor = vec4(mix(low.rgb, high.rgb, a) * (1.0 / 255.0), 1.0);
}
)";

// Binds a texture (made by SFML, so that SFML binds it to the shader) for handing it texels SFML
// cannot, tightly packed, and puts back the bound texture and the unpacking alignment when done, for
// SFML's own bookkeeping. format is GL_RGBA16 (four 16-bit channels a texel) or GL_ALPHA8 (one byte).
class TexelUpload {
  public:
    TexelUpload(const sf::Texture &texture, GLint init_format) : format(init_format) {
        glGetIntegerv(GL_TEXTURE_BINDING_2D, &bound);
        glGetIntegerv(GL_UNPACK_ALIGNMENT, &alignment);
        glBindTexture(GL_TEXTURE_2D, texture.getNativeHandle());
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    }
    ~TexelUpload() {
        glPixelStorei(GL_UNPACK_ALIGNMENT, alignment);
        glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(bound));
    }
    TexelUpload(const TexelUpload &) = delete;
    TexelUpload &operator=(const TexelUpload &) = delete;

    bool wide() const { return format == GL_RGBA16; }
    GLenum layout() const { return wide() ? GL_RGBA : GL_ALPHA; }
    GLenum type() const { return wide() ? GL_UNSIGNED_SHORT : GL_UNSIGNED_BYTE; }

  private:
    GLint format;
    GLint bound = 0;
    GLint alignment = 4;
};

// Gives texture the storage of format, filled from texels. False when the system keeps fewer bits
// than asked for.
bool specify(sf::Texture &texture, GLint format, unsigned width, unsigned height, const void *texels) {
    // Errors left by earlier calls, so that only this one's count; bounded, as a lost context may
    // report one for ever.
    for (int i = 0; i < 32 && glGetError() != GL_NO_ERROR; i++) {
    }
    GLint bits = 0;
    {
        TexelUpload upload(texture, format);
        glTexImage2D(GL_TEXTURE_2D, 0, format, static_cast<GLsizei>(width), static_cast<GLsizei>(height), 0,
                     upload.layout(), upload.type(), texels);
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0,
                                 upload.wide() ? GL_TEXTURE_RED_SIZE : GL_TEXTURE_ALPHA_SIZE, &bits);
    }
    return glGetError() == GL_NO_ERROR && bits >= (format == GL_RGBA16 ? 16 : 8);
}

// Replaces rows first_row.. of a texture specify made.
void updateRows(const sf::Texture &texture, GLint format, unsigned width, unsigned first_row, unsigned rows,
                const void *texels) {
    TexelUpload upload(texture, format);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, static_cast<GLint>(first_row), static_cast<GLsizei>(width),
                    static_cast<GLsizei>(rows), upload.layout(), upload.type(), texels);
}

const int ATLAS_COLUMNS = 16;
const size_t CELL_CHANNELS = 4;
// Slots for every char the display can be handed, plus the empty slot 0, at the least; as many
// more code points as fit, up to this many rows.
const int FEWEST_SLOTS = 257;
const int MOST_ATLAS_ROWS = 64;
// Added to the atlas column of a glyph that fills its cell. The shader takes the mark off as 16, and
// knows a column from it because columns stay below it.
const sf::Uint8 FILLS_CELL = 16;
static_assert(FILLS_CELL == 16 && ATLAS_COLUMNS <= FILLS_CELL, "the cell shader reads the fill mark as 16");
const unsigned LARGEST_TEXTURE = 4096;
const sf::Uint32 NO_CODE = 0xFFFFFFFF;

void putWide(sf::Uint8 *texel, int value) {
    texel[0] = static_cast<sf::Uint8>(value & 0xFF);
    texel[1] = static_cast<sf::Uint8>((value >> 8) & 0xFF);
}

// Pixel to (cell, offset in cell) for one axis; pixels past the last cell get no cell.
bool makeMap(sf::Texture &map, std::vector<int> &edges, int pixels, int cells,
             float (*edge)(const GlyphLayout &, int), const GlyphLayout &layout) {
    edges.resize(cells + 1);
    for (int i = 0; i <= cells; i++) edges[i] = static_cast<int>(edge(layout, i));
    std::vector<sf::Uint8> texels(static_cast<size_t>(pixels) * 4, 0);
    int cell = 0;
    for (int p = 0; p < pixels; p++) {
        while (cell < cells && p >= edges[cell + 1]) cell++;
        sf::Uint8 *texel = &texels[static_cast<size_t>(p) * 4];
        bool inside = cell < cells && p >= edges[cell];
        putWide(texel, inside ? cell : 0xFFFF);
        putWide(texel + 2, inside ? p - edges[cell] : 0xFFFF);
    }
    if (!map.create(static_cast<unsigned>(pixels), 1)) return false;
    map.update(texels.data());
    map.setSmooth(false);
    return true;
}

// Whether the shader's arithmetic gives every pixel of an axis the cell its map holds: the edge of
// cell c at floor(c * size + 0.5), worked out in single precision with and without a fused
// multiply-add (a GPU may use either), for every cell edge of the axis.
bool sizeGivesEdges(float size, const std::vector<int> &edges) {
    if (!(size >= 1)) return false;
    for (size_t c = 0; c < edges.size(); c++) {
        volatile float product = static_cast<float>(c) * size;
        float apart = std::floor(product + 0.5f);
        float fused = std::floor(std::fma(static_cast<float>(c), size, 0.5f));
        if (apart != static_cast<float>(edges[c]) || fused != static_cast<float>(edges[c])) return false;
    }
    return true;
}

// Whether a pixel's cell and its offset in the cell box along an axis come out right from the
// quad's coordinates in cells, as the GPU interpolates them in single precision, for every pixel of
// the grid: no pixel centre may fall on or near a cell edge, nor a cell's edge near a half pixel
// (the offset is rounded up from the fraction), with room to spare for the rounding.
bool divisionGivesCells(float size, const std::vector<int> &edges) {
    if (!(size >= 1)) return false;
    auto apart = [](double value) { return std::fabs(value - std::floor(value + 0.5)); };
    double slack = 1e-3 + 64 * static_cast<double>(edges.size()) * std::numeric_limits<float>::epsilon();
    for (size_t c = 0; c + 1 < edges.size(); c++) {
        if (apart(c * static_cast<double>(size) + 0.5) < slack * size) return false;
        for (int p = edges[c]; p < edges[c + 1]; p++) {
            double at = (p + 0.5) / size;
            if (std::floor(at) != static_cast<double>(c) || apart(at) < slack) return false;
        }
    }
    return true;
}

float columnEdge(const GlyphLayout &layout, int column) {
    return layout.cellBox(static_cast<float>(column), 0).left;
}

float rowEdge(const GlyphLayout &layout, int row) { return layout.cellBox(0, static_cast<float>(row)).top; }

}  // namespace

CellShader::CellShader()
    : ready(false),
      p_font(nullptr),
      p_tileset(nullptr),
      columns(0),
      rows(0),
      pitch(1, 1),
      coordinate_unit(1, 1),
      slot_count(1),
      slot_limit(FEWEST_SLOTS),
      low_slots(),
      first_column(0),
      last_column(-1),
      first_row(0),
      last_row(-1) {}

bool CellShader::prepare(sf::RenderTarget &target, const sf::Font &font, const GlyphLayout &new_layout,
                         int new_columns, int new_rows, int width, int height, const Tileset *new_p_tileset) {
    release();
    if (!sf::Shader::isAvailable()) return false;
    unsigned largest = std::min(LARGEST_TEXTURE, sf::Texture::getMaximumSize());
    int fewest_rows = (FEWEST_SLOTS + ATLAS_COLUMNS - 1) / ATLAS_COLUMNS;
    // A slot is the room and a transparent pixel more each way.
    int pitch_x = std::max(1, new_layout.getRoomWidth()) + 1;
    int pitch_y = std::max(1, new_layout.getRoomHeight()) + 1;
    int fitting_rows = static_cast<int>(largest / static_cast<unsigned>(pitch_y));
    int atlas_rows = std::max(fewest_rows, std::min(MOST_ATLAS_ROWS, fitting_rows));
    long long atlas_width = static_cast<long long>(pitch_x) * ATLAS_COLUMNS;
    long long atlas_height = static_cast<long long>(pitch_y) * atlas_rows;
    if (new_columns <= 0 || new_rows <= 0 || width <= 0 || height <= 0 ||
        new_columns > static_cast<long long>(largest) || new_rows > static_cast<long long>(largest) ||
        width > static_cast<long long>(largest) || height > static_cast<long long>(largest) ||
        atlas_width > largest || atlas_height > largest) {
        return false;
    }

    p_font = &font;
    p_tileset = new_p_tileset;
    layout = new_layout;
    columns = new_columns;
    rows = new_rows;
    cells.assign(static_cast<size_t>(columns) * rows * CELL_CHANNELS, 0);
    if (!target.setActive(true) ||
        !cell_texture.create(static_cast<unsigned>(columns), static_cast<unsigned>(rows)) ||
        !specify(cell_texture, GL_RGBA16, static_cast<unsigned>(columns), static_cast<unsigned>(rows),
                 cells.data()) ||
        !makeMap(x_map, column_left, width, columns, columnEdge, layout) ||
        !makeMap(y_map, row_top, height, rows, rowEdge, layout) ||
        !atlas_target.create(static_cast<unsigned>(atlas_width), static_cast<unsigned>(atlas_height)) ||
        !atlas.create(static_cast<unsigned>(atlas_width), static_cast<unsigned>(atlas_height)) ||
        !specify(atlas, GL_ALPHA8, static_cast<unsigned>(atlas_width), static_cast<unsigned>(atlas_height),
                 std::vector<sf::Uint8>(static_cast<size_t>(atlas_width * atlas_height), 0).data())) {
        release();
        return false;
    }
    float cell_width = layout.getCellWidth();
    float cell_height = layout.getCellHeight();
    bool by_size = sizeGivesEdges(cell_width, column_left) && sizeGivesEdges(cell_height, row_top);
    bool by_division =
        by_size && divisionGivesCells(cell_width, column_left) && divisionGivesCells(cell_height, row_top);
    const char *find_cell = by_division ? CELL_BY_DIVISION : by_size ? CELL_BY_EDGES : CELL_BY_MAPS;
    std::string source = std::string(FRAGMENT_HEAD) + find_cell + FRAGMENT_MAIN;
    if (!shader.loadFromMemory(source, sf::Shader::Fragment)) {
        release();
        return false;
    }
    atlas_target.clear(sf::Color::Transparent);
    atlas_target.display();
    atlas.setSmooth(false);
    cell_texture.setSmooth(false);
    pitch = sf::Vector2i(pitch_x, pitch_y);
    coordinate_unit = by_division ? sf::Vector2f(cell_width, cell_height) : sf::Vector2f(1, 1);
    slot_count = 1;
    slot_limit = atlas_rows * ATLAS_COLUMNS;
    std::fill(low_slots, low_slots + 256, -1);
    high_slots.clear();
    pending_slots.clear();

    shader.setUniform("cells", cell_texture);
    shader.setUniform("cells_step",
                      sf::Glsl::Vec2(1.f / static_cast<float>(columns), 1.f / static_cast<float>(rows)));
    // Only the uniforms the shader has: SFML complains of any other.
    if (by_size) {
        shader.setUniform("cell_size", sf::Glsl::Vec2(cell_width, cell_height));
    } else {
        shader.setUniform("x_map", x_map);
        shader.setUniform("x_map_size", static_cast<float>(width));
        shader.setUniform("y_map", y_map);
        shader.setUniform("y_map_size", static_cast<float>(height));
    }
    shader.setUniform("atlas", atlas);
    shader.setUniform("atlas_step", sf::Glsl::Vec2(1.f / static_cast<float>(atlas_width),
                                                   1.f / static_cast<float>(atlas_height)));
    shader.setUniform("pitch", sf::Glsl::Vec2(static_cast<float>(pitch_x), static_cast<float>(pitch_y)));
    shader.setUniform("room", sf::Glsl::Vec2(static_cast<float>(layout.getRoomWidth()),
                                             static_cast<float>(layout.getRoomHeight())));
    first_column = columns;
    last_column = -1;
    first_row = rows;
    last_row = -1;
    ready = true;
    return true;
}

void CellShader::release() {
    ready = false;
    p_font = nullptr;
    p_tileset = nullptr;
    cells.clear();
    std::fill(low_slots, low_slots + 256, -1);
    high_slots.clear();
    pending_slots.clear();
}

bool CellShader::isReady() const { return ready; }

int CellShader::slotOf(sf::Uint32 code) {
    // sf::Text makes no quad for these.
    if (code == ' ' || code == '\n' || code == '\t' || code == '\r') return 0;
    // Code points a tileset lacks share its replacement tile.
    if (p_tileset) code = static_cast<sf::Uint32>(Tileset::tileOf(code));
    if (code < 256 && low_slots[code] >= 0) return low_slots[code];
    if (code >= 256) {
        auto found = high_slots.find(code);
        if (found != high_slots.end()) return found->second;
    }
    // A full atlas draws further codes as blanks rather than over other glyphs.
    if (slot_count >= slot_limit) return 0;
    int slot = slot_count++;
    if (code < 256) {
        low_slots[code] = slot;
    } else {
        high_slots[code] = slot;
    }
    pending_slots.push_back(code);
    return slot;
}

void CellShader::set(int column, int row, sf::Uint32 code, sf::Color fg, sf::Color bg) {
    if (!ready || column < 0 || row < 0 || column >= columns || row >= rows) return;
    sf::Uint16 *texel = &cells[(static_cast<size_t>(row) * columns + column) * CELL_CHANNELS];
    int slot = slotOf(code);
    int fills = layout.fillsCell(code) ? FILLS_CELL : 0;
    texel[0] = static_cast<sf::Uint16>(fg.r << 8 | bg.r);
    texel[1] = static_cast<sf::Uint16>(fg.g << 8 | bg.g);
    texel[2] = static_cast<sf::Uint16>(fg.b << 8 | bg.b);
    texel[3] = static_cast<sf::Uint16>((1 + slot / ATLAS_COLUMNS) << 8 | (slot % ATLAS_COLUMNS + fills));
    first_column = std::min(first_column, column);
    last_column = std::max(last_column, column);
    first_row = std::min(first_row, row);
    last_row = std::max(last_row, row);
}

bool CellShader::isEmpty() const { return last_row < 0; }

void CellShader::fillPendingSlots(sf::RenderTarget &target) {
    if (pending_slots.empty() || !p_font) return;
    unsigned size = layout.getCharacterSize();
    // Every glyph first: fetching one can grow (and so move) the font's page.
    if (!p_tileset) {
        for (sf::Uint32 code : pending_slots) p_font->getGlyph(code, size, true);
    }
    std::vector<sf::Vertex> vertices;
    for (sf::Uint32 code : pending_slots) {
        // With a tileset the pending codes are tiles, which all fill their cell.
        int slot = p_tileset ? (code < 256 ? low_slots[code] : 0) : slotOf(code);
        float corner_x = static_cast<float>((slot % ATLAS_COLUMNS) * pitch.x);
        float corner_y = static_cast<float>((slot / ATLAS_COLUMNS) * pitch.y);
        GlyphLayout::Quad quad = p_tileset ? layout.fillQuad(p_tileset->quadOfTile(static_cast<int>(code)))
                                           : GlyphLayout::quadOf(p_font->getGlyph(code, size, true));
        if (!p_tileset && layout.fillsCell(code)) quad = layout.fillQuad(quad);
        GlyphLayout::Quad placed;
        if (slot <= 0 || !layout.place(quad, corner_x, corner_y, placed)) continue;
        const GlyphLayout::Box &at = placed.position;
        const GlyphLayout::Box &uv = placed.texture;
        const sf::Color white = sf::Color::White;
        vertices.emplace_back(sf::Vector2f(at.left, at.top), white, sf::Vector2f(uv.left, uv.top));
        vertices.emplace_back(sf::Vector2f(at.right, at.top), white, sf::Vector2f(uv.right, uv.top));
        vertices.emplace_back(sf::Vector2f(at.left, at.bottom), white, sf::Vector2f(uv.left, uv.bottom));
        vertices.emplace_back(sf::Vector2f(at.left, at.bottom), white, sf::Vector2f(uv.left, uv.bottom));
        vertices.emplace_back(sf::Vector2f(at.right, at.top), white, sf::Vector2f(uv.right, uv.top));
        vertices.emplace_back(sf::Vector2f(at.right, at.bottom), white, sf::Vector2f(uv.right, uv.bottom));
    }
    pending_slots.clear();
    if (vertices.empty()) return;
    sf::RenderStates states;
    states.texture = p_tileset ? &p_tileset->getTexture() : &p_font->getTexture(size);
    // The slot takes the glyph's coverage as it is, to be blended over a cell's background later.
    states.blendMode = sf::BlendNone;
    atlas_target.draw(vertices.data(), vertices.size(), sf::Triangles, states);
    atlas_target.display();
    // The shader reads coverage only: one byte a pixel.
    sf::Image drawn = atlas_target.getTexture().copyToImage();
    sf::Vector2u extent = drawn.getSize();
    std::vector<sf::Uint8> coverage(static_cast<size_t>(extent.x) * extent.y);
    const sf::Uint8 *pixels = drawn.getPixelsPtr();
    for (size_t i = 0; i < coverage.size(); i++) coverage[i] = pixels[i * 4 + 3];
    target.setActive(true);
    updateRows(atlas, GL_ALPHA8, extent.x, 0, extent.y, coverage.data());
}

void CellShader::draw(sf::RenderTarget &target) {
    if (!ready || isEmpty()) return;
    fillPendingSlots(target);
    size_t row_channels = static_cast<size_t>(columns) * CELL_CHANNELS;
    size_t set_rows = static_cast<size_t>(last_row - first_row + 1);
    target.setActive(true);
    updateRows(cell_texture, GL_RGBA16, static_cast<unsigned>(columns), static_cast<unsigned>(first_row),
               static_cast<unsigned>(set_rows), &cells[first_row * row_channels]);

    // One quad over the set cells; its texture coordinates are its pixels, in coordinate units.
    float left = static_cast<float>(column_left[first_column]);
    float right = static_cast<float>(column_left[last_column + 1]);
    float top = static_cast<float>(row_top[first_row]);
    float bottom = static_cast<float>(row_top[last_row + 1]);
    float u_left = left / coordinate_unit.x;
    float u_right = right / coordinate_unit.x;
    float v_top = top / coordinate_unit.y;
    float v_bottom = bottom / coordinate_unit.y;
    sf::Vertex quad[4] = {
        sf::Vertex(sf::Vector2f(left, top), sf::Vector2f(u_left, v_top)),
        sf::Vertex(sf::Vector2f(right, top), sf::Vector2f(u_right, v_top)),
        sf::Vertex(sf::Vector2f(left, bottom), sf::Vector2f(u_left, v_bottom)),
        sf::Vertex(sf::Vector2f(right, bottom), sf::Vector2f(u_right, v_bottom)),
    };
    sf::RenderStates states;
    states.shader = &shader;
    states.blendMode = sf::BlendNone;
    target.draw(quad, 4, sf::TriangleStrip, states);

    // The next layer starts with no cell set.
    std::fill_n(&cells[first_row * row_channels], set_rows * row_channels, 0);
    first_column = columns;
    last_column = -1;
    first_row = rows;
    last_row = -1;
}

}  // namespace zk

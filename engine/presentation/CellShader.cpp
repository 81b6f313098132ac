#include "CellShader.h"

#include "Tileset.h"

#include <algorithm>  // std::min, std::max, std::fill
#include <cmath>      // std::floor, std::fma
#include <cstring>    // std::memset
#include <string>

namespace zk {

namespace {

// Each pixel finds its cell and its offset in the cell box, so that it falls in exactly the cell
// whose rounded box a rectangle would fill, then blends the glyph's coverage from the atlas over the
// cell's background in whole colour levels, as blending a text over a rectangle does. The cell is
// worked out from the cell size with the same rounding as the boxes when that gives every pixel the
// cell the two maps hold (checked when the shader is prepared): texture lookups cost the software
// renderer far more than arithmetic. The maps serve otherwise. Two programs rather than one with a
// switch: the software renderer runs both sides of a branch.
// The uniforms and helpers of both shaders, then one of the two ways to find a pixel's cell, then
// the drawing itself.
const char *const FRAGMENT_HEAD = R"(
#version 120
uniform sampler2D cells;
uniform vec2 cells_size;
uniform sampler2D atlas;
uniform vec2 atlas_size;
uniform float atlas_columns;
uniform vec2 room;
uniform vec2 grid;

float level(float channel) {
    return floor(channel * 255.0 + 0.5);
}

float wide(vec2 bytes) {
    return level(bytes.x) + 256.0 * level(bytes.y);
}

vec4 texel(sampler2D t, vec2 at, vec2 size) {
    return texture2D(t, (at + 0.5) / size);
}
)";

const char *const CELL_BY_SIZE = R"(
uniform vec2 cell_size;

void findCell(vec2 pixel, out vec2 cell, out vec2 inside) {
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

void findCell(vec2 pixel, out vec2 cell, out vec2 inside) {
    vec4 xm = texture2D(x_map, vec2((pixel.x + 0.5) / x_map_size, 0.5));
    vec4 ym = texture2D(y_map, vec2((pixel.y + 0.5) / y_map_size, 0.5));
    cell = vec2(wide(xm.rg), wide(ym.rg));
    inside = vec2(wide(xm.ba), wide(ym.ba));
}
)";

const char *const FRAGMENT_MAIN = R"(
void main() {
    vec2 pixel = floor(gl_TexCoord[0].xy);
    vec2 cell;
    vec2 inside;
    findCell(pixel, cell, inside);
    if (cell.x >= grid.x || cell.y >= grid.y) discard;
    vec4 back = texel(cells, vec2(2.0 * cell.x + 1.0, cell.y), cells_size);
    float high = level(back.a);
    if (high < 0.5) discard;
    bool fills = high > 127.5;
    if (fills) high -= 128.0;
    vec4 fore = texel(cells, vec2(2.0 * cell.x, cell.y), cells_size);
    float slot = level(fore.a) + 256.0 * (high - 1.0);
    if (fills) inside = min(inside, room - 1.0);
    float a = 0.0;
    if (slot > 0.5 && inside.x < room.x && inside.y < room.y) {
        vec2 corner = vec2(mod(slot, atlas_columns), floor(slot / atlas_columns)) * room;
        a = level(texel(atlas, corner + inside, atlas_size).a);
    }
    vec3 f = floor(fore.rgb * 255.0 + 0.5);
    vec3 b = floor(back.rgb * 255.0 + 0.5);
    gl_FragColor = vec4(floor((f * a + b * (255.0 - a)) / 255.0 + 0.5) / 255.0, 1.0);
}
)";

const int ATLAS_COLUMNS = 16;
const size_t CELL_BYTES = 8;
// Slots for every char the display can be handed, plus the empty slot 0, at the least; as many
// more code points as fit, up to this many rows.
const int FEWEST_SLOTS = 257;
const int MOST_ATLAS_ROWS = 64;
const sf::Uint8 FILLS_CELL = 128;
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
      atlas_columns(ATLAS_COLUMNS),
      slot_count(1),
      slot_limit(FEWEST_SLOTS),
      low_slots(),
      first_column(0),
      last_column(-1),
      first_row(0),
      last_row(-1) {}

bool CellShader::prepare(const sf::Font &font, const GlyphLayout &new_layout, int new_columns, int new_rows,
                         int width, int height, const Tileset *new_p_tileset) {
    release();
    if (!sf::Shader::isAvailable()) return false;
    unsigned largest = std::min(LARGEST_TEXTURE, sf::Texture::getMaximumSize());
    int fewest_rows = (FEWEST_SLOTS + ATLAS_COLUMNS - 1) / ATLAS_COLUMNS;
    int fitting_rows =
        static_cast<int>(largest / static_cast<unsigned>(std::max(1, new_layout.getRoomHeight())));
    int atlas_rows = std::max(fewest_rows, std::min(MOST_ATLAS_ROWS, fitting_rows));
    long long atlas_width = static_cast<long long>(new_layout.getRoomWidth()) * ATLAS_COLUMNS;
    long long atlas_height = static_cast<long long>(new_layout.getRoomHeight()) * atlas_rows;
    if (new_columns <= 0 || new_rows <= 0 || width <= 0 || height <= 0 || 2LL * new_columns > largest ||
        new_rows > static_cast<long long>(largest) || width > static_cast<long long>(largest) ||
        height > static_cast<long long>(largest) || atlas_width > largest || atlas_height > largest) {
        return false;
    }

    p_font = &font;
    p_tileset = new_p_tileset;
    layout = new_layout;
    columns = new_columns;
    rows = new_rows;
    cells.assign(static_cast<size_t>(columns) * rows * CELL_BYTES, 0);
    if (!cell_texture.create(static_cast<unsigned>(columns) * 2, static_cast<unsigned>(rows)) ||
        !makeMap(x_map, column_left, width, columns, columnEdge, layout) ||
        !makeMap(y_map, row_top, height, rows, rowEdge, layout) ||
        !atlas_target.create(static_cast<unsigned>(atlas_width), static_cast<unsigned>(atlas_height)) ||
        !atlas.create(static_cast<unsigned>(atlas_width), static_cast<unsigned>(atlas_height))) {
        release();
        return false;
    }
    bool by_size = sizeGivesEdges(layout.getCellWidth(), column_left) &&
                   sizeGivesEdges(layout.getCellHeight(), row_top);
    std::string source = std::string(FRAGMENT_HEAD) + (by_size ? CELL_BY_SIZE : CELL_BY_MAPS) + FRAGMENT_MAIN;
    if (!shader.loadFromMemory(source, sf::Shader::Fragment)) {
        release();
        return false;
    }
    cell_texture.update(cells.data());
    cell_texture.setSmooth(false);
    atlas_target.clear(sf::Color::Transparent);
    atlas_target.display();
    atlas.update(atlas_target.getTexture().copyToImage());
    atlas.setSmooth(false);
    slot_count = 1;
    slot_limit = atlas_rows * ATLAS_COLUMNS;
    std::fill(low_slots, low_slots + 256, -1);
    high_slots.clear();
    pending_slots.clear();

    shader.setUniform("cells", cell_texture);
    shader.setUniform("cells_size",
                      sf::Glsl::Vec2(static_cast<float>(columns * 2), static_cast<float>(rows)));
    // Only the uniforms the shader has: SFML complains of any other.
    if (by_size) {
        shader.setUniform("cell_size", sf::Glsl::Vec2(layout.getCellWidth(), layout.getCellHeight()));
    } else {
        shader.setUniform("x_map", x_map);
        shader.setUniform("x_map_size", static_cast<float>(width));
        shader.setUniform("y_map", y_map);
        shader.setUniform("y_map_size", static_cast<float>(height));
    }
    shader.setUniform("atlas", atlas);
    shader.setUniform("atlas_size",
                      sf::Glsl::Vec2(static_cast<float>(atlas_width), static_cast<float>(atlas_height)));
    shader.setUniform("atlas_columns", static_cast<float>(ATLAS_COLUMNS));
    shader.setUniform("room", sf::Glsl::Vec2(static_cast<float>(layout.getRoomWidth()),
                                             static_cast<float>(layout.getRoomHeight())));
    shader.setUniform("grid", sf::Glsl::Vec2(static_cast<float>(columns), static_cast<float>(rows)));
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
    sf::Uint8 *texel = &cells[(static_cast<size_t>(row) * columns + column) * CELL_BYTES];
    int slot = slotOf(code);
    texel[0] = fg.r;
    texel[1] = fg.g;
    texel[2] = fg.b;
    texel[3] = static_cast<sf::Uint8>(slot & 0xFF);
    texel[4] = bg.r;
    texel[5] = bg.g;
    texel[6] = bg.b;
    texel[7] = static_cast<sf::Uint8>((1 + (slot >> 8)) | (layout.fillsCell(code) ? FILLS_CELL : 0));
    first_column = std::min(first_column, column);
    last_column = std::max(last_column, column);
    first_row = std::min(first_row, row);
    last_row = std::max(last_row, row);
}

bool CellShader::isEmpty() const { return last_row < 0; }

void CellShader::fillPendingSlots() {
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
        float corner_x = static_cast<float>((slot % atlas_columns) * layout.getRoomWidth());
        float corner_y = static_cast<float>((slot / atlas_columns) * layout.getRoomHeight());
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
    atlas.update(atlas_target.getTexture().copyToImage());
}

void CellShader::draw(sf::RenderTarget &target) {
    if (!ready || isEmpty()) return;
    fillPendingSlots();
    size_t row_bytes = static_cast<size_t>(columns) * CELL_BYTES;
    cell_texture.update(&cells[first_row * row_bytes], static_cast<unsigned>(columns) * 2,
                        static_cast<unsigned>(last_row - first_row + 1), 0, static_cast<unsigned>(first_row));

    // One quad over the set cells; its texture coordinates are the pixels themselves.
    float left = static_cast<float>(column_left[first_column]);
    float right = static_cast<float>(column_left[last_column + 1]);
    float top = static_cast<float>(row_top[first_row]);
    float bottom = static_cast<float>(row_top[last_row + 1]);
    sf::Vertex quad[4] = {
        sf::Vertex(sf::Vector2f(left, top), sf::Vector2f(left, top)),
        sf::Vertex(sf::Vector2f(right, top), sf::Vector2f(right, top)),
        sf::Vertex(sf::Vector2f(left, bottom), sf::Vector2f(left, bottom)),
        sf::Vertex(sf::Vector2f(right, bottom), sf::Vector2f(right, bottom)),
    };
    sf::RenderStates states;
    states.shader = &shader;
    states.blendMode = sf::BlendNone;
    target.draw(quad, 4, sf::TriangleStrip, states);

    // The next layer starts with no cell set.
    std::memset(&cells[first_row * row_bytes], 0, (last_row - first_row + 1) * row_bytes);
    first_column = columns;
    last_column = -1;
    first_row = rows;
    last_row = -1;
}

}  // namespace zk

#pragma once

#include "Console.h"
#include "DisplayGeometry.h"
#include "GlyphDraw.h"
#include "Vector.h"

#include <cstddef>
#include <memory>
#include <string>

namespace zk {

class InputSource;
class NativeWindow;

// Where frames are shown: a window, a terminal, or nowhere (headless). The display manager keeps the
// frame's cells in a console and hands every drawing on in order as it is made, so that a display
// with pixels can place what does not sit on the grid (characters between cells, polygons) and cover
// it with what is drawn later; present ends the frame. A display that shows only cells shows the
// console. Backends are made by makeDisplayBackend alone (Backends.h).
class DisplayBackend {
  public:
    virtual ~DisplayBackend() = default;

    // Opens for the grid, its empty cells in background. Returns 0, or -1 with problem set to why,
    // in words for the person starting the game.
    virtual int open(const DisplayGeometry &geometry, Rgb background, std::string &problem) = 0;
    // Closes and lets go of everything open made; open may be called again.
    virtual void close() = 0;
    // The keyboard and mouse of this display (only after open).
    virtual std::unique_ptr<InputSource> makeInput() = 0;

    // The colour of empty cells from the next frame on.
    virtual void setBackground(Rgb color) { (void)color; }
    // How far in pixels the frame's characters are moved for a shake, from now to the frame's end.
    virtual void setShake(int x, int y) {
        (void)x;
        (void)y;
    }
    virtual void drawGlyph(const GlyphDraw &glyph) { (void)glyph; }
    // A filled convex polygon, its corners in view pixels in order around it, alpha blended. Returns
    // 0, or -1 when this display has no pixels to draw it in.
    virtual int drawPolygon(const Vector *corners, size_t count, Rgb color, unsigned char alpha) {
        (void)corners;
        (void)count;
        (void)color;
        (void)alpha;
        return -1;
    }
    // Shows the frame drawn since the last call; frame holds its cells.
    virtual void present(const Console &frame) = 0;

    // Whether frames reach anybody's eyes (false headless).
    virtual bool isVisible() const { return true; }
    // Whether frames are shown in pixels (a window), where polygons and characters between cells
    // keep their places.
    virtual bool hasPixels() const { return false; }
    // The window a game may draw into itself, or null without one.
    virtual NativeWindow *getNativeWindow() { return nullptr; }
};

}  // namespace zk

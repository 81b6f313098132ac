#pragma once

#include "DisplayBackend.h"

#include <vector>

namespace zk {

// Shows frames in a canvas of the page the game runs in (the browser build): each frame's cells with
// their colours and backgrounds in the bundled font (or a tileset), characters between cells,
// polygons and the shake, letterboxed in the page as a window is. Its input is BrowserInput.
class BrowserDisplay : public DisplayBackend {
  public:
    BrowserDisplay();
    ~BrowserDisplay() override;

    int open(const DisplayGeometry &geometry, Rgb background, std::string &problem) override;
    void close() override;
    std::unique_ptr<InputSource> makeInput() override;
    void setBackground(Rgb color) override;
    void setShake(int x, int y) override;
    void drawGlyph(const GlyphDraw &glyph) override;
    int drawPolygon(const Vector *corners, size_t count, Rgb color, unsigned char alpha) override;
    void present(const Console &frame) override;
    bool hasPixels() const override;

    const DisplayGeometry &getGeometry() const;
    // The frame shown last, or null before the first; what the page's test hook reads.
    const Console *getShownFrame() const;
    // The display that is open, or null: the page's hooks reach the game through it.
    static BrowserDisplay *getOpen();

  private:
    DisplayGeometry geometry;
    bool tileset;
    int shake_x, shake_y;
    const Console *p_shown;
    // The frame's cells as the page reads them: code, foreground, background.
    std::vector<unsigned> cells;
    // What lies off the grid, in drawing order (see zelkor-browser.js).
    std::vector<float> extras;
};

}  // namespace zk

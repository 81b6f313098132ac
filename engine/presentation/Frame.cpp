#include "Frame.h"

#include "DisplayManager.h"
#include "LogManager.h"
#include "Utf8.h"

#include <cmath>    // std::floor
#include <utility>  // std::move

namespace zk {

Frame::Frame() : width(0), height(0) {}

Frame::Frame(int new_width, int new_height, std::string new_frame_str)
    : width(new_width), height(new_height), frame_codes(decodeUtf8(new_frame_str)) {}

Frame::Frame(int new_width, int new_height, std::u32string new_frame_codes)
    : width(new_width), height(new_height), frame_codes(std::move(new_frame_codes)) {}

int Frame::getWidth() const { return width; }

void Frame::setWidth(int new_width) { width = new_width; }

int Frame::getHeight() const { return height; }

void Frame::setHeight(int new_height) { height = new_height; }

std::string Frame::getString() const {
    std::string text;
    text.reserve(frame_codes.size());
    for (char32_t code : frame_codes) appendUtf8(text, code);
    return text;
}

void Frame::setString(std::string new_frame_str) { frame_codes = decodeUtf8(new_frame_str); }

const std::u32string &Frame::getCodes() const { return frame_codes; }

int Frame::draw(Vector position, Color color, int transparent) const {
    return draw(position, color, codeOfChar(transparent));
}

int Frame::draw(Vector position, Color color, char32_t transparent) const {
    if (frame_codes.empty()) return 0;
    // The size is stored unchecked: a string too short for it must not be read past its end.
    long long needed = static_cast<long long>(width) * height;
    if (width < 0 || height < 0 || needed > static_cast<long long>(frame_codes.size())) {
        LogManager::getInstance().writeLog(
            "Frame::draw(): Error! frame of %d x %d needs %lld characters but holds %d.", width, height,
            needed, static_cast<int>(frame_codes.size()));
        return -1;
    }

    // Centred on position: an odd width puts the middle column on it, an even one half a cell off.
    float x_offset = (width - 1) / 2.0f;
    float y_offset = (height - 1) / 2.0f;
    // A frame standing on the grid keeps its cells on the grid: the half cell of an even side goes
    // right (down), to the cell the screen grid rounds it to anyway, instead of leaving the window
    // to draw every cell straddling two. Off the grid (a moving object) it is drawn where it is.
    Vector view_pos = worldToView(position);
    if (view_pos.getX() == std::floor(view_pos.getX())) x_offset = std::floor(x_offset);
    if (view_pos.getY() == std::floor(view_pos.getY())) y_offset = std::floor(y_offset);
    DisplayManager &display = DisplayManager::getInstance();
    int result = 0;
    for (int y = 0; y < height; y++) {
        for (int x = 0; x < width; x++) {
            char32_t ch = frame_codes[static_cast<size_t>(y) * width + x];
            if (transparent != 0 && ch == transparent) continue;
            Vector temp_pos(position.getX() + x - x_offset, position.getY() + y - y_offset);
            if (display.drawCh(temp_pos, ch, color) != 0) {
                // Headless, every cell still reaches the screen grid; unstarted, one log line is enough.
                if (!display.isStarted()) return -1;
                result = -1;
            }
        }
    }
    return result;
}

}  // namespace zk

#include "Tooltip.h"

#include "Console.h"
#include "DisplayWidth.h"
#include "Markup.h"
#include "Theme.h"

#include <algorithm>  // std::max, std::min

namespace zk {

Tooltip::Tooltip(std::string new_text, int new_max_width)
    : text(std::move(new_text)), max_width(std::max(1, new_max_width)) {}

void Tooltip::setText(const std::string &utf8) { text = utf8; }

const std::string &Tooltip::getText() const { return text; }

void Tooltip::draw(Console &console, int x, int y) const {
    if (text.empty()) return;
    const Theme &theme = Theme::current();
    // As narrow as the text's longest line, no wider than the maximum.
    long long longest = 0, line = 0;
    for (char32_t ch : parseMarkup(text, theme.fg, theme.bg).text) {
        if (ch == U'\n') {
            line = 0;
            continue;
        }
        line += std::max(0, displayWidth(ch));
        longest = std::max(longest, line);
    }
    const int text_width = static_cast<int>(std::max(1LL, std::min<long long>(longest, max_width)));
    const int width = text_width + 4, height = console.getHeightRect(text_width, text) + 2;
    int left = x + 1, top = y + 1;
    if (left + width > console.getWidth()) left = x - width;
    if (top + height > console.getHeight()) top = y - height;
    // A console too small for the box: its top-left corner inside it, the rest cut.
    left = std::max(0, std::min(left, console.getWidth() - width));
    top = std::max(0, std::min(top, console.getHeight() - height));
    console.drawFrame(left, top, width, height, "", theme.frame_fg, theme.bg, theme.frame_style, true);
    console.printRect(left + 2, top + 1, text_width, height - 2, text, theme.fg, theme.bg);
}

}  // namespace zk

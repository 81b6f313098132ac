#pragma once

#include "Color.h"

#include <string>
#include <vector>

namespace zk {

// Printed text read for its colour markup: each character with the colours it is printed in.
//
// The markup: "{red}" prints what follows in red, "{red:blue}" in red on blue, "{:blue}" keeps the
// foreground and puts it on blue, and "{/}" goes back to the colours before the last of these. A
// colour is one of black, red, green, yellow, blue, magenta, cyan, white, gray (or grey), orange, or
// "#rrggbb" / "#rgb" in hexadecimal. "{{" prints one "{". Anything else between braces (an unknown
// name, a brace never closed) is printed as it stands, so a mistake shows on the screen.
struct StyledText {
    std::u32string text;
    std::vector<Rgb> fg;
    std::vector<Rgb> bg;
};

// Reads utf8's markup, starting in fg on bg. Bytes that are not UTF-8 become the replacement
// character.
StyledText parseMarkup(const std::string &utf8, Rgb fg, Rgb bg);
// The same text with nothing read as markup (every character in fg on bg).
StyledText plainText(const std::string &utf8, Rgb fg, Rgb bg);
// utf8 with every "{" doubled, so that printing it shows it as it stands (a player's name, a file
// name).
std::string escapeMarkup(const std::string &utf8);
// Reads a colour as the markup names it ("red", "#ff8000", "#f80"). False (out untouched) for
// anything else.
bool parseColorName(const std::string &name, Rgb &out);

}  // namespace zk

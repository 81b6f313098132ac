/*
 * Turns marked-up UTF-8 into StyledText, one foreground and one background for each code point.
 * parseMarkup scans left to right, holding the colours in force and stacking the earlier ones for
 * a close tag to bring back. It reads tags through readTag, which resolves each colour with
 * parseColorName. What fails to read as a tag stays in the text.
 */
#include "Markup.h"

#include "Utf8.h"

#include <cctype>  // std::isxdigit, std::tolower

namespace zk {

namespace {

struct NamedColor {
    const char *name;
    Rgb rgb;
};

// The engine's eight colours as the display draws them, and the few a game's interface asks for most.
const NamedColor NAMED_COLORS[] = {
    {"black", {0, 0, 0}},      {"red", {255, 0, 0}},       {"green", {0, 255, 0}},
    {"yellow", {255, 255, 0}}, {"blue", {0, 0, 255}},      {"magenta", {255, 0, 255}},
    {"cyan", {0, 255, 255}},   {"white", {255, 255, 255}}, {"gray", {128, 128, 128}},
    {"grey", {128, 128, 128}}, {"orange", {255, 165, 0}},
};

// Returns -1 for anything but a hex digit. tolower needs the unsigned char cast, as a negative
// char is undefined there.
int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A tag's inside ("red", "red:blue", ":blue", "/") read into the colours it sets; false when it
// is not a tag.
bool readTag(const std::string &inside, Rgb &fg, Rgb &bg) {
    size_t colon = inside.find(':');
    std::string fg_name = inside.substr(0, colon);
    std::string bg_name = colon == std::string::npos ? "" : inside.substr(colon + 1);
    if (fg_name.empty() && bg_name.empty()) return false;
    // Work on copies, so a tag with one bad half, such as "red:nosuch", changes neither colour.
    Rgb new_fg = fg, new_bg = bg;
    if (!fg_name.empty() && !parseColorName(fg_name, new_fg)) return false;
    if (!bg_name.empty() && !parseColorName(bg_name, new_bg)) return false;
    fg = new_fg;
    bg = new_bg;
    return true;
}

// The three sequences grow together: index i in each must mean the same character.
void append(StyledText &styled, char32_t ch, Rgb fg, Rgb bg) {
    styled.text += ch;
    styled.fg.push_back(fg);
    styled.bg.push_back(bg);
}

}  // namespace

bool parseColorName(const std::string &name, Rgb &out) {
    for (const NamedColor &named : NAMED_COLORS) {
        if (name == named.name) {
            out = named.rgb;
            return true;
        }
    }
    if (name.size() != 4 && name.size() != 7) return false;
    if (name[0] != '#') return false;
    for (size_t i = 1; i < name.size(); i++) {
        if (hexValue(name[i]) < 0) return false;
    }
    // The short form repeats its digit, as d * 16 + d is d * 17: "#f80" gives 255, 136, 0. In
    // "#ff8000" channel 1 reads name[3] and name[4], 8 * 16 + 0 = 128.
    auto channel = [&](int index) {
        if (name.size() == 4) return static_cast<unsigned char>(hexValue(name[1 + index]) * 17);
        return static_cast<unsigned char>(hexValue(name[1 + 2 * index]) * 16 + hexValue(name[2 + 2 * index]));
    };
    out = Rgb{channel(0), channel(1), channel(2)};
    return true;
}

StyledText parseMarkup(const std::string &utf8, Rgb fg, Rgb bg) {
    StyledText styled;
    struct Colors {
        Rgb fg, bg;
    };
    std::vector<Colors> stack;
    Colors now{fg, bg};
    size_t pos = 0;
    while (pos < utf8.size()) {
        if (utf8[pos] == '{') {
            // Tested before tags, so "{{red}" comes out as the text "{red}".
            if (pos + 1 < utf8.size() && utf8[pos + 1] == '{') {
                append(styled, U'{', now.fg, now.bg);
                pos += 2;
                continue;
            }
            // A tag is short: a brace that closes nothing nearby is text, and reading stays linear.
            const size_t LONGEST_TAG = 24;
            size_t close = utf8.find('}', pos + 1);
            if (close != std::string::npos && close - pos - 1 <= LONGEST_TAG) {
                std::string inside = utf8.substr(pos + 1, close - pos - 1);
                if (inside == "/") {
                    // A close with nothing open is left out all the same: it is markup, not text.
                    if (!stack.empty()) {
                        now = stack.back();
                        stack.pop_back();
                    }
                    pos = close + 1;
                    continue;
                }
                Colors next = now;
                if (readTag(inside, next.fg, next.bg)) {
                    // Both colours are saved even when the tag sets one, so a single close undoes
                    // the whole tag: in "{red}a{blue}b{/}c" the c is red again.
                    stack.push_back(now);
                    now = next;
                    pos = close + 1;
                    continue;
                }
            }
        }
        // A brace that opened no tag is taken alone, so a tag just after it is still found:
        // "{x{red}" prints "{x" and then turns red. nextUtf8 has to move pos on, or the loop would
        // not end.
        append(styled, nextUtf8(utf8, pos), now.fg, now.bg);
    }
    return styled;
}

StyledText plainText(const std::string &utf8, Rgb fg, Rgb bg) {
    StyledText styled;
    styled.text = decodeUtf8(utf8);
    styled.fg.assign(styled.text.size(), fg);
    styled.bg.assign(styled.text.size(), bg);
    return styled;
}

std::string escapeMarkup(const std::string &utf8) {
    std::string escaped;
    escaped.reserve(utf8.size());
    for (char c : utf8) {
        escaped += c;
        // A closing brace needs no doubling, as outside a tag it is plain text.
        if (c == '{') escaped += '{';
    }
    return escaped;
}

}  // namespace zk

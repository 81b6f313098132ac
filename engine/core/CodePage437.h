#pragma once

namespace zk {

// Code page 437, the character set of the IBM PC that text-mode tilesets and REXPaint art are drawn
// in: code 0 to 255 to the Unicode code point its glyph shows (ASCII for 32 to 126, symbols and
// box drawing for the rest), and back.

// The code point of code (0 to 255); U+FFFD for anything else.
char32_t unicodeOfCp437(int code);
// The code page 437 code showing ch, or -1 when none does.
int cp437Of(char32_t ch);

}  // namespace zk

#pragma once

namespace zk {

// How many terminal columns a code point takes, from the engine's own Unicode table (never the C
// library's locale, so every machine and backend agrees): 2 for wide characters (CJK ideographs,
// Hangul syllables, fullwidth forms, most emoji), 0 for what is drawn on another character or not at
// all (combining marks, format characters such as the bidirectional controls, control characters),
// else 1. Code points outside Unicode take 1.
int displayWidth(char32_t code);

}  // namespace zk

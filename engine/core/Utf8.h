#pragma once

#include <string>

namespace zk {

// The character drawn for text that is not valid UTF-8 and for code points a font lacks.
const char32_t REPLACEMENT_CHARACTER = U'\uFFFD';

// Appends code as UTF-8 to out; code points that UTF-8 cannot carry (surrogates, above U+10FFFF)
// append the replacement character.
void appendUtf8(std::string &out, char32_t code);
// The UTF-8 text of one code point.
std::string utf8Of(char32_t code);
// Decodes the code point starting at text[pos] and moves pos past it. Invalid, overlong or cut
// sequences give the replacement character, move pos by one byte and clear *p_valid when given.
char32_t nextUtf8(const std::string &text, size_t &pos, bool *p_valid = nullptr);
// The code point a char stands for, handed over as an int: a negative value is the byte of a signed
// char (so '\xE9' is U+00E9 whatever char's signedness).
char32_t codeOfChar(int ch);
// Decodes all of text; invalid bytes become replacement characters (and clear *p_valid when given).
std::u32string decodeUtf8(const std::string &text, bool *p_valid = nullptr);

}  // namespace zk

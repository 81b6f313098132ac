/*
 * Converts between code points and UTF-8 bytes. nextUtf8 does the decoding one sequence at a time,
 * and decodeUtf8 repeats it until pos reaches the end of the text. Both directions refuse
 * surrogates and values above 0x10FFFF, so bad input comes out as the replacement character.
 */
#include "Utf8.h"

namespace zk {

void appendUtf8(std::string &out, char32_t code) {
    if (code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) code = REPLACEMENT_CHARACTER;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        // U+20AC becomes E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string utf8Of(char32_t code) {
    std::string out;
    appendUtf8(out, code);
    return out;
}

char32_t nextUtf8(const std::string &text, size_t &pos, bool *p_valid) {
    // The end gives 0 just as a NUL byte does, so loops must test pos instead of the result.
    if (pos >= text.size()) return 0;
    unsigned char lead = static_cast<unsigned char>(text[pos]);
    if (lead < 0x80) {
        pos++;
        return lead;
    }
    int length = 0;
    char32_t code = 0;
    // The least code that needs this length; C0 80 decodes to 0, below 0x80, and is refused.
    char32_t smallest = 0;
    if ((lead & 0xE0) == 0xC0) {
        length = 2, code = lead & 0x1F, smallest = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, code = lead & 0x0F, smallest = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, code = lead & 0x07, smallest = 0x10000;
    }
    // Length is still 0 for a stray continuation byte. The size test keeps the loop from reading
    // past the end.
    bool ok = length > 0 && pos + length <= text.size();
    for (int i = 1; ok && i < length; i++) {
        unsigned char next = static_cast<unsigned char>(text[pos + i]);
        ok = (next & 0xC0) == 0x80;
        code = (code << 6) | (next & 0x3F);
    }
    // Overlong forms and surrogates are refused so that every code point has one spelling.
    ok = ok && code >= smallest && code <= 0x10FFFF && !(code >= 0xD800 && code <= 0xDFFF);
    if (!ok) {
        // Only ever cleared, so the caller must set it to true beforehand.
        if (p_valid) *p_valid = false;
        // One byte only, so that in C3 41 the 'A' after the broken lead is still decoded.
        pos++;
        return REPLACEMENT_CHARACTER;
    }
    pos += length;
    return code;
}

char32_t codeOfChar(int ch) {
    return ch < 0 ? static_cast<char32_t>(static_cast<unsigned char>(ch)) : static_cast<char32_t>(ch);
}

std::u32string decodeUtf8(const std::string &text, bool *p_valid) {
    std::u32string out;
    out.reserve(text.size());
    size_t pos = 0;
    while (pos < text.size()) out += nextUtf8(text, pos, p_valid);
    return out;
}

}  // namespace zk

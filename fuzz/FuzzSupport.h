#pragma once

#include <string>

// Plain, slow models of the engine's text parsers, written independently of the engine code, for
// the fuzz targets to compare against.

namespace zkfuzz {

// Sends the engine log to /dev/null at the given level (30 exercises every trace format) so that
// nothing floods the terminal.
void quietLog(int log_level);

// Aborts with a message naming what went wrong when ok is false.
void check(bool ok, const char *what, const std::string &detail = "");

// The key/value matcher: when str is not empty, it replaces the one table with str's pairs; returns
// the value of the first key equal to find, or "".
std::string referenceMatch(const std::string &str, const std::string &find);

// The configuration text made from a file's bytes: lines without one trailing CR, without empty
// lines and '#' comment lines, joined with no separator; a line that does not end with a comma
// (blanks aside) is given one.
std::string referenceConfigText(const std::string &file_bytes);

// An int setting after reading value: kept when value is empty, else its leading decimal number
// (0 without digits), clamped to the int range.
int referenceInt(const std::string &value, int kept);

// Checks every setting of Config against what the models make of text, starting from the defaults.
void checkConfig(const std::string &text);

}  // namespace zkfuzz

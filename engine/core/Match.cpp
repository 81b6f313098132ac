/*
 * Turns "key:value," text into two parallel vectors and answers lookups by scanning them in order.
 * Text passes through whitespace removal, a split at commas, a split of each item at colons, and
 * only then unescaping, so an escaped comma or colon never acts as a separator. The writer of
 * escaped values and the reader share one test for what counts as an escape, which keeps the two
 * inverse to each other. The vectors persist between calls, so a call with text changes what later
 * searches without text find.
 */
#include "Match.h"

#include "LogManager.h"

#include <cctype>  // std::isspace
#include <new>     // std::bad_alloc
#include <vector>

namespace zk {

namespace {

// The table outlives every call: a search with an empty text answers from the last text parsed.
std::vector<std::string> keys;
// values[i] belongs to keys[i]; parse clears and extends both together to keep the indexes
// aligned.
std::vector<std::string> values;

std::string withoutWhitespace(const std::string &str) {
    std::string stripped;
    stripped.reserve(str.size());
    for (char c : str) {
        // The cast matters because std::isspace is undefined for a negative char, as bytes above
        // 127 are where char is signed.
        if (!std::isspace(static_cast<unsigned char>(c))) stripped += c;
    }
    return stripped;
}

// Gives -1 for anything but a hex digit, so callers must test the result before calculating with
// it.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The length test comes before the digits are read, so a "%" with fewer than two characters after
// it is no escape.
bool escapeAt(const std::string &text, size_t i) {
    return text[i] == '%' && i + 2 < text.size() && hexDigit(text[i + 1]) >= 0 && hexDigit(text[i + 2]) >= 0;
}

// Text written before escapes existed holds no "%" with two hex digits but where the writer put one,
// so a lone "%" (as in "100%") stays itself.
std::string unescaped(const std::string &text) {
    if (text.find('%') == std::string::npos) return text;
    std::string plain;
    plain.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        if (escapeAt(text, i)) {
            // For "%2C" this is 2 * 16 + 12 = 44, the comma.
            plain += static_cast<char>(hexDigit(text[i + 1]) * 16 + hexDigit(text[i + 2]));
            // Together with the loop's own step this passes the whole escape, so decoded text is
            // never decoded again: "%252C" gives "%2C".
            i += 2;
        } else {
            plain += text[i];
        }
    }
    return plain;
}

// Splits text at any run of separators, skipping empty pieces, like strtok but reentrant.
class Tokenizer {
  public:
    // Only a reference to init_text is kept, so that string must outlive the tokenizer and stay
    // unchanged while pieces are drawn.
    Tokenizer(const std::string &init_text, char init_separator)
        : text(init_text), separator(init_separator), position(0) {}

    // Next non-empty piece, or false when none is left.
    bool next(std::string &piece) {
        while (position < text.size() && text[position] == separator) position++;
        if (position >= text.size()) return false;
        size_t end = text.find(separator, position);
        if (end == std::string::npos) end = text.size();
        piece = text.substr(position, end - position);
        // Stops on the separator itself, which the next call skips.
        position = end;
        return true;
    }

  private:
    const std::string &text;
    char separator;
    size_t position;
};

void parse(const std::string &str) {
    LogManager &log_manager = LogManager::getInstance();
    std::string text = withoutWhitespace(str);
    keys.clear();
    values.clear();
    // One more than the commas is an upper bound on the items: "a:1,b:2," reserves 3 slots and
    // fills 2, since empty pieces are skipped.
    size_t count = 1;
    for (char c : text) {
        if (c == ',') count++;
    }
    log_manager.writeLog(25, "match(): number of elements allocated is %d", static_cast<int>(count));
    try {
        keys.reserve(count);
    } catch (const std::bad_alloc &) {
        log_manager.writeLog("match(): unable to allocate key array!");
        return;
    }
    try {
        values.reserve(count);
    } catch (const std::bad_alloc &) {
        log_manager.writeLog("match(): unable to allocate val array!");
        // Gives back the slots already reserved; the table stays empty, so searches answer ""
        // until a later parse succeeds.
        keys.clear();
        keys.shrink_to_fit();
        return;
    }

    Tokenizer items(text, ',');
    std::string item;
    for (int item_number = 0; items.next(item); item_number++) {
        log_manager.writeLog(25, "\titem number %d", item_number);
        log_manager.writeLog(28, "\tp_element is '%s' (%p)", item.c_str(),
                             static_cast<const void *>(item.c_str()));
        Tokenizer parts(item, ':');
        std::string key;
        if (!parts.next(key)) break;  // nothing but colons ends the parsing
        log_manager.writeLog(28, "\ttoken is '%s' (%p)", key.c_str(), static_cast<const void *>(key.c_str()));
        log_manager.writeLog(25, "\tkey %s", key.c_str());
        std::string value;
        // A lone key, as in "a" or "a:", is stored with an empty value. Pieces after the second
        // are never read, so "a:b:c" stores b under a.
        if (!parts.next(value)) value.clear();
        log_manager.writeLog(25, "\tval %s", value.c_str());
        keys.push_back(unescaped(key));
        values.push_back(unescaped(value));
    }
    log_manager.writeLog(25, "match(): parsed.");
    for (size_t i = 0; i < keys.size(); i++) {
        log_manager.writeLog(28, "\t%d  %s : %s", static_cast<int>(i), keys[i].c_str(), values[i].c_str());
    }
}

}  // namespace

std::string escapeMatchValue(const std::string &text) {
    const char *const HEX = "0123456789ABCDEF";
    std::string escaped;
    escaped.reserve(text.size());
    for (size_t i = 0; i < text.size(); i++) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // A "%" that already looks like an escape is escaped itself, so "%41" becomes "%2541" and
        // reads back as "%41" rather than "A".
        if (c == ',' || c == ':' || std::isspace(c) || escapeAt(text, i)) {
            escaped += '%';
            // The high half goes first: a space is 32, giving 2 and 0, hence "%20". With c
            // unsigned, both indexes stay within 0 to 15.
            escaped += HEX[c >> 4];
            escaped += HEX[c & 15];
        } else {
            escaped += text[i];
        }
    }
    return escaped;
}

std::string match(std::string str, std::string find) {
    LogManager &log_manager = LogManager::getInstance();
    log_manager.writeLog(25, "match(\"%s\", \"%s\")", str.c_str(), find.c_str());
    // Text of whitespace alone is not empty here, so it is parsed and leaves an empty table.
    if (!str.empty()) parse(str);
    log_manager.writeLog(25, "match(): Looking for match '%s' among %d items.", find.c_str(),
                         static_cast<int>(keys.size()));
    for (size_t i = 0; i < keys.size(); i++) {
        log_manager.writeLog(28, "match(): %d: %s == %s?", static_cast<int>(i), keys[i].c_str(),
                             find.c_str());
        // Keys are compared in their unescaped form and find is used as given, so it must be plain
        // text. With duplicate keys the first one wins.
        if (keys[i] == find) return values[i];
    }
    return "";
}

}  // namespace zk

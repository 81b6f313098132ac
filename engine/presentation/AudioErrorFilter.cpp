/*
 * Takes the place of SFML's error stream buffer and sorts what is written there line by line.
 * Characters gather per thread until a newline completes a line, which is then absorbed into an
 * OpenAL report, taken as news of a missing device, or passed on to the former buffer. One lock
 * guards the flags, the count and the unfinished lines.
 */
#include "AudioErrorFilter.h"

#include "LogManager.h"

#include <SFML/System/Err.hpp>

#include <ostream>

namespace zk {

namespace {

bool startsWith(const std::string &text, const char *prefix) { return text.rfind(prefix, 0) == 0; }

}  // namespace

// Both statics are initialized once, so later calls change nothing; the first caller's thread
// becomes the owner.
void AudioErrorFilter::install() {
    // Lives as long as the program: SFML may still write from its destructors at exit.
    static AudioErrorFilter *p_filter = new AudioErrorFilter(sf::err().rdbuf());
    static bool installed = (sf::err().rdbuf(p_filter), true);
    (void)installed;
}

AudioErrorFilter::AudioErrorFilter(std::streambuf *p_new_target)
    : p_target(p_new_target),
      owner(std::this_thread::get_id()),
      missing_device(false),
      dropped_reports(0) {}

bool AudioErrorFilter::sawMissingDevice() const {
    std::lock_guard<std::mutex> guard(lock);
    return missing_device;
}

int AudioErrorFilter::getDroppedReports() const {
    std::lock_guard<std::mutex> guard(lock);
    return dropped_reports;
}

int AudioErrorFilter::overflow(int ch) {
    if (ch == traits_type::eof()) return traits_type::not_eof(ch);
    char c = static_cast<char>(ch);
    // No lock is taken before this: xsputn takes it, and one thread cannot lock the mutex twice.
    xsputn(&c, 1);
    return ch;
}

std::streamsize AudioErrorFilter::xsputn(const char *s, std::streamsize count) {
    std::lock_guard<std::mutex> guard(lock);
    // Kept per thread, so that lines written at the same time do not mix.
    Writer &writer = writers[std::this_thread::get_id()];
    for (std::streamsize i = 0; i < count; i++) {
        if (s[i] != '\n') {
            writer.line += s[i];
            continue;
        }
        std::string whole;
        whole.swap(writer.line);
        takeLine(writer, whole);
    }
    return count;
}

int AudioErrorFilter::sync() {
    std::lock_guard<std::mutex> guard(lock);
    // An unfinished line stays with its writer; only what was passed on is flushed.
    return p_target ? p_target->pubsync() : 0;
}

void AudioErrorFilter::takeLine(Writer &writer, const std::string &text) {
    // SFML's report of a failed OpenAL call: a first line naming the call's place, the expression
    // and the error on indented lines, and an empty line to end it.
    if (writer.in_report) {
        if (text.empty()) {
            writer.in_report = false;
            if (writer.first_report && !missing_device) note("Sound: Error! " + writer.report + ".");
        } else if (writer.first_report) {
            size_t first = text.find_first_not_of(' ');
            // Headings are skipped and indentation is cut: "Expression:" adds nothing, "
            // alGenSources" adds " alGenSources".
            if (first != std::string::npos && !startsWith(text, "Expression:") &&
                !startsWith(text, "Error description:"))
                writer.report += " " + text.substr(first);
        }
        return;
    }
    if (startsWith(text, "An internal OpenAL call failed")) {
        writer.in_report = true;
        // Each report is counted, but only the one that takes the count from 0 to 1 is gathered
        // for the log.
        writer.first_report = ++dropped_reports == 1;
        writer.report = text;
        return;
    }
    if (startsWith(text, "Failed to open the audio device") ||
        startsWith(text, "Failed to create the audio context")) {
        if (!missing_device)
            note("Sound: Warning! No sound device could be opened: sounds and music are silent.");
        missing_device = true;
        return;
    }
    if (!p_target) return;
    p_target->sputn(text.data(), static_cast<std::streamsize>(text.size()));
    p_target->sputc('\n');
}

void AudioErrorFilter::note(const std::string &text) {
    // Called with the lock held; a note from another thread is dropped, not queued.
    if (std::this_thread::get_id() != owner) return;
    LogManager::getInstance().writeLog("%s", text.c_str());
}

}  // namespace zk

#pragma once

#include <map>
#include <mutex>
#include <streambuf>
#include <string>
#include <thread>

namespace zk {

// Stands between SFML's error stream and standard error. Without a sound device every OpenAL call
// fails, and SFML reports each failure in five lines: a game asking a sound's status every step
// writes hundreds of thousands of lines, burying the rest of standard error (and a terminal's
// screen when that is where the game draws). The filter passes every other message through
// unchanged, turns the missing device into one warning in the log, and keeps only the first of
// the OpenAL failure reports (in the log, on one line).
class AudioErrorFilter : public std::streambuf {
  public:
    // Puts one filter in front of SFML's error stream, once per program; later calls do nothing.
    // Members of audio classes call it before SFML's audio objects are made. On a machine with no
    // sound output at all (and ALSOFT_DRIVERS unset) it also chooses OpenAL's null output, so that
    // sounds and music are silent at no cost, with the one warning in the log.
    static void install();
    // Whether there is no sound device to play through (OpenAL's null output chosen for want of one,
    // or SFML said it could open none), so that sounds and music are silent anyway.
    static bool noDevice();

    // Filters what is written into it and passes the rest to target. The log is written from the
    // thread that made the filter only (SFML streams music in a thread of its own).
    explicit AudioErrorFilter(std::streambuf *p_target);

    // Whether SFML said it could not open a sound device.
    bool sawMissingDevice() const;
    // How many OpenAL failure reports were held back.
    int getDroppedReports() const;

  protected:
    int overflow(int ch) override;
    std::streamsize xsputn(const char *s, std::streamsize count) override;
    int sync() override;

  private:
    // What one thread has written of its current line and report: SFML writes from the thread
    // that streams music too, and its pieces must not mix with the main thread's.
    struct Writer {
        std::string line;
        bool in_report = false;
        bool first_report = false;
        std::string report;
    };

    void takeLine(Writer &writer, const std::string &line);
    void note(const std::string &text);

    std::streambuf *p_target;
    std::thread::id owner;
    mutable std::mutex lock;
    std::map<std::thread::id, Writer> writers;
    bool missing_device;
    int dropped_reports;
};

// A member to declare first in a class holding SFML audio objects, so that the filter is in place
// before they are made.
struct AudioErrorFilterInstalled {
    AudioErrorFilterInstalled() { AudioErrorFilter::install(); }
};

}  // namespace zk

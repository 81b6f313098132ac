#include "AudioErrorFilter.h"

#include "LogManager.h"

#include <SFML/System/Err.hpp>

#include <cstdlib>     // std::getenv, setenv
#include <filesystem>  // std::filesystem::directory_iterator
#include <ostream>

#include <unistd.h>  // access

namespace zk {

namespace {

bool startsWith(const std::string &text, const char *prefix) { return text.rfind(prefix, 0) == 0; }

const char NO_DEVICE_WARNING[] =
    "Sound: Warning! No sound device could be opened: sounds and music are silent.";

bool isSet(const char *name) {
    const char *value = std::getenv(name);
    return value && *value;
}

// Whether the machine offers any output the audio library could play through: a sound server's
// socket, or a sound card's playback device.
bool soundOutputPresent() {
    if (isSet("PULSE_SERVER") || isSet("PIPEWIRE_REMOTE") || isSet("JACK_DEFAULT_SERVER")) return true;
    if (isSet("XDG_RUNTIME_DIR")) {
        std::string runtime = std::getenv("XDG_RUNTIME_DIR");
        if (access((runtime + "/pulse/native").c_str(), F_OK) == 0) return true;
        if (access((runtime + "/pipewire-0").c_str(), F_OK) == 0) return true;
    }
    if (access("/dev/dsp", F_OK) == 0) return true;
    std::error_code error;
    for (const auto &entry : std::filesystem::directory_iterator("/dev/snd", error)) {
        // ALSA names playback devices pcmC<card>D<device>p.
        std::string name = entry.path().filename().string();
        if (startsWith(name, "pcmC") && name.back() == 'p') return true;
    }
    return false;
}

// Without any output, the audio library tries every one it knows, writing dozens of lines to standard
// error on the way, and then every call fails: the thread that streams music retries without pause
// and burns a core. Its null output is what the player gets anyway, at no cost. A choice made in
// ALSOFT_DRIVERS stands.
bool chooseNullOutputWithoutDevice() {
    if (isSet("ALSOFT_DRIVERS") || soundOutputPresent()) return false;
    setenv("ALSOFT_DRIVERS", "null", 1);
    LogManager::getInstance().writeLog("%s", NO_DEVICE_WARNING);
    return true;
}

}  // namespace

namespace {

// The one filter, once installed.
AudioErrorFilter *p_installed = nullptr;

}  // namespace

bool AudioErrorFilter::noDevice() { return p_installed && p_installed->sawMissingDevice(); }

void AudioErrorFilter::install() {
    // Lives as long as the program: SFML may still write from its destructors at exit.
    static AudioErrorFilter *p_filter = new AudioErrorFilter(sf::err().rdbuf());
    p_installed = p_filter;
    static bool installed = (sf::err().rdbuf(p_filter), true);
    (void)installed;
    // Before any of SFML's audio objects opens the device, once.
    static bool null_output = chooseNullOutputWithoutDevice();
    if (null_output) {
        std::lock_guard<std::mutex> guard(p_filter->lock);
        p_filter->missing_device = true;
    }
}

AudioErrorFilter::AudioErrorFilter(std::streambuf *p_new_target)
    : p_target(p_new_target), owner(std::this_thread::get_id()), missing_device(false), dropped_reports(0) {}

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
    xsputn(&c, 1);
    return ch;
}

std::streamsize AudioErrorFilter::xsputn(const char *s, std::streamsize count) {
    std::lock_guard<std::mutex> guard(lock);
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
            if (first != std::string::npos && !startsWith(text, "Expression:") &&
                !startsWith(text, "Error description:"))
                writer.report += " " + text.substr(first);
        }
        return;
    }
    if (startsWith(text, "An internal OpenAL call failed")) {
        writer.in_report = true;
        writer.first_report = ++dropped_reports == 1;
        writer.report = text;
        return;
    }
    if (startsWith(text, "Failed to open the audio device") ||
        startsWith(text, "Failed to create the audio context")) {
        if (!missing_device) note(NO_DEVICE_WARNING);
        missing_device = true;
        return;
    }
    if (!p_target) return;
    p_target->sputn(text.data(), static_cast<std::streamsize>(text.size()));
    p_target->sputc('\n');
}

void AudioErrorFilter::note(const std::string &text) {
    if (std::this_thread::get_id() != owner) return;
    LogManager::getInstance().writeLog("%s", text.c_str());
}

}  // namespace zk

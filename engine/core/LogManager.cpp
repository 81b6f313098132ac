/*
 * Formats log lines and sends them to the main log, an optional echo stream or separately named
 * files. Both writeLog forms pass through writeMain, which handles the echo, while writeMyLog
 * picks its target with namedFile and skips the echo; all of them end in writeLine, which adds the
 * prefix and newline. A null target means standard error, so messages still appear before startUp,
 * after shutDown or when a file could not be opened. The files stay open until shutDown or the
 * destructor closes them.
 */
#include "LogManager.h"

#include "Config.h"
#include "GameManager.h"

#include <cstdlib>  // std::getenv
#include <ctime>

namespace zk {

const char *getTimeString() {
    static char time_string[32];
    std::time_t now = std::time(nullptr);
    std::tm local_time;
    if (now == static_cast<std::time_t>(-1) || !localtime_r(&now, &local_time)) return "(time error)";
    std::snprintf(time_string, sizeof(time_string), "%02d:%02d:%02d", local_time.tm_hour, local_time.tm_min,
                  local_time.tm_sec);
    return time_string;
}

LogManager::LogManager()
    : p_echo(nullptr),
      do_flush(false),
      log_level(0),
      log_time_string(true),
      log_step_count(true),
      p_f(nullptr) {
    setType("LogManager");
}

LogManager &LogManager::getInstance() {
    static LogManager log_manager;
    return log_manager;
}

// Covers a run that ends without shutDown; after shutDown, p_f is null and the map is empty, so
// nothing is closed twice.
LogManager::~LogManager() {
    if (p_f) std::fclose(p_f);
    for (auto &named : named_files) {
        if (named.second) std::fclose(named.second);
    }
}

int LogManager::startUp() {
    if (isStarted()) {
        writeLog("LogManager::startup(): Warning! LogManager already started.");
        return -1;
    }
    std::string log_filename = getMainFileName();
    p_f = std::fopen(log_filename.c_str(), "w");
    if (!p_f) {
        // p_f is null here, so this warning goes to standard error.
        writeLog("LogManager::startup(): Warning! Unable to open file '%s'.", log_filename.c_str());
        return -1;
    }
    file_name = log_filename;
    Manager::startUp();
    writeLog(5, "LogManager::startUp(): successfully started.");
    return 0;
}

void LogManager::shutDown() {
    Manager::shutDown();
    // Logged before the file is closed so that it still lands there; clearing p_f afterwards sends
    // later lines to standard error.
    writeLog(5, "LogManager::shutDown(): successfully stopped.");
    if (p_f) {
        std::fclose(p_f);
        p_f = nullptr;
    }
    for (auto &named : named_files) {
        if (named.second) std::fclose(named.second);
    }
    named_files.clear();
}

std::string LogManager::getMainFileName() const {
    if (p_f) return file_name;
    const char *env_name = std::getenv("ZELKOR_LOG");
    // A variable that is set but empty still overrides the configuration.
    return env_name ? env_name : Config::getInstance().getLogFile();
}

void LogManager::setFlush(bool new_do_flush) { do_flush = new_do_flush; }

// Named files are not flushed here; they are written out as their buffers fill, on close, or per
// line with setFlush.
int LogManager::flush() const { return std::fflush(p_f ? p_f : stderr) == EOF ? -1 : 0; }

void LogManager::setLogLevel(int new_log_level) { log_level = new_log_level; }

int LogManager::getLogLevel() const { return log_level; }

void LogManager::setLogTimeString(bool new_log_time_string) { log_time_string = new_log_time_string; }

void LogManager::setLogStepCount(bool new_log_step_count) { log_step_count = new_log_step_count; }

// Returns only the message's length: "12:00:00    7 hello" gives 5, without prefix or newline. A
// failed part does not stop the rest from being written, but makes the result -1.
int LogManager::writeLine(std::FILE *p_target, const char *fmt, va_list args) const {
    if (!p_target) p_target = stderr;
    bool failed = false;
    if (log_time_string && std::fprintf(p_target, "%s ", getTimeString()) < 0) failed = true;
    if (log_step_count && std::fprintf(p_target, "%4d ", GameManager::getInstance().getStepCount()) < 0) {
        failed = true;
    }
    int written = std::vfprintf(p_target, fmt, args);
    if (written < 0) failed = true;
    if (std::fputc('\n', p_target) == EOF) failed = true;
    if (do_flush && std::fflush(p_target) == EOF) failed = true;
    return failed ? -1 : written;
}

// The stream stays the caller's: it is never closed here, so it must remain open until the echo is
// turned off.
void LogManager::setEcho(std::FILE *p_stream) { p_echo = p_stream; }

std::string LogManager::getFileName() const { return p_f ? file_name : std::string(); }

int LogManager::getFileDescriptor() const { return p_f ? fileno(p_f) : -1; }

int LogManager::writeMain(const char *fmt, va_list args) const {
    // Without a file the line already goes to the standard error stream.
    std::FILE *p_echo_to = (p_echo && p_echo != (p_f ? p_f : stderr)) ? p_echo : nullptr;
#ifdef __EMSCRIPTEN__
    // In a page the browser's console is where a player or a developer looks: every line goes
    // there too (the standard output is the console's log).
    if (!p_echo_to && p_f) p_echo_to = stdout;
#endif
    if (p_echo_to) {
        va_list echo_args;
        // Formatting uses up a va_list, so the echo gets a copy and args stays fresh for the main
        // log.
        va_copy(echo_args, args);
        writeLine(p_echo_to, fmt, echo_args);
        va_end(echo_args);
        // Flushed whatever do_flush says; a failed echo does not affect the returned result.
        std::fflush(p_echo_to);
    }
    return writeLine(p_f, fmt, args);
}

int LogManager::writeLog(int level, const char *fmt, ...) const {
    // At the initial log_level of 0, a level 0 line is written and a level 1 line is dropped.
    if (level > log_level) return 0;
    va_list args;
    va_start(args, fmt);
    int result = writeMain(fmt, args);
    va_end(args);
    return result;
}

int LogManager::writeLog(const char *fmt, ...) const {
    va_list args;
    va_start(args, fmt);
    int result = writeMain(fmt, args);
    va_end(args);
    return result;
}

std::FILE *LogManager::namedFile(const std::string &file_name) {
    // The environment override is deliberately not consulted: the name is the configured one.
    if (file_name == Config::getInstance().getLogFile()) return p_f;
    auto found = named_files.find(file_name);
    if (found != named_files.end()) return found->second;
    writeLog(5, "File %s is new.", file_name.c_str());
    std::FILE *p_named = std::fopen(file_name.c_str(), "w");
    if (!p_named) writeLog("LogManager::startup(): Warning! Unable to open file '%s'.\n", file_name.c_str());
    // A name that failed is remembered too, so it is not retried on every line.
    named_files[file_name] = p_named;
    return p_named;
}

int LogManager::writeMyLog(std::string file_name, int level, const char *fmt, ...) {
    // Tested before namedFile, so a dropped line neither creates nor empties its file.
    if (level > log_level) return 0;
    std::FILE *p_target = namedFile(file_name);
    va_list args;
    va_start(args, fmt);
    int result = writeLine(p_target, fmt, args);
    va_end(args);
    return result;
}

int LogManager::writeMyLog(std::string file_name, const char *fmt, ...) {
    std::FILE *p_target = namedFile(file_name);
    va_list args;
    va_start(args, fmt);
    int result = writeLine(p_target, fmt, args);
    va_end(args);
    return result;
}

}  // namespace zk

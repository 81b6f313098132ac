#pragma once

#include "Manager.h"

#include <cstdarg>  // va_list
#include <cstdio>   // FILE
#include <map>
#include <string>

namespace zk {

#if defined(__GNUC__)
#define ZK_PRINTF(fmt_index, args_index) __attribute__((format(printf, fmt_index, args_index)))
#else
#define ZK_PRINTF(fmt_index, args_index)
#endif

// The current local time of day as "HH:MM:SS", or "(time error)". The text lives in one static
// buffer that the next call overwrites.
const char *getTimeString();

// Writes the engine's log: one line per message, prefixed by the time of day and the step count.
// Before startUp and after shutDown lines go to the standard error stream.
class LogManager : public Manager {
  public:
    static LogManager &getInstance();
    ~LogManager() override;

    // Opens the log file ("ZELKOR_LOG", else the configured logfile), emptying it. Returns 0, or -1
    // when the file cannot be opened or the manager is already started.
    int startUp() override;
    // Closes the main log and every named log file.
    void shutDown() override;

    // With true every line is written out at once; with false lines wait in the file's buffer.
    void setFlush(bool do_flush = true);
    // Writes out what waits in the main log's buffer. Returns 0, or -1 when the write failed.
    int flush() const;
    void setLogLevel(int new_log_level);
    int getLogLevel() const;
    void setLogTimeString(bool new_log_time_string);
    void setLogStepCount(bool new_log_step_count);
    // Also writes every line of the main log to p_stream (standard error, say) until called again
    // with null. Lines already going to that stream are not doubled.
    void setEcho(std::FILE *p_stream);
    // The name of the main log file, empty while it is not open.
    std::string getFileName() const;
    // The name of the main log file while it is open, else the one startUp opens: "ZELKOR_LOG", else
    // the configured logfile. What messages about the log name.
    std::string getMainFileName() const;
    // The descriptor of the main log file, for output that must land in it (the standard error
    // stream while a terminal shows the game), or -1 while it is not open.
    int getFileDescriptor() const;

    // Writes a printf-style line when log_level is at most the manager's level. Returns the number
    // of message characters, 0 when the level drops the line, -1 when a write failed.
    int writeLog(int log_level, const char *fmt, ...) const ZK_PRINTF(3, 4);
    // Writes a printf-style line whatever the level. Returns as the levelled form.
    int writeLog(const char *fmt, ...) const ZK_PRINTF(2, 3);
    // The same two forms, writing to the named log file (opened once, on first use).
    int writeMyLog(std::string file_name, int log_level, const char *fmt, ...) ZK_PRINTF(4, 5);
    int writeMyLog(std::string file_name, const char *fmt, ...) ZK_PRINTF(3, 4);

  private:
    LogManager();
    LogManager(const LogManager &) = delete;
    LogManager &operator=(const LogManager &) = delete;

    int writeLine(std::FILE *p_target, const char *fmt, va_list args) const;
    int writeMain(const char *fmt, va_list args) const;
    std::FILE *namedFile(const std::string &file_name);

    std::FILE *p_echo;
    bool do_flush;
    int log_level;
    bool log_time_string;
    bool log_step_count;
    std::FILE *p_f;
    std::string file_name;
    std::map<std::string, std::FILE *> named_files;
};

}  // namespace zk

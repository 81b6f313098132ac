#include "TerminalSession.h"

#include <csignal>
#include <fcntl.h>      // open
#include <sys/ioctl.h>  // ioctl, TIOCGWINSZ
#include <termios.h>
#include <unistd.h>  // isatty, write

namespace zk {

namespace {

// Alternate screen, hidden cursor, no line wrap (so the bottom-right cell never scrolls), button
// and motion reports in SGR form, plain colours, an empty screen.
const char ENTER_SEQUENCE[] = "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1000h\x1b[?1003h\x1b[?1006h\x1b[0m\x1b[2J";
// The cursor is shown on both screens: some terminals give the normal screen back with the
// cursor state it had when the alternate screen was entered, others keep the current one.
const char RESTORE_SEQUENCE[] =
    "\x1b[0m\x1b[?1006l\x1b[?1003l\x1b[?1000l\x1b[?7h\x1b[?25h\x1b[?1049l\x1b[?25h";

const int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};
const int CRASH_SIGNAL_COUNT = sizeof CRASH_SIGNALS / sizeof CRASH_SIGNALS[0];

// Shared with the signal handlers, which may touch nothing else.
volatile std::sig_atomic_t session_active = 0;
volatile std::sig_atomic_t resize_pending = 0;
int session_in_fd = -1;
int session_out_fd = -1;
// The standard error stream as it was, while it is kept off the terminal; -1 otherwise.
int saved_stderr = -1;
bool modes_saved = false;
struct termios saved_modes;
struct sigaction previous_crash[CRASH_SIGNAL_COUNT];
struct sigaction previous_winch;

void writeRestore() {
    // First, so that what a crash reports reaches the terminal after the screen is back.
    if (saved_stderr >= 0) dup2(saved_stderr, STDERR_FILENO);
    // Nothing to do about a short write from inside a crash.
    ssize_t ignored = write(session_out_fd, RESTORE_SEQUENCE, sizeof RESTORE_SEQUENCE - 1);
    (void)ignored;
    if (modes_saved) tcsetattr(session_in_fd, TCSANOW, &saved_modes);
}

void onCrash(int sig, siginfo_t *info, void *) {
    if (session_active) {
        session_active = 0;
        writeRestore();
    }
    // The handler that was there before (the default, or a sanitizer's) deals with the crash: a
    // fault happens again when the handler returns, a sent signal is sent again.
    for (int i = 0; i < CRASH_SIGNAL_COUNT; i++) {
        if (CRASH_SIGNALS[i] == sig) sigaction(sig, &previous_crash[i], nullptr);
    }
    if (!info || info->si_code <= 0) raise(sig);
}

void onResize(int) { resize_pending = 1; }

}  // namespace

TerminalSession::TerminalSession() : active(false) {}

TerminalSession::~TerminalSession() { leave(); }

int TerminalSession::enter(int in_fd, int out_fd) {
    if (active || session_active || !isatty(out_fd)) return -1;
    session_in_fd = in_fd;
    session_out_fd = out_fd;
    modes_saved = isatty(in_fd) && tcgetattr(in_fd, &saved_modes) == 0;
    if (modes_saved) {
        struct termios raw = saved_modes;
        // Raw bytes, no echo, reads that never block; Ctrl-C still interrupts (ISIG stays), but
        // Ctrl-Z would stop the game with the terminal still raw, so it is turned off.
        raw.c_iflag &=
            ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
        raw.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        raw.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN);
        raw.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
        raw.c_cflag |= CS8;
        raw.c_cc[VMIN] = 0;
        raw.c_cc[VTIME] = 0;
        raw.c_cc[VSUSP] = _POSIX_VDISABLE;
        tcsetattr(in_fd, TCSANOW, &raw);
    }

    struct sigaction crash = {};
    crash.sa_sigaction = onCrash;
    crash.sa_flags = SA_SIGINFO | SA_NODEFER;
    sigemptyset(&crash.sa_mask);
    for (int i = 0; i < CRASH_SIGNAL_COUNT; i++) sigaction(CRASH_SIGNALS[i], &crash, &previous_crash[i]);
    struct sigaction resize = {};
    resize.sa_handler = onResize;
    resize.sa_flags = SA_RESTART;
    sigemptyset(&resize.sa_mask);
    sigaction(SIGWINCH, &resize, &previous_winch);
    resize_pending = 0;

    // Messages that libraries write to the standard error stream (an audio library without a sound
    // device, for one) would land in the middle of the picture and its escape sequences.
    if (isatty(STDERR_FILENO)) {
        int null_fd = open("/dev/null", O_WRONLY);
        if (null_fd >= 0) {
            saved_stderr = dup(STDERR_FILENO);
            if (saved_stderr >= 0) dup2(null_fd, STDERR_FILENO);
            close(null_fd);
        }
    }

    ssize_t ignored = write(out_fd, ENTER_SEQUENCE, sizeof ENTER_SEQUENCE - 1);
    (void)ignored;
    active = true;
    session_active = 1;
    return 0;
}

void TerminalSession::leave() {
    if (!active) return;
    // Marked inactive first: a crash from here on must not restore twice.
    session_active = 0;
    active = false;
    writeRestore();
    if (saved_stderr >= 0) close(saved_stderr);
    saved_stderr = -1;
    for (int i = 0; i < CRASH_SIGNAL_COUNT; i++) sigaction(CRASH_SIGNALS[i], &previous_crash[i], nullptr);
    sigaction(SIGWINCH, &previous_winch, nullptr);
}

bool TerminalSession::isActive() const { return active; }

bool TerminalSession::getSize(int &cols, int &rows) const {
    struct winsize size = {};
    if (ioctl(session_out_fd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) return false;
    cols = size.ws_col;
    rows = size.ws_row;
    return true;
}

bool TerminalSession::takeResize() {
    if (!resize_pending) return false;
    resize_pending = 0;
    return true;
}

const char *TerminalSession::restoreSequence() { return RESTORE_SEQUENCE; }

}  // namespace zk

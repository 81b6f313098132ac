#include "TerminalSession.h"

#include <algorithm>  // std::min, std::fill
#include <iterator>   // std::begin, std::end
#include <utility>    // std::pair
#include <cerrno>
#include <csignal>
#include <cstdio>       // std::snprintf
#include <cstdlib>      // std::atexit
#include <cstring>      // std::strlen
#include <fcntl.h>      // open
#include <sys/ioctl.h>  // ioctl, TIOCGWINSZ
#include <termios.h>
#include <unistd.h>  // isatty, write, ttyname_r

// Sanitizers end the program without a signal after their report; they call this hook first. Weak, so
// that builds without a sanitizer link too (the address is then null).
extern "C" void __sanitizer_set_death_callback(void (*callback)(void)) __attribute__((weak));

namespace zk {

namespace {

// Alternate screen, hidden cursor, no line wrap (so the bottom-right cell never scrolls), button
// and motion reports in SGR form, pasted text bracketed (so that it arrives as text, not as keys),
// plain colours, an empty screen.
const char ENTER_SEQUENCE[] =
    "\x1b[?1049h\x1b[?25l\x1b[?7l\x1b[?1000h\x1b[?1003h\x1b[?1006h\x1b[?2004h\x1b[0m\x1b[2J";
// The cursor is shown on both screens: some terminals give the normal screen back with the
// cursor state it had when the alternate screen was entered, others keep the current one. The
// scroll region is one for both screens: reset while still on the alternate one (resetting homes
// the cursor), so that a region a cut-short frame left behind never reaches the shell.
const char RESTORE_SEQUENCE[] =
    "\x1b[0m\x1b[r\x1b[?2004l\x1b[?1006l\x1b[?1003l\x1b[?1000l\x1b[?7h\x1b[?25h\x1b[?1049l\x1b[?25h";

// Signals that report a fault of the program itself: a handler installed before (a sanitizer's) still
// gets them after the terminal is back.
const int CRASH_SIGNALS[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT, SIGTRAP, SIGSYS};
// Every other signal whose default action ends the program. Those a game handles or ignores are its
// own business; the real-time signals are added at run time.
const int ENDING_SIGNALS[] = {SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1,   SIGUSR2, SIGPIPE, SIGALRM, SIGTERM,
                              SIGSTKFLT, SIGXCPU, SIGXFSZ, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR};
// Room for every signal number the system has.
const int SIGNAL_SLOTS = 65;

// Shared with the signal handlers, which may touch nothing else.
volatile std::sig_atomic_t session_active = 0;
volatile std::sig_atomic_t resize_pending = 0;
volatile std::sig_atomic_t redraw_pending = 0;
volatile std::sig_atomic_t suspended = 0;
int session_in_fd = -1;
int session_out_fd = -1;
// The descriptor the game writes to: out_fd's terminal opened anew, or out_fd itself.
int session_write_fd = -1;
bool own_write_fd = false;
// The standard error stream as it was, while it goes elsewhere; -1 otherwise.
int saved_stderr = -1;
bool modes_saved = false;
struct termios saved_modes;
struct termios raw_modes;
// The signal each byte typed sent before the session turned the terminal's signals off; 0 for none.
int typed_signal[256];
// The line written on the terminal after a crash, naming where the standard error stream went.
char error_notice[512];
size_t error_notice_length = 0;
bool handled[SIGNAL_SLOTS];
struct sigaction previous[SIGNAL_SLOTS];
bool exit_hook_installed = false;

void writeAll(int fd, const char *text, size_t length) {
    // Nothing to do about a short write from inside a crash or to a terminal that does not read; a
    // few tries cover a write cut by a signal.
    for (int tries = 0; tries < 8 && length > 0; tries++) {
        ssize_t wrote = write(fd, text, length);
        if (wrote > 0) {
            text += wrote;
            length -= static_cast<size_t>(wrote);
        } else if (wrote < 0 && errno != EINTR) {
            return;
        }
    }
}

void restoreTerminal() {
    writeAll(session_write_fd, RESTORE_SEQUENCE, sizeof RESTORE_SEQUENCE - 1);
    if (modes_saved) tcsetattr(session_in_fd, TCSANOW, &saved_modes);
}

void takeTerminal() {
    if (modes_saved) tcsetattr(session_in_fd, TCSANOW, &raw_modes);
    writeAll(session_write_fd, ENTER_SEQUENCE, sizeof ENTER_SEQUENCE - 1);
}

void restoreStderr() {
    if (saved_stderr >= 0) dup2(saved_stderr, STDERR_FILENO);
}

// For every way out: the terminal back, then, after a crash, a word on where its report went.
void restoreAll(bool crashed) {
    if (!session_active) return;
    session_active = 0;
    int saved_errno = errno;
    restoreTerminal();
    bool redirected = saved_stderr >= 0;
    restoreStderr();
    if (crashed && redirected && error_notice_length > 0)
        writeAll(STDERR_FILENO, error_notice, error_notice_length);
    errno = saved_errno;
}

void onEndingSignal(int sig, siginfo_t *info, void *) {
    restoreAll(true);
    // The handler that was there before (the default, or a sanitizer's) deals with the signal: a
    // fault happens again when the handler returns, anything else is raised again.
    if (sig > 0 && sig < SIGNAL_SLOTS) sigaction(sig, &previous[sig], nullptr);
    bool fault = sig == SIGSEGV || sig == SIGBUS || sig == SIGFPE || sig == SIGILL;
    if (!fault || !info || info->si_code <= 0) raise(sig);
}

void onSanitizerDeath() { restoreAll(true); }

void onExit() { restoreAll(false); }

void onResize(int) { resize_pending = 1; }

void comeBack() {
    if (!suspended) return;
    suspended = 0;
    if (!session_active) return;
    takeTerminal();
    // The size may have changed while stopped, and the screen holds whatever the shell left.
    resize_pending = 1;
    redraw_pending = 1;
}

void onContinue(int) {
    int saved_errno = errno;
    // Stopped by something else than Ctrl-Z (SIGSTOP): the terminal kept its modes, but the shell may
    // have drawn over the picture.
    if (!suspended && session_active) {
        resize_pending = 1;
        redraw_pending = 1;
    }
    comeBack();
    errno = saved_errno;
}

void onStop(int sig) {
    int saved_errno = errno;
    if (session_active) {
        restoreTerminal();
        suspended = 1;
    }
    // Stop as the default action would; the program carries on here once continued.
    struct sigaction ours;
    sigaction(sig, nullptr, &ours);
    struct sigaction stop = {};
    stop.sa_handler = SIG_DFL;
    sigemptyset(&stop.sa_mask);
    sigaction(sig, &stop, nullptr);
    sigset_t just_this;
    sigemptyset(&just_this);
    sigaddset(&just_this, sig);
    sigprocmask(SIG_UNBLOCK, &just_this, nullptr);
    raise(sig);
    sigaction(sig, &ours, nullptr);
    comeBack();
    errno = saved_errno;
}

// Whether sig does what the system does by default: no handler and not ignored.
bool atDefault(int sig) {
    struct sigaction before;
    if (sigaction(sig, nullptr, &before) != 0) return false;
    return (before.sa_flags & SA_SIGINFO) == 0 && before.sa_handler == SIG_DFL;
}

// Puts action on sig, keeping what was there for removeHandlers and the handlers themselves.
void install(int sig, struct sigaction &action, bool only_over_default) {
    if (sig <= 0 || sig >= SIGNAL_SLOTS || (only_over_default && !atDefault(sig))) return;
    sigemptyset(&action.sa_mask);
    if (sigaction(sig, &action, &previous[sig]) == 0) handled[sig] = true;
}

void installHandlers() {
    struct sigaction ending = {};
    ending.sa_sigaction = onEndingSignal;
    ending.sa_flags = SA_SIGINFO | SA_NODEFER;
    for (int sig : CRASH_SIGNALS) install(sig, ending, false);
    for (int sig : ENDING_SIGNALS) install(sig, ending, true);
    for (int sig = SIGRTMIN; sig <= SIGRTMAX; sig++) install(sig, ending, true);

    struct sigaction plain = {};
    plain.sa_flags = SA_RESTART;
    plain.sa_handler = onResize;
    install(SIGWINCH, plain, false);
    // A game started without job control has SIGTSTP ignored, and then Ctrl-Z stays a no-op.
    plain.sa_handler = onStop;
    install(SIGTSTP, plain, true);
    plain.sa_handler = onContinue;
    install(SIGCONT, plain, false);
}

void removeHandlers() {
    for (int sig = 1; sig < SIGNAL_SLOTS; sig++) {
        if (handled[sig]) sigaction(sig, &previous[sig], nullptr);
        handled[sig] = false;
    }
}

void noteSignalCharacters(const struct termios &modes) {
    std::fill(std::begin(typed_signal), std::end(typed_signal), 0);
    if ((modes.c_lflag & ISIG) == 0) return;
    // Assigned in reverse of the terminal's own order of checks, so that a byte bound twice sends what
    // the terminal would have sent.
    const std::pair<int, int> bound[] = {{VSUSP, SIGTSTP}, {VQUIT, SIGQUIT}, {VINTR, SIGINT}};
    for (const auto &entry : bound) {
        cc_t c = modes.c_cc[entry.first];
        if (c != _POSIX_VDISABLE) typed_signal[c] = entry.second;
    }
}

// The terminal of fd opened once more, without blocking: O_NONBLOCK on fd itself would also hold for
// the shell that shares it, after the game.
int openNonBlocking(int fd) {
    char name[256];
    if (ttyname_r(fd, name, sizeof name) != 0) return -1;
    return open(name, O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
}

}  // namespace

TerminalSession::TerminalSession() : active(false) {}

TerminalSession::~TerminalSession() { leave(); }

int TerminalSession::enter(int in_fd, int out_fd, int error_fd, const std::string &error_name) {
    if (active || session_active || !isatty(out_fd)) return -1;
    session_in_fd = in_fd;
    session_out_fd = out_fd;
    session_write_fd = openNonBlocking(out_fd);
    own_write_fd = session_write_fd >= 0;
    if (!own_write_fd) session_write_fd = out_fd;
    modes_saved = isatty(in_fd) && tcgetattr(in_fd, &saved_modes) == 0;
    if (modes_saved) {
        // Raw bytes, no echo, reads that never block, and no signals from the terminal: a signal
        // character inside pasted text would otherwise stop or end the game and hand the rest of the
        // paste to the shell. Typed outside a paste, the input sends them itself (sendSignalOf).
        noteSignalCharacters(saved_modes);
        raw_modes = saved_modes;
        raw_modes.c_iflag &=
            ~static_cast<tcflag_t>(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
        raw_modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
        raw_modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL | ICANON | IEXTEN | ISIG);
        raw_modes.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB);
        raw_modes.c_cflag |= CS8;
        raw_modes.c_cc[VMIN] = 0;
        raw_modes.c_cc[VTIME] = 0;
    }

    resize_pending = 0;
    redraw_pending = 0;
    suspended = 0;
    installHandlers();
    if (!exit_hook_installed) {
        // exit, a return from main, and a sanitizer's report end the program without a signal.
        std::atexit(onExit);
        if (__sanitizer_set_death_callback) __sanitizer_set_death_callback(onSanitizerDeath);
        exit_hook_installed = true;
    }

    // Messages that libraries and crash reports write to the standard error stream would land in
    // the middle of the picture and its escape sequences, and vanish with the alternate screen.
    error_notice_length = 0;
    if (error_fd >= 0 && isatty(STDERR_FILENO)) {
        saved_stderr = fcntl(STDERR_FILENO, F_DUPFD_CLOEXEC, 0);
        if (saved_stderr >= 0) dup2(error_fd, STDERR_FILENO);
        int length = std::snprintf(error_notice, sizeof error_notice,
                                   "Messages written to standard error while the game used the terminal "
                                   "are in %s.\n",
                                   error_name.c_str());
        if (length > 0) error_notice_length = std::min(static_cast<size_t>(length), sizeof error_notice - 1);
    }

    takeTerminal();
    active = true;
    session_active = 1;
    return 0;
}

void TerminalSession::leave() {
    if (!active) return;
    active = false;
    // Marked inactive first: a crash from here on must not restore twice.
    restoreAll(false);
    session_active = 0;
    if (saved_stderr >= 0) close(saved_stderr);
    saved_stderr = -1;
    removeHandlers();
    if (own_write_fd) close(session_write_fd);
    own_write_fd = false;
    session_write_fd = -1;
}

bool TerminalSession::isActive() const { return active; }

int TerminalSession::getOutput() const { return active ? session_write_fd : -1; }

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

bool TerminalSession::takeRedraw() {
    if (!redraw_pending) return false;
    redraw_pending = 0;
    return true;
}

bool TerminalSession::sendSignalOf(unsigned char byte) {
    int sig = typed_signal[byte];
    if (!session_active || !modes_saved || sig == 0) return false;
    // The terminal sent its signals to its whole foreground group (a script that started the game
    // stops with it on Ctrl-Z, and the shell sees the job stopped); the game alone when that group
    // is not its own.
    pid_t group = tcgetpgrp(session_in_fd);
    if (group <= 0 || group != getpgrp() || kill(-group, sig) != 0) raise(sig);
    return true;
}

const char *TerminalSession::restoreSequence() { return RESTORE_SEQUENCE; }

}  // namespace zk

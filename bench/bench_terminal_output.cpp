// Bytes sent to an 80x24 terminal per frame by the engine's terminal display and by ncurses, the
// program every terminal application is judged against, for the same 300 frames of five scenes. Both
// write into a pseudo-terminal (TERM=tmux-256color for ncurses), a reader counts what arrives, and
// both must end on the same screen (checked with the tests' terminal model). The count is of the
// frames after the first. ncurses draws with colour pairs, idlok and leaveok, wnoutrefresh and
// doupdate, as a careful ncurses program does. The table at the end gives the engine's bytes over
// ncurses'. Only this benchmark links ncurses; the engine never does.

#include "Console.h"
#include "TerminalDisplay.h"
#include "TerminalModel.h"

#include <benchmark/benchmark.h>
#include <curses.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>  // openpty
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <functional>
#include <map>
#include <mutex>
#include <sched.h>
#include <string>
#include <thread>
#include <vector>

namespace {

const int COLS = 80;
const int ROWS = 24;
const int FRAMES = 300;

const zk::Rgb BASIC[8] = {{0, 0, 0},   {255, 0, 0},   {0, 255, 0},   {255, 255, 0},
                          {0, 0, 255}, {255, 0, 255}, {0, 255, 255}, {255, 255, 255}};
const zk::Rgb WALL = {0, 255, 0}, FLOOR = {128, 128, 128}, HUD_FG = {255, 255, 0}, HUD_BG = {0, 0, 255};

// A fixed pseudo-random stream, so both sides draw the very same frames.
unsigned next(unsigned &state) {
    state = state * 1664525u + 1013904223u;
    return state >> 8;
}

zk::Cell mapCell(int x, int y) {
    unsigned h = (static_cast<unsigned>(x) * 73856093u) ^ (static_cast<unsigned>(y) * 19349663u);
    h ^= h >> 13;
    zk::Cell cell;
    bool wall = h % 4 == 0 || (x % 12 == 0 && y % 9 != 4);
    cell.ch = wall ? U'#' : U'.';
    cell.fg = wall ? WALL : FLOOR;
    return cell;
}

// The frames of a scene: frame i drawn into grid.
using Scene = std::function<void(zk::Console &grid, int i)>;

void drawMap(zk::Console &grid, int ox, int oy, int first_row) {
    for (int y = first_row; y < ROWS; y++)
        for (int x = 0; x < COLS; x++) grid.set(x, y, mapCell(x + ox, y + oy));
}

void drawHud(zk::Console &grid) {
    const std::string text = " Health 3   Mana 10   Points 120 ";
    for (int x = 0; x < COLS; x++) {
        zk::Cell cell;
        cell.ch = x < static_cast<int>(text.size()) ? static_cast<char32_t>(text[static_cast<size_t>(x)]) : U' ';
        cell.fg = HUD_FG;
        cell.bg = HUD_BG;
        grid.set(x, 0, cell);
    }
}

const std::map<std::string, Scene> &scenes() {
    static const std::map<std::string, Scene> all = {
        {"1-random-8-colours",
         [](zk::Console &grid, int i) {
             unsigned state = static_cast<unsigned>(i) * 7919u + 1u;
             for (int y = 0; y < ROWS; y++) {
                 for (int x = 0; x < COLS; x++) {
                     zk::Cell cell;
                     cell.ch = static_cast<char32_t>('!' + next(state) % 90);
                     cell.fg = BASIC[next(state) % 8];
                     cell.bg = BASIC[next(state) % 8];
                     grid.set(x, y, cell);
                 }
             }
         }},
        {"2-twenty-cells",
         [](zk::Console &grid, int i) {
             if (i == 0) drawMap(grid, 0, 0, 0);
             unsigned state = static_cast<unsigned>(i) * 104729u + 7u;
             for (int n = 0; n < 20; n++) {
                 zk::Cell cell;
                 cell.ch = static_cast<char32_t>('a' + next(state) % 26);
                 cell.fg = BASIC[1 + next(state) % 7];
                 grid.set(static_cast<int>(next(state) % COLS), static_cast<int>(next(state) % ROWS), cell);
             }
         }},
        {"3-scroll-up-hud-fixed",
         [](zk::Console &grid, int i) {
             drawHud(grid);
             drawMap(grid, 0, i, 1);
         }},
        {"4-scroll-left",
         [](zk::Console &grid, int i) {
             drawHud(grid);
             drawMap(grid, i, 0, 1);
         }},
        {"5-sprite-right",
         [](zk::Console &grid, int i) {
             drawHud(grid);
             drawMap(grid, 0, 0, 1);
             const char *sprite[3] = {" O ", "/|\\", "/ \\"};
             for (int y = 0; y < 3; y++) {
                 for (int x = 0; x < 5; x++) {
                     zk::Cell cell;
                     cell.ch = x == 0 || x == 4 ? U'|' : static_cast<char32_t>(sprite[y][x - 1]);
                     cell.fg = BASIC[5];
                     grid.set((5 + i) % (COLS - 5) + x, 10 + y, cell);
                 }
             }
         }},
    };
    return all;
}

// A pseudo-terminal whose every byte is read and counted by a thread of its own.
class CountingPty {
  public:
    CountingPty() {
        struct winsize size = {ROWS, COLS, 0, 0};
        if (openpty(&master, &slave, nullptr, nullptr, &size) != 0) master = slave = -1;
        reader = std::thread([this] {
            char buffer[65536];
            while (!stopping) {
                pollfd p = {master, POLLIN, 0};
                if (poll(&p, 1, 5) <= 0) {
                    // A whole round that found nothing: everything written before it has been read.
                    idle_rounds++;
                    continue;
                }
                ssize_t n = read(master, buffer, sizeof buffer);
                if (n <= 0) break;
                std::lock_guard<std::mutex> lock(mutex);
                received.append(buffer, static_cast<size_t>(n));
                total += n;
            }
        });
    }
    ~CountingPty() {
        stopping = true;
        reader.join();
        close(slave);
        close(master);
    }
    int fd() const { return slave; }
    // Waits until everything written so far has been read, and returns the bytes read.
    long settle() {
        for (;;) {
            int queued = 0;
            ioctl(slave, TIOCOUTQ, &queued);
            if (queued != 0) {
                sched_yield();
                continue;
            }
            // Two idle rounds of the reader after the queue emptied: nothing is left in flight.
            long start = idle_rounds.load();
            while (idle_rounds.load() < start + 2) sched_yield();
            int unread = 0;
            ioctl(master, FIONREAD, &unread);
            ioctl(slave, TIOCOUTQ, &queued);
            if (queued == 0 && unread == 0) return total.load();
        }
    }
    std::string bytes() {
        std::lock_guard<std::mutex> lock(mutex);
        return received;
    }

  private:
    int master = -1, slave = -1;
    std::thread reader;
    std::mutex mutex;
    std::string received;
    std::atomic<long> total{0};
    std::atomic<long> idle_rounds{0};
    std::atomic<bool> stopping{false};
};

struct Result {
    double bytes_per_frame = 0;
    zk::Console screen;
    std::string unknown;
};
std::map<std::string, Result> engine_results, ncurses_results;

void BM_Engine(benchmark::State &state, const std::string &name) {
    for (auto _ : state) {
        CountingPty pty;
        // Raw output, as the engine's terminal session sets it: a line feed is not made a return too.
        struct termios modes;
        tcgetattr(pty.fd(), &modes);
        cfmakeraw(&modes);
        tcsetattr(pty.fd(), TCSANOW, &modes);
        zk::TerminalDisplay display(pty.fd(), zk::TerminalDisplay::COLORS_256, COLS, ROWS);
        zk::Console grid(COLS, ROWS);
        long after_first = 0;
        for (int i = 0; i < FRAMES; i++) {
            scenes().at(name)(grid, i);
            display.present(grid);
            if (i == 0) after_first = pty.settle();
        }
        long total = pty.settle();
        zktest::TerminalModel model(COLS, ROWS);
        model.feed(pty.bytes());
        if (model.getScreen().text() != grid.text()) state.SkipWithError("the engine's screen is not the last frame");
        engine_results[name] = {static_cast<double>(total - after_first) / (FRAMES - 1), model.getScreen()};
        state.counters["bytes_per_frame"] = engine_results[name].bytes_per_frame;
    }
}

// The colour pair of a foreground and background, made the first time it is asked for.
short pairOf(std::map<std::pair<int, int>, short> &pairs, int fg, int bg) {
    auto found = pairs.find({fg, bg});
    if (found != pairs.end()) return found->second;
    short pair = static_cast<short>(pairs.size() + 1);
    init_pair(pair, static_cast<short>(fg), static_cast<short>(bg));
    pairs[{fg, bg}] = pair;
    return pair;
}

int colorIndex(zk::Rgb rgb) {
    for (int i = 0; i < 8; i++) {
        if (BASIC[i] == rgb) return i;
    }
    return zk::TerminalDisplay::nearest256(rgb);
}

void BM_Ncurses(benchmark::State &state, const std::string &name) {
    for (auto _ : state) {
        CountingPty pty;
        FILE *out = fdopen(dup(pty.fd()), "w");
        FILE *in = fdopen(dup(pty.fd()), "r");
        SCREEN *screen = newterm("tmux-256color", out, in);
        if (!screen) {
            state.SkipWithError("ncurses has no tmux-256color terminal description");
            break;
        }
        set_term(screen);
        start_color();
        idlok(stdscr, TRUE);
        leaveok(stdscr, TRUE);
        std::map<std::pair<int, int>, short> pairs;
        zk::Console grid(COLS, ROWS);
        long after_first = 0;
        for (int i = 0; i < FRAMES; i++) {
            scenes().at(name)(grid, i);
            for (int y = 0; y < ROWS; y++) {
                for (int x = 0; x < COLS; x++) {
                    const zk::Cell &cell = grid.at(x, y);
                    short pair = pairOf(pairs, colorIndex(cell.fg), colorIndex(cell.bg));
                    // The last cell of the screen would scroll it: written by insertion, as curses does.
                    if (x == COLS - 1 && y == ROWS - 1) {
                        mvwinsch(stdscr, y, x, static_cast<chtype>(cell.ch) | COLOR_PAIR(pair));
                    } else {
                        mvwaddch(stdscr, y, x, static_cast<chtype>(cell.ch) | COLOR_PAIR(pair));
                    }
                }
            }
            wnoutrefresh(stdscr);
            doupdate();
            if (i == 0) after_first = pty.settle();
        }
        long total = pty.settle();
        std::string bytes = pty.bytes();
        endwin();
        delscreen(screen);
        fclose(out);
        fclose(in);
        zktest::TerminalModel model(COLS, ROWS);
        model.feed(bytes);
        if (model.getScreen().text() != grid.text()) state.SkipWithError("ncurses' screen is not the last frame");
        ncurses_results[name] = {static_cast<double>(total - after_first) / (FRAMES - 1), model.getScreen(),
                                 model.getUnknown()};
        state.counters["bytes_per_frame"] = ncurses_results[name].bytes_per_frame;
    }
}

void printTable() {
    std::printf("\n%-24s %14s %14s %8s %s\n", "scene", "engine B/frame", "ncurses B/frame", "ratio", "screens");
    for (const auto &entry : scenes()) {
        auto e = engine_results.find(entry.first);
        auto n = ncurses_results.find(entry.first);
        if (e == engine_results.end() || n == ncurses_results.end() || n->second.bytes_per_frame <= 0) continue;
        bool same = true;
        for (int y = 0; y < ROWS && same; y++)
            same = e->second.screen.rowText(y) == n->second.screen.rowText(y);
        std::printf("%-24s %14.1f %14.1f %8.2f %s\n", entry.first.c_str(), e->second.bytes_per_frame,
                    n->second.bytes_per_frame, e->second.bytes_per_frame / n->second.bytes_per_frame,
                    same ? "same" : "DIFFER");
        if (!same && std::getenv("ZK_BENCH_DEBUG")) {
            for (int y = 0; y < ROWS; y++)
                std::printf("%s|\n%s|\n", e->second.screen.rowText(y).c_str(), n->second.screen.rowText(y).c_str());
            std::printf("unknown: %s\n", n->second.unknown.c_str());
        }
    }
}

}  // namespace

int main(int argc, char **argv) {
    for (const auto &entry : scenes()) {
        const std::string name = entry.first;
        benchmark::RegisterBenchmark(("BM_Engine/" + name).c_str(), [name](benchmark::State &s) { BM_Engine(s, name); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("BM_Ncurses/" + name).c_str(), [name](benchmark::State &s) { BM_Ncurses(s, name); })
            ->Iterations(1)
            ->Unit(benchmark::kMillisecond);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    printTable();
    return 0;
}

// Whole-process figures: start-up to the first painted frame, peak resident memory per screen, and
// the program's file size, each against its floor measured in the same run.
//
//   bench_launch startup offscreen ROUNDS PROGRAM FLOOR PROBE_DIR
//   bench_launch startup x11 ROUNDS PROGRAM FLOOR
//   bench_launch memory ROUNDS PROGRAM FLOOR PROBE_DIR
//   bench_launch size PROGRAM PICTURE_DIR
//
// Offscreen, the first frame is told by the probe plugin (probe/BenchProbe.cpp), which Qt loads into
// the unchanged programs. Under X11 nothing is loaded into them: a watcher on the same display sees
// every drawing through the DAMAGE extension and reads the window back after each; the first frame
// is the first moment the window shows what it shows once it has settled (taken from a first,
// unmeasured run of the same program).
#include "ScreenPictures.h"
#include "Stats.h"

#include <QCoreApplication>

#ifdef BENCH_HAVE_XDAMAGE
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#endif

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

extern char** environ;

namespace {

[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "bench_launch: %s\n", what.c_str());
    std::exit(2);
}

long long monotonicNs()
{
    timespec ts {};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

// The cores a child may run on: all of the launcher's own, whichever one core the launcher keeps to.
cpu_set_t childCores;
bool keptToOneCore = false;

// Keeps the launcher, which only waits for its children, on the core it is on, so that every child
// starts on that core; each child gets every core back before it runs the program. Left to the
// scheduler where each child starts, the offscreen start-up figures of one run came out up to 10 ms
// from the next run's, programs and floors each keeping to a level of their own for a whole run
// (floor 20-31 ms, ratio 0.76-1.24 over ten runs); started on one core, 1.09-1.15 in every run.
void keepToOneCore()
{
    if (sched_getaffinity(0, sizeof childCores, &childCores) != 0)
        return;
    const int core = sched_getcpu();
    if (core < 0)
        return;
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    keptToOneCore = sched_setaffinity(0, sizeof one, &one) == 0;
}

struct Child {
    pid_t pid = -1;
    int out = -1; // read end of the probe's pipe, or -1
};

// Starts a program with extra environment; with `probeMode`, a pipe carries the probe's report.
Child spawn(const std::string& program, const std::map<std::string, std::string>& env, bool withPipe)
{
    int fds[2] = {-1, -1};
    if (withPipe && pipe(fds) != 0)
        fail("pipe");
    std::vector<std::string> entries;
    for (char** e = environ; *e; ++e) {
        const std::string entry = *e;
        const std::string key = entry.substr(0, entry.find('='));
        if (!env.count(key))
            entries.push_back(entry);
    }
    for (const auto& [k, v] : env)
        entries.push_back(k + "=" + v);
    if (withPipe)
        entries.push_back("BENCH_PROBE_FD=" + std::to_string(fds[1]));
    std::vector<char*> envp;
    for (auto& e : entries)
        envp.push_back(e.data());
    envp.push_back(nullptr);
    std::string path = program;
    char* argv[] = {path.data(), nullptr};

    const pid_t pid = fork();
    if (pid < 0)
        fail("fork");
    if (pid == 0) {
        if (keptToOneCore)
            sched_setaffinity(0, sizeof childCores, &childCores);
        if (withPipe)
            close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, 1);
        dup2(null, 2);
        execve(path.c_str(), argv, envp.data());
        _exit(127);
    }
    if (withPipe)
        close(fds[1]);
    return {pid, withPipe ? fds[0] : -1};
}

std::string readLine(int fd, int timeoutMs)
{
    std::string line;
    const long long deadline = monotonicNs() + timeoutMs * 1000000LL;
    while (line.find('\n') == std::string::npos) {
        const long long left = (deadline - monotonicNs()) / 1000000;
        if (left <= 0)
            break;
        pollfd p {fd, POLLIN, 0};
        if (poll(&p, 1, int(left)) <= 0)
            break;
        char buf[256];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0)
            break;
        line.append(buf, std::size_t(n));
    }
    return line.substr(0, line.find('\n'));
}

void reap(Child& c, bool kill)
{
    if (c.pid > 0) {
        int status = 0;
        if (!kill) {
            // A probe that reported ends its process at once; give a stuck one two seconds.
            for (int i = 0; i < 200 && waitpid(c.pid, &status, WNOHANG) == 0; ++i)
                usleep(10 * 1000);
            kill = waitpid(c.pid, &status, WNOHANG) == 0;
        }
        if (kill) {
            ::kill(c.pid, SIGKILL);
            waitpid(c.pid, &status, 0);
        }
    }
    if (c.out >= 0)
        close(c.out);
    c = {};
}

std::map<std::string, std::string> probeEnv(const std::string& probeDir, const std::string& mode)
{
    return {{"QT_QPA_PLATFORM", "offscreen"},
            {"QT_PLUGIN_PATH", probeDir},
            {"QT_QPA_GENERIC_PLUGINS", "benchprobe"},
            {"BENCH_PROBE", mode}};
}

struct Frame {
    double ms;
    long hwmKb;
};

Frame probeFirstFrame(const std::string& program, const std::string& probeDir, const std::string& platform,
                      const std::string& floorSize = {})
{
    auto env = probeEnv(probeDir, "first-frame");
    env["QT_QPA_PLATFORM"] = platform;
    if (!floorSize.empty())
        env["BENCH_FLOOR_SIZE"] = floorSize;
    const long long t0 = monotonicNs();
    Child c = spawn(program, env, true);
    const std::string line = readLine(c.out, 20000);
    reap(c, false);
    long long ns = 0;
    long hwm = 0, rss = 0;
    if (std::sscanf(line.c_str(), "FRAME %lld %ld %ld", &ns, &hwm, &rss) != 3)
        fail(program + ": no first frame (" + line + ")");
    return {double(ns - t0) / 1e6, hwm};
}

// ---------------------------------------------------------------- X11

#ifdef BENCH_HAVE_XDAMAGE
int ignoreXError(Display*, XErrorEvent*)
{
    return 0;
}

class Watcher {
public:
    Watcher()
    {
        display_ = XOpenDisplay(nullptr);
        if (!display_)
            fail("no X display");
        XSetErrorHandler(ignoreXError);
        int error = 0;
        if (!XDamageQueryExtension(display_, &damageEvent_, &error))
            fail("the X server has no DAMAGE");
        root_ = DefaultRootWindow(display_);
        XSelectInput(display_, root_, SubstructureNotifyMask);
        damage_ = XDamageCreate(display_, root_, XDamageReportNonEmpty);
        XSync(display_, False);
    }
    ~Watcher() { XCloseDisplay(display_); }

    // Runs the program until its window of the given size shows `reference` (or, without one, until
    // it has shown the same non-uniform picture for settleMs); returns the time from the fork.
    double run(const std::string& program, int width, int height, std::vector<char>* reference)
    {
        drain();
        windows_.clear();
        if (!reference)
            states_.clear();
        const long long t0 = monotonicNs();
        Child child = spawn(program, {}, false);
        const int fd = ConnectionNumber(display_);
        long long seenAt = -1;
        std::vector<char> seen;
        double result = -1;
        bool dirty = false;
        for (;;) {
            while (XPending(display_)) {
                XEvent ev;
                XNextEvent(display_, &ev);
                if (ev.type == CreateNotify && ev.xcreatewindow.parent == root_)
                    windows_.push_back(ev.xcreatewindow.window);
                else if (ev.type == damageEvent_ + XDamageNotify)
                    dirty = true;
            }
            if (dirty) {
                dirty = false;
                XDamageSubtract(display_, damage_, None, None);
                std::vector<char> shot;
                if (grab(width, height, shot)) {
                    if (reference && shot == *reference) {
                        result = double(monotonicNs() - t0) / 1e6;
                        break;
                    }
                    if (!reference && shot != seen && !uniform(shot)) {
                        seen = std::move(shot);
                        seenAt = monotonicNs();
                        states_.push_back(double(seenAt - t0) / 1e6);
                    }
                }
            }
            if (!reference && seenAt > 0 && monotonicNs() - seenAt > 1500 * 1000000LL) {
                result = double(seenAt - t0) / 1e6;
                break;
            }
            if (monotonicNs() - t0 > 20000 * 1000000LL)
                fail(program + ": no settled frame under X11 within 20 s");
            // Events may already wait in Xlib's queue, read while it waited for the image.
            if (XPending(display_) == 0) {
                pollfd p {fd, POLLIN, 0};
                poll(&p, 1, 20);
            }
        }
        if (!reference)
            referenceOut_ = seen;
        reap(child, true);
        // Let the server and the window manager forget the window before the next run.
        usleep(150 * 1000);
        drain();
        return result;
    }
    std::vector<char> lastReference() const { return referenceOut_; }
    // When each different picture of the window first showed, in the last run without a reference.
    std::string states() const
    {
        std::string out;
        for (double ms : states_)
            out += (out.empty() ? "" : ", ") + std::to_string(int(ms)) + " ms";
        return out;
    }

private:
    void drain()
    {
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent ev;
            XNextEvent(display_, &ev);
        }
        XDamageSubtract(display_, damage_, None, None);
        XSync(display_, False);
    }
    static bool uniform(const std::vector<char>& shot)
    {
        for (std::size_t i = 4; i + 4 <= shot.size(); i += 4) {
            if (std::memcmp(&shot[i], &shot[0], 3) != 0)
                return false;
        }
        return true;
    }
    bool grab(int width, int height, std::vector<char>& out)
    {
        for (Window w : windows_) {
            XWindowAttributes a;
            if (!XGetWindowAttributes(display_, w, &a) || a.map_state != IsViewable || a.width != width ||
                a.height != height)
                continue;
            XImage* image = XGetImage(display_, w, 0, 0, unsigned(width), unsigned(height), AllPlanes, ZPixmap);
            if (!image)
                continue;
            out.resize(std::size_t(width) * height * 4);
            const std::size_t row = std::size_t(width) * 4;
            if (image->bits_per_pixel != 32)
                fail("the watcher reads 32-bit screens only");
            for (int y = 0; y < height; ++y)
                std::memcpy(&out[y * row], image->data + std::size_t(y) * image->bytes_per_line, row);
            for (std::size_t i = 3; i < out.size(); i += 4)
                out[i] = 0;
            XDestroyImage(image);
            return true;
        }
        return false;
    }

    Display* display_ = nullptr;
    Window root_ = 0;
    int damageEvent_ = 0;
    Damage damage_ = 0;
    std::vector<Window> windows_;
    std::vector<char> referenceOut_;
    std::vector<double> states_;
};
#endif

// ---------------------------------------------------------------- modes

int startup(const std::string& platform, int rounds, const std::string& program, const std::string& floor,
            const std::string& probeDir)
{
    std::vector<double> prog, flo;
    if (platform == "offscreen") {
        // Under X11 the launcher's watcher works on its core while the child starts there, which
        // slowed the program more than the floor (1.17-1.25 against 1.09-1.14): X11 children start
        // where the scheduler puts them.
        keepToOneCore();
        for (int i = 0; i < 2; ++i) {
            probeFirstFrame(floor, probeDir, "offscreen");
            probeFirstFrame(program, probeDir, "offscreen");
        }
        for (int i = 0; i < rounds; ++i) {
            flo.push_back(probeFirstFrame(floor, probeDir, "offscreen").ms);
            prog.push_back(probeFirstFrame(program, probeDir, "offscreen").ms);
        }
    } else {
#ifndef BENCH_HAVE_XDAMAGE
        fail("built without the X DAMAGE headers (Debian: libxdamage-dev)");
#else
        Watcher watcher;
        std::vector<char> progRef, floorRef;
        watcher.run(program, 441, 191, nullptr);
        progRef = watcher.lastReference();
        const std::string progStates = watcher.states();
        watcher.run(floor, 441, 191, nullptr);
        floorRef = watcher.lastReference();
        std::printf("INFO\tX11 start-up, the window's successive pictures in an unmeasured run: program %s; floor %s "
                    "(the figure is the time to the last)\n", progStates.c_str(), watcher.states().c_str());
        for (int i = 0; i < 2; ++i) {
            watcher.run(floor, 441, 191, &floorRef);
            watcher.run(program, 441, 191, &progRef);
        }
        for (int i = 0; i < rounds; ++i) {
            flo.push_back(watcher.run(floor, 441, 191, &floorRef));
            prog.push_back(watcher.run(program, 441, 191, &progRef));
        }
#endif
    }
    bench::printRow("start-up to the first painted frame", "ms", bench::summarize(prog),
                    "minimal Qt Widgets window 441x191 with one label", bench::summarize(flo), "<= 1.15");
    return 0;
}

std::optional<std::vector<long>> memoryTour(const std::string& program, const std::string& probeDir,
                                            const std::string& platform, const std::string& screen)
{
    auto env = probeEnv(probeDir, "tour:" + screen);
    env["QT_QPA_PLATFORM"] = platform;
    Child c = spawn(program, env, true);
    const std::string line = readLine(c.out, 30000);
    reap(c, false);
    long before = 0, peak = 0, loaded = 0, after = 0, anon0 = 0, anon1 = 0, file0 = 0, file1 = 0;
    const int fields = std::sscanf(line.c_str(), "MEMORY %ld %ld %ld %ld anon %ld > %ld file %ld > %ld", &before, &peak,
                                   &loaded, &after, &anon0, &anon1, &file0, &file1);
    if (fields < 4)
        fail(program + ": no memory report for " + screen + " (" + line + ")");
    if (fields == 8)
        return std::vector<long> {before, peak, loaded, after, anon1 - anon0, file1 - file0};
    return std::vector<long> {before, peak, loaded, after};
}

int memory(int rounds, const std::string& program, const std::string& floor, const std::string& probeDir)
{
    const char* p = std::getenv("QT_QPA_PLATFORM");
    const std::string platform = p && *p ? p : "offscreen";
    for (const std::string& screen : bench::screenNames) {
        const auto form = bench::makeScreen(screen);
        const forms::FormLayout& layout = form->layout();
        const long long bytes = bench::drawnBytes(bench::distinctPictures(layout, 1.0));
        // The minimal program with a window of this screen's client size.
        const QSize client = forms::pixelBox({0, 0, layout.clientWidth, layout.clientHeight}).size();
        const std::string floorSize = std::to_string(client.width()) + "x" + std::to_string(client.height());
        std::vector<double> floorPeak;
        for (int i = 0; i < rounds; ++i)
            floorPeak.push_back(double(probeFirstFrame(floor, probeDir, platform, floorSize).hwmKb));
        const bench::Summary floorBase = bench::summarize(floorPeak);
        std::vector<double> peak, ratioAfter, anonKept, fileKept;
        for (int i = 0; i < rounds; ++i) {
            const auto m = *memoryTour(program, probeDir, platform, screen);
            peak.push_back(double(m[1]));
            if (m[0] > 0 && m[3] > 0)
                ratioAfter.push_back(double(m[3]) / double(m[0]));
            if (m.size() == 6) {
                anonKept.push_back(double(m[4]));
                fileKept.push_back(double(m[5]));
            }
        }
        if (!anonKept.empty())
            std::printf("INFO\tafter unloading %s, resident more than before: %.0f kB anonymous, %.0f kB file pages\n",
                        screen.c_str(), bench::summarize(anonKept).median, bench::summarize(fileKept).median);
        bench::Summary f = floorBase;
        const double add = double(bytes) / 1024.0;
        f.median += add, f.q1 += add, f.q3 += add;
        bench::printRow("peak resident memory, " + screen + " loaded", "kB", bench::summarize(peak),
                        "minimal window " + floorSize + ", its peak + the pictures at drawn size (" +
                            std::to_string(bytes / 1024) + " kB)",
                        f, "<= 1.10");
        if (!ratioAfter.empty()) {
            bench::printRow("resident after unloading " + screen + " / before opening it", "x",
                            bench::summarize(ratioAfter), "1.0 (the same as before)", bench::Summary {1, 1, 1, 1},
                            "<= 1.05");
        }
    }
    return 0;
}

int size(const std::string& program, const std::string& pictureDir)
{
    const double exe = double(std::filesystem::file_size(program));
    double pictures = 0;
    for (const auto& entry : std::filesystem::directory_iterator(pictureDir))
        pictures += double(entry.file_size());
    bench::printRow("program file size", "bytes", {exe, exe, exe, 1}, "the 43 pictures' own files",
                    {pictures, pictures, pictures, 1}, "report");
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    const std::vector<std::string> a(argv + 1, argv + argc);
    if (a.size() >= 5 && a[0] == "startup")
        return startup(a[1], std::atoi(a[2].c_str()), a[3], a[4], a.size() > 5 ? a[5] : "");
    if (a.size() == 5 && a[0] == "memory") {
        QCoreApplication app(argc, argv); // for the pictures' natural sizes
        return memory(std::atoi(a[1].c_str()), a[2], a[3], a[4]);
    }
    if (a.size() == 3 && a[0] == "size")
        return size(a[1], a[2]);
    std::fprintf(stderr, "usage: see the head of bench/launch.cpp\n");
    return 1;
}

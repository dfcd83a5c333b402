// Times the programs' own functions without the profiler: the same code as the programs' (each program's
// library, built with the same flags and no counting hook), called by this driver of the tooling on fresh copies
// of their data, in the thread's CPU time, so that other work on the machine does not count. The programs
// themselves time nothing. One call of the driver is one round over the cases it is given; the report runs
// several rounds, one after the other, so that every case sees the machine as the others do, and takes the
// median and the spread.
//
//     timed CASE ...          one round: each case timed, a line each
//     timed --once CASE ...   each case called once and not timed (for the branch simulator)
//
// A case is METHOD:INPUT:N for sortshow's methods (INPUT: program, sorted, reversed or permutation; tools/inputs.h)
// or FUNCTION:K for seqshow's functions: those that each program's main calls (sortshow_steps.h, seqshow_steps.h,
// which the build writes from main.cpp). Each line printed is the case as given, then the seconds of each call timed:
//
//     bubblesort:program:20000 0.301 0.298
//
// A sort's result is checked on its first call, outside the time: where it is not its input in ascending order,
// the driver prints "wrong METHOD:INPUT:N WHAT" (inputs::wrong) before the case's times, in both modes.
//
// A call shorter than the clock can time well (the iteration, of some nanoseconds) is timed in a batch of calls,
// and the line gives one call's share of each batch. A sort is timed call by call, each on a fresh copy of its input,
// until the round has spent a hundredth of a second on it.
#include "inputs.h"
#include "seqshow_steps.h"
#include "sortshow.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#if defined(_WIN32)
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

namespace {

// Results that the optimiser must not drop as unused.
volatile int sink = 0;

// The CPU time of this thread so far: POSIX's thread clock; on Windows the thread's kernel and user time, which
// the system counts in steps of its scheduler's tick (about 16 ms), so that only the longer calls time well there.
double cpu_seconds()
{
#if defined(_WIN32)
    FILETIME created{}, exited{}, kernel{}, user{};
    GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
    const auto hundreds = [](const FILETIME& t) {
        return static_cast<double>((static_cast<unsigned long long>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
    };
    return (hundreds(kernel) + hundreds(user)) * 1e-7;
#else
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
#endif
}

// A round times a case until it has spent this long on it (at least one call): a sort of a few microseconds is
// then timed hundreds of times, bubble sort of 20 000 numbers once.
const double round_seconds = 0.01;
// A function whose one call takes less than this is timed in batches of calls, of this many.
const double shortest = 1e-4;
const int batch = 10000;

struct Case {
    std::string text;
    int method = -1;   // sortshow's method (inputs::methods), or -1 for seqshow's functions
    std::string input; // program, sorted, reversed or permutation
    int size = 0;
    std::vector<int> data;
    int (*function)(int) = nullptr;
    int argument = 0;
};

long number(const char* text, long largest)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && value >= 1 && value <= largest ? value : 0;
}

// METHOD:INPUT:N or FUNCTION:K, read; false for anything else.
bool parse(const std::string& text, Case& found, int& largest)
{
    const auto first = text.find(':');
    if (first == std::string::npos) {
        return false;
    }
    const std::string name = text.substr(0, first);
    const auto second = text.find(':', first + 1);
    found.text = text;
    if (second == std::string::npos) {
        found.argument = static_cast<int>(number(text.c_str() + first + 1, 46));
        for (int i = 0; i < seqshow_steps::count; i++) {
            if (name == seqshow_steps::names[i]) {
                found.function = seqshow_steps::calls[i];
            }
        }
        return found.function != nullptr && found.argument != 0;
    }
    found.input = text.substr(first + 1, second - first - 1);
    found.size = static_cast<int>(number(text.c_str() + second + 1, 1000000));
    found.method = inputs::method_index(name.c_str());
    if (found.method < 0 || found.size == 0) {
        return false;
    }
    largest = found.size > largest ? found.size : largest;
    return true;
}

int usage()
{
    std::fputs("usage: timed [--once] CASE ... (CASE: METHOD:INPUT:N, INPUT program, sorted, reversed or "
               "permutation, N 1 ... 1000000; or FUNCTION:K, K 1 ... 46)\n",
               stderr);
    return 2;
}

// Each call of a sort on a fresh copy of its input, timed alone.
std::vector<double> time_sort(const Case& c, bool once)
{
    std::vector<double> times;
    std::vector<int> a;
    double spent = 0.0;
    do {
        a = c.data;
        const double start = cpu_seconds();
        inputs::sort(c.method, a.data(), static_cast<int>(a.size()));
        const double took = cpu_seconds() - start;
        if (times.empty()) {
            inputs::report_wrong(inputs::methods[c.method], c.input.c_str(), c.size,
                                 inputs::wrong(c.data, a.data(), static_cast<int>(a.size())));
        }
        times.push_back(took);
        spent += took;
    } while (!once && spent < round_seconds);
    return times;
}

// The recursion call by call; the iteration, far shorter than a reading of the clock, in batches: a function
// whose first call took less than the shortest. That first call is the first time, where calls are timed one by one.
std::vector<double> time_function(const Case& c, bool once)
{
    const auto seconds_of = [&c](int calls) {
        const double start = cpu_seconds();
        for (int k = 0; k < calls; k++) {
            sink = c.function(c.argument);
        }
        return cpu_seconds() - start;
    };
    double spent = seconds_of(1);
    const int calls = spent < shortest ? batch : 1;
    std::vector<double> times;
    if (calls == 1) {
        times.push_back(spent);
    }
    while (!once && (times.empty() || spent < round_seconds)) {
        const double took = seconds_of(calls);
        times.push_back(took / calls);
        spent += took;
    }
    return times;
}

} // namespace

int main(int argc, char** argv)
{
    const bool once = argc > 1 && std::strcmp(argv[1], "--once") == 0;
    std::vector<Case> cases;
    int largest = 1;
    for (int i = once ? 2 : 1; i < argc; i++) {
        Case c;
        if (!parse(argv[i], c, largest)) {
            return usage();
        }
        cases.push_back(c);
    }
    if (cases.empty()) {
        return usage();
    }
    inputs::make_stream(largest);
    for (auto& c : cases) {
        if (c.method >= 0) {
            c.data = inputs::input(inputs::methods[c.method], c.input.c_str(), c.size);
            if (c.data.empty()) {
                return usage();
            }
        }
    }
    for (const auto& c : cases) {
        const auto times = c.method >= 0 ? time_sort(c, once) : time_function(c, once);
        if (!once) {
            std::printf("%s", c.text.c_str());
            for (const double t : times) {
                std::printf(" %.9g", t);
            }
            std::printf("\n");
            // each case as it ends: a run stopped past its time limit shows where it was
            std::fflush(stdout);
        }
    }
    return std::fflush(stdout) == 0 ? 0 : 1;
}

// Runs the programs' own functions at another size than theirs, for the growth of their cost: sortshow's
// methods on n numbers, seqshow's ways of computing F(k), each program's functions those that its main calls, in
// its order (sortshow_steps.h, seqshow_steps.h, which the build writes from main.cpp). The programs keep their
// constants (20000 numbers, F(40)) and their transcripts; this driver calls the same functions in the same order as
// each program's main, from the same source compiled the same way (with the counting hook, or counting lines), so that
// its profile and its line counts are those of the programs' code at that size.
//
//     growth sortshow N            fill and sort N numbers with each method, as sortshow does
//     growth seqshow K             print F(K) by each way, the recursion first
//     growth control INPUT N       sortshow's methods on one control input of N numbers (tools/inputs.h):
//                                  program, sorted, reversed or permutation
//
// Every sort's result is checked: where it is not its input in ascending order, the driver prints a line
// "wrong METHOD:INPUT:N WHAT" (inputs::wrong) and goes on.
#include "inputs.h"
#include "seqshow_steps.h"
#include "sortshow.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

// The largest size it takes: an array of a million numbers, F(46) (the last that fits an int).
long argument(const char* text, long largest)
{
    char* end = nullptr;
    errno = 0;
    const long value = std::strtol(text, &end, 10);
    return end != text && *end == '\0' && errno == 0 && value >= 1 && value <= largest ? value : 0;
}

int usage()
{
    std::fputs("usage: growth sortshow N (1 ... 1000000) | growth seqshow K (1 ... 46) | "
               "growth control INPUT N (INPUT: program, sorted, reversed or permutation)\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && std::strcmp(argv[1], "control") == 0) {
        const int size = static_cast<int>(argument(argv[3], 1000000));
        if (size == 0) {
            return usage();
        }
        inputs::make_stream(size);
        for (int method = 0; method < inputs::method_count; method++) {
            auto a = inputs::input(inputs::methods[method], argv[2], size);
            if (a.empty()) {
                return usage();
            }
            const auto given = a;
            inputs::sort(method, a.data(), size);
            inputs::report_wrong(inputs::methods[method], argv[2], size, inputs::wrong(given, a.data(), size));
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc != 3) {
        return usage();
    }
    if (std::strcmp(argv[1], "sortshow") == 0) {
        const int size = static_cast<int>(argument(argv[2], 1000000));
        if (size == 0) {
            return usage();
        }
        // As sortshow's main: a fresh filling before each method, all from one generator.
        std::vector<int> a(static_cast<std::size_t>(size));
        for (int method = 0; method < inputs::method_count; method++) {
            generujpole(a.data(), size);
            const auto given = a;
            inputs::sort(method, a.data(), size);
            inputs::report_wrong(inputs::methods[method], "program", size, inputs::wrong(given, a.data(), size));
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (std::strcmp(argv[1], "seqshow") == 0) {
        const int k = static_cast<int>(argument(argv[2], 46));
        if (k == 0) {
            return usage();
        }
        for (const auto call : seqshow_steps::calls) {
            std::printf("%i\n", call(k));
        }
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return usage();
}

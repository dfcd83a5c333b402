// Runs the programs' own functions at another size than theirs, for the growth of their cost: sortshow's four
// methods on n numbers, seqshow's two ways of computing F(k). The programs keep their constants (20000 numbers,
// F(40)) and their transcripts; this driver calls the same functions in the same order as each program's main,
// from the same source compiled the same way (with the counting hook, or counting lines), so that its profile
// and its line counts are those of the programs' code at that size.
//
//     growth sortshow N            fill and sort N numbers four times, as sortshow does
//     growth seqshow K             print F(K) by the recursion, then by the iteration
//     growth control INPUT N       sortshow's four methods on one control input of N numbers (tools/inputs.h):
//                                  program, sorted, reversed or permutation
//
// Every sort's result is checked: where it is not its input in ascending order, the driver prints a line
// "wrong METHOD:INPUT:N WHAT" (inputs::wrong) and goes on.
#include "inputs.h"
#include "seqshow.h"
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
        // As sortshow's main: a fresh filling before each method, all four from one generator.
        std::vector<int> a(static_cast<std::size_t>(size));
        std::vector<int> given;
        const auto check = [&](int method) {
            inputs::report_wrong(inputs::methods[method], "program", size, inputs::wrong(given, a.data(), size));
        };
        generujpole(a.data(), size);
        given = a;
        selectsort(a.data(), size);
        check(0);
        generujpole(a.data(), size);
        given = a;
        bubblesort(a.data(), size);
        check(1);
        generujpole(a.data(), size);
        given = a;
        shakersort(a.data(), size);
        check(2);
        generujpole(a.data(), size);
        given = a;
        quicksort(a.data(), 0, size - 1);
        check(3);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (std::strcmp(argv[1], "seqshow") == 0) {
        const int k = static_cast<int>(argument(argv[2], 46));
        if (k == 0) {
            return usage();
        }
        const int r = Fibonacci_rekurzivne(k);
        const int i = Fibonacci_iteraci(k);
        std::printf("%i\n%i\n", r, i);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    return usage();
}

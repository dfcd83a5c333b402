// The data that the tooling's drivers sort: sortshow's own fillings at any size, and the control inputs made
// from them. sortshow fills its array before each method from one generator, so at n numbers method i (in main's
// order) sorts the values i·n ... (i + 1)·n − 1 of the generator's stream; one call of generujpole over m·n
// numbers, m methods, writes that same stream. The methods are main's as it stands (sortshow_steps.h, which the
// build writes from main.cpp). The control inputs hold the order apart from the work the theory fixes:
//
//     program      the method's own filling, as sortshow sorts it
//     sorted       the same values in ascending order (the same comparisons for selectsort and bubblesort)
//     reversed     the same values in descending order
//     permutation  0 ... n − 1 shuffled: every value distinct
#ifndef TOOLS_INPUTS_H
#define TOOLS_INPUTS_H

#include "sortshow.h"
#include "sortshow_steps.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <numeric>
#include <string>
#include <vector>

namespace inputs {

// The order in which sortshow's main runs its methods: the index of each one's filling.
inline const char* const (&methods)[sortshow_steps::count] = sortshow_steps::names;
constexpr int method_count = sortshow_steps::count;

inline int method_index(const char* name)
{
    for (int i = 0; i < method_count; i++) {
        if (std::strcmp(methods[i], name) == 0) {
            return i;
        }
    }
    return -1;
}

// The generator's stream, m·n values for m methods: generujpole keeps its state from call to call, so the stream is
// made once, for the largest size asked, before anything else calls it.
inline std::vector<int>& stream()
{
    static std::vector<int> values;
    return values;
}

inline void make_stream(int largest)
{
    stream().resize(static_cast<std::size_t>(method_count) * static_cast<std::size_t>(largest));
    generujpole(stream().data(), method_count * largest);
}

// A shuffle of 0 ... n − 1 that is the same on every platform: Fisher and Yates's, driven by a 64-bit linear
// congruential generator of its own (Knuth's MMIX constants), so that it takes nothing from sortshow's.
inline std::vector<int> permutation(int n)
{
    std::vector<int> values(static_cast<std::size_t>(n));
    std::iota(values.begin(), values.end(), 0);
    std::uint64_t state = 1;
    for (int i = n - 1; i > 0; i--) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        const int j = static_cast<int>((state >> 33) % static_cast<std::uint64_t>(i + 1));
        std::swap(values[static_cast<std::size_t>(i)], values[static_cast<std::size_t>(j)]);
    }
    return values;
}

// The input of one method at n numbers; empty for an unknown method or input.
inline std::vector<int> input(const char* method, const char* kind, int n)
{
    const int index = method_index(method);
    if (index < 0 || n < 1 || static_cast<std::size_t>(method_count) * static_cast<std::size_t>(n) > stream().size()) {
        return {};
    }
    const auto first = stream().begin() + static_cast<std::ptrdiff_t>(index) * n;
    std::vector<int> values(first, first + n);
    if (std::strcmp(kind, "program") == 0) {
        return values;
    }
    if (std::strcmp(kind, "sorted") == 0) {
        std::sort(values.begin(), values.end());
        return values;
    }
    if (std::strcmp(kind, "reversed") == 0) {
        std::sort(values.begin(), values.end(), std::greater<int>());
        return values;
    }
    if (std::strcmp(kind, "permutation") == 0) {
        return permutation(n);
    }
    return {};
}

// One call of a method on an array of n numbers, as sortshow's main calls it.
inline void sort(int index, int* a, int n)
{
    sortshow_steps::calls[index](a, n);
}

// What is wrong with a sort's result, in one line that the report reads; empty where the result is its input in
// ascending order. The first place where the order breaks:
//
//     unsorted I BEFORE AFTER     a[I] = AFTER follows a[I - 1] = BEFORE, which is larger
//
// or, where the result is in order but not its input's values, the smallest value held another number of times:
//
//     changed VALUE INPUT RESULT  VALUE is INPUT times in the input and RESULT times in the result
inline std::string wrong(const std::vector<int>& input, const int* a, int n)
{
    char line[128] = "";
    for (int i = 1; i < n; i++) {
        if (a[i] < a[i - 1]) {
            std::snprintf(line, sizeof line, "unsorted %d %d %d", i, a[i - 1], a[i]);
            return line;
        }
    }
    std::vector<int> expected(input);
    std::sort(expected.begin(), expected.end());
    for (std::size_t i = 0; i < expected.size(); i++) {
        if (a[i] != expected[i]) {
            // both in order: the smaller of the two values is the one held another number of times
            const int value = std::min(a[i], expected[i]);
            const auto held = [value](const int* first, const int* last) {
                return static_cast<long>(std::count(first, last, value));
            };
            std::snprintf(line, sizeof line, "changed %d %ld %ld", value,
                          held(expected.data(), expected.data() + expected.size()), held(a, a + n));
            return line;
        }
    }
    return "";
}

// The line that a driver prints for a wrong result: "wrong", the case (METHOD:INPUT:N), what is wrong.
inline void report_wrong(const char* method, const char* kind, int n, const std::string& what)
{
    if (!what.empty()) {
        std::printf("wrong %s:%s:%d %s\n", method, kind, n, what.c_str());
    }
}

} // namespace inputs

#endif

// Times the programs' own functions without the profiler, for what the profile
// is too coarse to see: quicksort sorts sortshow's fourth filling in about half a
// millisecond, under the 10 ms of one sample, and the iteration computes F(40) in
// nanoseconds. The functions are the same code as the programs' (each program's
// library, built with the same flags and no counting hook); only this driver
// repeats a call and reads the clock around it. It prints one line per function:
// its name, the seconds of one call (the median of the repeated calls) and how
// many calls were timed.
#include "seqshow.h"
#include "sortshow.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// Results that the optimiser must not drop as unused.
volatile int sink = 0;

double seconds(Clock::duration duration)
{
    return std::chrono::duration<double>(duration).count();
}

// The median of repeated timings of one call: a call preempted by another process
// lands at the top and does not move it.
template <typename Prepare, typename Call> double median(int repeats, Prepare prepare, Call call)
{
    std::vector<double> times;
    for (int k = 0; k < repeats; k++) {
        prepare();
        const auto start = Clock::now();
        call();
        times.push_back(seconds(Clock::now() - start));
    }
    std::nth_element(times.begin(), times.begin() + repeats / 2, times.end());
    return times[repeats / 2];
}

void report(const char* name, double seconds, int repeats)
{
    std::printf("%s %.9g %d\n", name, seconds, repeats);
}

} // namespace

int main()
{
    // sortshow's four fillings, as its run makes them: one generator, four stretches of it.
    const int size = 20000;
    std::vector<std::vector<int>> fillings(4, std::vector<int>(size));
    for (auto& filling : fillings) {
        generujpole(filling.data(), size);
    }
    std::vector<int> a(size);

    const int quick = 201;
    const auto quick_data = [&] { a = fillings[3]; };
    report("quicksort", median(quick, quick_data, [&] { quicksort(a.data(), 0, size - 1); }), quick);
    const auto bubble_data = [&] { a = fillings[1]; };
    report("bubblesort", median(1, bubble_data, [&] { bubblesort(a.data(), size); }), 1);

    // One call of the iteration is shorter than the clock resolves: a batch of
    // calls is timed, and one call takes the batch's share.
    const int batch = 100000;
    const int batches = 21;
    const auto nothing = [] {};
    const auto iterations = [] {
        for (int k = 0; k < batch; k++) {
            sink = Fibonacci_iteraci(40);
        }
    };
    report("Fibonacci_iteraci", median(batches, nothing, iterations) / batch, batches * batch);
    report("Fibonacci_rekurzivne", median(1, nothing, [] { sink = Fibonacci_rekurzivne(40); }), 1);
    return 0;
}

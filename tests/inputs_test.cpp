// The control experiment's inputs (tools/inputs.h): each method's own filling as sortshow makes it, and the same
// values sorted and reversed, and a permutation of 0 ... n - 1, the same on every call.
#include "inputs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

namespace {

class Inputs : public ::testing::Test {
protected:
    static void SetUpTestSuite() { inputs::make_stream(1000); }
};

std::vector<int> sorted_copy(std::vector<int> values)
{
    std::sort(values.begin(), values.end());
    return values;
}

TEST_F(Inputs, EachMethodSortsItsOwnStretchOfTheGeneratorsStream)
{
    // sortshow's values are rand() / 1000 of a generator that starts at 1: the first are 0, 18, 6 (41 / 1000,
    // 18467 / 1000, 6334 / 1000), and method i's filling starts i * n values on
    const auto first = inputs::input("selectsort", "program", 3);
    EXPECT_EQ(first, (std::vector<int>{0, 18, 6}));
    for (int method = 1; method < inputs::method_count; method++) {
        const auto filling = inputs::input(inputs::methods[method], "program", 250);
        const auto whole = inputs::input("selectsort", "program", 1000);
        EXPECT_TRUE(std::equal(filling.begin(), filling.end(), whole.begin() + method * 250))
            << inputs::methods[method];
    }
}

TEST_F(Inputs, SortedAndReversedHoldTheSameValuesInOrder)
{
    for (const char* method : inputs::methods) {
        const auto own = inputs::input(method, "program", 500);
        const auto ascending = inputs::input(method, "sorted", 500);
        const auto descending = inputs::input(method, "reversed", 500);
        EXPECT_EQ(ascending, sorted_copy(own)) << method;
        EXPECT_TRUE(std::is_sorted(descending.begin(), descending.end(), std::greater<int>())) << method;
        EXPECT_EQ(sorted_copy(descending), ascending) << method;
    }
}

TEST_F(Inputs, APermutationHoldsEveryValueOnceAndIsTheSameEachTime)
{
    const auto shuffled = inputs::input("bubblesort", "permutation", 1000);
    std::vector<int> every(1000);
    for (int i = 0; i < 1000; i++) {
        every[static_cast<std::size_t>(i)] = i;
    }
    EXPECT_EQ(sorted_copy(shuffled), every);
    EXPECT_NE(shuffled, every);
    EXPECT_EQ(shuffled, inputs::input("quicksort", "permutation", 1000));
}

TEST_F(Inputs, UnknownMethodsKindsAndSizesBeyondTheStreamGiveNothing)
{
    EXPECT_TRUE(inputs::input("insertsort", "program", 10).empty());
    EXPECT_TRUE(inputs::input("bubblesort", "shuffled", 10).empty());
    EXPECT_TRUE(inputs::input("bubblesort", "program", 1001).empty());
    EXPECT_TRUE(inputs::input("bubblesort", "program", 0).empty());
}

TEST_F(Inputs, EachMethodSortsAsSortshowCallsIt)
{
    for (int method = 0; method < inputs::method_count; method++) {
        for (const char* kind : {"program", "sorted", "reversed", "permutation"}) {
            auto values = inputs::input(inputs::methods[method], kind, 300);
            const auto expected = sorted_copy(values);
            inputs::sort(method, values.data(), static_cast<int>(values.size()));
            EXPECT_EQ(values, expected) << inputs::methods[method] << " on " << kind;
        }
    }
}

// A sort's result judged against its input: the first place the order breaks, or, in order, the smallest value
// held another number of times than in the input.
struct Judged {
    std::vector<int> input;
    std::vector<int> result;
    const char* said;
};

class WrongResult : public ::testing::TestWithParam<Judged> {};

TEST_P(WrongResult, NamesTheFirstPlaceItGoesWrong)
{
    const auto& c = GetParam();
    EXPECT_EQ(inputs::wrong(c.input, c.result.data(), static_cast<int>(c.result.size())), c.said);
}

INSTANTIATE_TEST_SUITE_P(
    Results, WrongResult,
    ::testing::Values(Judged{{3, 1, 2, 1}, {1, 1, 2, 3}, ""}, Judged{{5}, {5}, ""},
                      // an off-by-one: the last number never moved
                      Judged{{32, 3, 7, 9}, {7, 9, 32, 3}, "unsorted 3 32 3"},
                      // descending: broken at the first pair
                      Judged{{1, 3, 2}, {3, 2, 1}, "unsorted 1 3 2"},
                      // in order, but a number copied over another: 2 twice where the input had it once
                      Judged{{3, 1, 2}, {1, 2, 2}, "changed 2 1 2"}, Judged{{3, 1, 2}, {2, 2, 3}, "changed 1 1 0"}));

} // namespace

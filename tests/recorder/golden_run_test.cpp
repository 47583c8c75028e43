// The golden run: the whole trace of the showcase on the shipped data files, line for line.
// When the data files change on purpose, rewrite the golden file (see README.md):
//   cmake --build <build dir> --target regenerate-golden-trace
#include <gtest/gtest.h>

#include "recorder_process.h"

namespace kestova::recorder {
namespace {

using namespace testing;

TEST(GoldenRun, TraceMatchesTheCommittedOne)
{
    std::vector<std::string> const golden = SplitLines(ReadFile(GOLDEN_TRACE));
    ASSERT_FALSE(golden.empty()) << "no golden trace at " GOLDEN_TRACE;
    std::vector<std::string> const actual = TraceOf(KESTOVA_DATA_DIR);
    std::size_t const common = std::min(golden.size(), actual.size());
    for (std::size_t i = 0; i < common; ++i) {
        if (golden[i] != actual[i]) {
            FAIL() << "first difference at line " << i + 1 << "\n  golden: " << golden[i] << "\n  actual: " << actual[i]
                   << "\nIf the data files changed on purpose: cmake --build <build> --target regenerate-golden-trace";
        }
    }
    EXPECT_EQ(actual.size(), golden.size()) << "the traces agree up to line " << common + 1 << ", where one of them ends";
}

}
}

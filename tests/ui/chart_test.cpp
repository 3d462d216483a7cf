#include <gtest/gtest.h>

#include "Chart.h"

namespace sa {
namespace {

TEST(ChartPlaceholder, Builds) { SUCCEED(); }

}  // namespace
}  // namespace sa

#pragma once
// Runs conversion cases as GoogleTest checks.

#include <span>

#include <gtest/gtest.h>

#include "convert/run_conversion.h"
#include "tests/convert/conversion_cases.h"
#include "tests/test_text.h"

namespace mirelune::test {

using ConversionRow = ConversionCase;

// Runs every row through RunConversion and names the rows that differ.
inline void ExpectConversions(std::span<const ConversionRow> rows) {
  for (const ConversionRow& row : rows) {
    EXPECT_EQ(Visible(RunConversion(row.input, row.options)), Visible(row.expected)) << row.name;
  }
}

}  // namespace mirelune::test

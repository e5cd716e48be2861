#pragma once
// Conversion cases as table rows: an input, the options, and the expected result.

#include <string_view>

#include <gtest/gtest.h>

#include "convert/run_conversion.h"
#include "test_text.h"

namespace mirelune::test {

struct ConversionRow {
  const char* name;
  std::u16string_view input;
  std::u16string_view expected;
  ConvertOptions options = {};
};

// Runs every row through RunConversion and names the rows that differ.
template <std::size_t N>
void ExpectConversions(const ConversionRow (&rows)[N]) {
  for (const ConversionRow& row : rows) {
    EXPECT_EQ(Visible(RunConversion(row.input, row.options)), Visible(row.expected)) << row.name;
  }
}

// The window's defaults with one change.
inline ConvertOptions With(void (*change)(ConvertOptions&)) {
  ConvertOptions options;
  change(options);
  return options;
}

}  // namespace mirelune::test

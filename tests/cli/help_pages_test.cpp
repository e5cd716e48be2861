// The manual page and the bash completion are written by hand beside the option and
// format tables; these checks make sure neither forgets an option or a format.

#include <cctype>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "cli/command_line.h"
#include "formats/lyric_formats.h"

namespace mirelune::cli {
namespace {

std::string ReadText(const char* path) {
  std::ifstream file(path, std::ios::binary);
  EXPECT_TRUE(file) << path;
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// `name` as roff writes it in the manual page: every '-' as "\-".
std::string InRoff(std::string_view name) {
  std::string roff;
  for (const char c : name) roff += c == '-' ? std::string("\\-") : std::string(1, c);
  return roff;
}

// True when `word` stands in `text` on its own: no letter, digit or (roff) hyphen joins
// it on either side, so that "\-\-q" is not found inside "\-\-q\-tag", nor "ass" in "pass".
bool HasWord(std::string_view text, std::string_view word) {
  const auto joins = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '-' || c == '_'; };
  for (std::size_t at = text.find(word); at != std::string_view::npos; at = text.find(word, at + 1)) {
    const std::size_t end = at + word.size();
    const bool joinedBefore = at > 0 && joins(text[at - 1]);
    const bool joinedAfter = end < text.size() && (joins(text[end]) || text.substr(end).starts_with("\\-"));
    if (!joinedBefore && !joinedAfter) return true;
  }
  return false;
}

// The words of the first double-quoted string after `marker` in `text`.
std::set<std::string> QuotedWordsAfter(std::string_view text, std::string_view marker) {
  const std::size_t at = text.find(marker);
  EXPECT_NE(at, std::string_view::npos) << marker;
  if (at == std::string_view::npos) return {};
  const std::size_t open = text.find('"', at);
  const std::size_t close = text.find('"', open + 1);
  std::istringstream words{std::string(text.substr(open + 1, close - open - 1))};
  return {std::istream_iterator<std::string>(words), std::istream_iterator<std::string>()};
}

std::set<std::string> FormatNames(bool (*takes)(const formats::LyricFormat&)) {
  std::set<std::string> names;
  for (const formats::LyricFormat& format : formats::LyricFormats()) {
    if (takes(format)) names.emplace(format.name);
  }
  return names;
}

TEST(CliHelpPages, TheManualPageNamesEveryOptionAndFormat) {
  const std::string page = ReadText(MIRELUNE_MANUAL_PAGE);
  for (const std::string_view option : OptionNames()) {
    EXPECT_TRUE(HasWord(page, InRoff(option))) << InRoff(option) << " is missing from the manual page";
  }
  for (const formats::LyricFormat& format : formats::LyricFormats()) {
    EXPECT_TRUE(HasWord(page, format.name)) << "format " << format.name << " is missing from the manual page";
  }
}

TEST(CliHelpPages, TheCompletionOffersExactlyTheOptionsAndFormats) {
  const std::string completion = ReadText(MIRELUNE_BASH_COMPLETION);
  const std::vector<std::string_view> names = OptionNames();
  const std::set<std::string> options(names.begin(), names.end());
  EXPECT_EQ(QuotedWordsAfter(completion, "local options="), options);
  EXPECT_EQ(QuotedWordsAfter(completion, "--from)"),
            FormatNames([](const formats::LyricFormat& format) { return format.read != nullptr; }));
  EXPECT_EQ(QuotedWordsAfter(completion, "--to)"),
            FormatNames([](const formats::LyricFormat& format) { return format.write != nullptr; }));
}

}  // namespace
}  // namespace mirelune::cli

#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <sys/wait.h>

namespace {

// What one run of the converter left behind.
struct Outcome {
  int status = -1;  // exit status; -1 when it did not exit normally
  std::string out;
  std::string err;
};

std::string TempPath(std::string_view name) {
  return testing::TempDir() + "mirelune_convert_test_" + std::to_string(getpid()) + "_" + std::string(name);
}

void WriteFile(const std::string& path, std::string_view bytes) { std::ofstream(path, std::ios::binary) << bytes; }

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The converter run with `arguments` and `input` on its standard input. `refusingOutput`
// names a device to take standard output instead of a file; nothing is read back from it.
Outcome RunConverter(const std::vector<std::string>& arguments, std::string_view input,
                     const char* refusingOutput = nullptr) {
  const std::string outPath = refusingOutput != nullptr ? refusingOutput : TempPath("out");
  const std::string inPath = TempPath("in");
  const std::string errPath = TempPath("err");
  WriteFile(inPath, input);

  std::vector<char*> argv;
  std::string program = MIRELUNE_CONVERT_PATH;
  argv.push_back(program.data());
  std::vector<std::string> copies(arguments);
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  const pid_t child = fork();
  if (child == 0) {
    const int in = open(inPath.c_str(), O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Outcome run;
  int wait = 0;
  if (child < 0 || waitpid(child, &wait, 0) != child) return run;
  if (WIFEXITED(wait)) run.status = WEXITSTATUS(wait);
  if (refusingOutput == nullptr) run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  return run;
}

// Bytes with CR and LF made visible, for failure messages.
std::string Visible(std::string_view bytes) {
  std::string out;
  for (const char c : bytes) out += c == '\r' ? std::string("␍") : c == '\n' ? std::string("␊") : std::string(1, c);
  return out;
}

std::string WithCrLf(std::string_view lfText) {
  std::string out;
  for (const char c : lfText) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// `text` as UTF-16 bytes, little-endian or big-endian.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string out;
  for (const char16_t c : text) {
    const char low = static_cast<char>(c & 0xFF);
    const char high = static_cast<char>(c >> 8);
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kLyrics = "[00:01:00]abc\n[00:02:00]de\n[00:02:50]f\n\n[00:10:00]xyz\n";
constexpr std::string_view kScript = "[00:01:00]abc\\_w[850]de\\_w[400]f\n[00:10:00]xyz\n";

TEST(CliMireluneConvert, ConvertsInTheInputsOwnForm) {
  const std::string file = TempPath("lyrics.txt");
  struct Row {
    const char* name;
    std::vector<std::string> arguments;  // "FILE" stands for a file holding the input
    std::string input;
    std::string output;
  };
  const Row rows[] = {
      {"LF text from standard input", {}, std::string(kLyrics), std::string(kScript)},
      {"LF text from a file", {"FILE"}, std::string(kLyrics), std::string(kScript)},
      {"dash reads standard input", {"-"}, std::string(kLyrics), std::string(kScript)},
      {"CR LF text byte for byte", {"FILE"}, WithCrLf(kLyrics), WithCrLf(kScript)},
      {"byte-order mark and LF",
       {},
       std::string(kBom) + std::string(kLyrics),
       std::string(kBom) + std::string(kScript)},
      {"byte-order mark and CR LF",
       {"FILE"},
       std::string(kBom) + WithCrLf(kLyrics),
       std::string(kBom) + WithCrLf(kScript)},
      {"no final line break", {}, "[00:01:00]abc\n[00:02:00]de", "[00:01:00]abc\\_w[850]de\n"},
      {"empty input", {}, "", "\n"},
      {"options reach the conversion",
       {"--normal-wait", "--speed", "50"},
       std::string(kLyrics),
       "[00:01:00]abc\\w9\\w8de\\w8f\n[00:10:00]xyz\n"},
      {"reverse", {"--reverse"}, "[00:01:00]ab\\_w[500]c\n", "[00:01:00]a\n[00:01:05]b\n[00:01:60]c\n\n"},
      {"segment, multi-byte characters", {"--segment", "--"}, "さくらんぼ\n", "さ\nく\nら\nん\nぼ\n\n\n"},
      {"Shift_JIS in and out",
       {"--encoding", "Shift_JIS", "FILE"},
       "[00:01:00]\x82\xA0\n[00:02:00]\x82\xA2\n",
       "[00:01:00]\x82\xA0\\_w[950]\x82\xA2\n"},
      {"CP932 with CR LF",
       {"--encoding=CP932"},
       "[00:01:00]\x82\xA0\r\n[00:02:00]\x82\xA2\r\n",
       "[00:01:00]\x82\xA0\\_w[950]\x82\xA2\r\n"},
      {"EUC-JP in and out",
       {"--encoding", "EUC-JP"},
       "[00:01:00]\xA4\xA2\n[00:02:00]\xA4\xA4\n",
       "[00:01:00]\xA4\xA2\\_w[950]\xA4\xA4\n"},
      {"UTF-16LE found by its mark",
       {},
       Utf16(u"\uFEFF[00:01:00]あ\r\n[00:02:00]い\r\n", false),
       Utf16(u"\uFEFF[00:01:00]あ\\_w[950]い\r\n", false)},
      {"UTF-16BE named, LF lines",
       {"--encoding", "UTF-16", "FILE"},
       Utf16(u"\uFEFF[00:01:00]あ\n[00:02:00]い\n", true),
       Utf16(u"\uFEFF[00:01:00]あ\\_w[950]い\n", true)},
      {"UTF-8 named", {"--encoding", "utf8"}, std::string(kLyrics), std::string(kScript)},
  };
  for (const Row& row : rows) {
    std::vector<std::string> arguments = row.arguments;
    for (std::string& argument : arguments) {
      if (argument == "FILE") {
        argument = file;
        WriteFile(file, row.input);
      }
    }
    const Outcome run = RunConverter(arguments, row.input);
    EXPECT_EQ(run.status, 0) << row.name << ": " << run.err;
    EXPECT_EQ(run.out, row.output) << row.name << ": got " << Visible(run.out) << ", wanted " << Visible(row.output);
    EXPECT_EQ(run.err, "") << row.name;
  }
}

TEST(CliMireluneConvert, RefusesBadUsageAndInputWithNoOutput) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string_view message;  // part of the one line on standard error
  };
  const Row rows[] = {
      {"invalid UTF-8 names its offset", {}, "[00:01:00]a\xC3(\n", "standard input: invalid UTF-8 at byte offset 11"},
      {"offset counts the byte-order mark", {}, std::string(kBom) + "ab\xED\xA0\x80", "at byte offset 5"},
      {"unknown option", {"--bogus"}, std::string(kLyrics), "unknown option '--bogus'"},
      {"speed above 200", {"--speed=201"}, std::string(kLyrics), "speed '201' is outside 0 to 200"},
      {"speed not a number", {"--speed", "fast"}, std::string(kLyrics), "speed 'fast' is not a number"},
      {"missing speed value", {"--speed"}, std::string(kLyrics), "option '--speed' needs a value"},
      {"missing file", {TempPath("no such file")}, "", "No such file or directory"},
      {"directory as file", {"/"}, "", "cannot read '/'"},
      {"two files", {"a", "b"}, "", "more than one input file"},
      {"invalid Shift_JIS names its offset",
       {"--encoding", "Shift_JIS"},
       "[00:01:00]\x82\xA0\x80\n",
       "standard input: invalid Shift_JIS at byte offset 12"},
      {"truncated EUC-JP",
       {"--encoding", "EUC-JP"},
       "ab\xA4",
       "invalid EUC-JP at byte offset 2 (a truncated sequence)"},
      {"odd UTF-16 found by its mark",
       {},
       "\xFF\xFE"
       "a",
       "invalid UTF-16LE at byte offset 2"},
      {"UTF-16 without its mark", {"--encoding", "UTF-16"}, Utf16(u"abc", false), "must begin with a byte-order mark"},
      {"unknown encoding", {"--encoding", "KLINGON"}, std::string(kLyrics), "unknown encoding 'KLINGON'"},
  };
  for (const Row& row : rows) {
    const Outcome run = RunConverter(row.arguments, row.input);
    EXPECT_EQ(run.status, 2) << row.name;
    EXPECT_EQ(run.out, "") << row.name;
    EXPECT_TRUE(run.err.starts_with("mirelune-convert: ")) << row.name << ": " << run.err;
    EXPECT_NE(run.err.find(row.message), std::string::npos) << row.name << ": " << run.err;
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << row.name << ": not one line: " << run.err;
  }
}

TEST(CliMireluneConvert, RefusesAResultTooLargeWithNoOutput) {
  // A wait of three thousand years, far past the waits the design is for, written in
  // «\w9» steps of 450 ms.
  const Outcome run = RunConverter({"--normal-wait", "--no-correct"}, "[00:00:00]\\_w[-99999999999999]\n[00:00:01]a\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "mirelune-convert: the conversion cannot complete: its result would be too large\n");
}

TEST(CliMireluneConvert, RefusesAResultTheEncodingCannotWriteWithNoOutput) {
  // The header stage appends a Japanese comment when it cannot place "\_q", and Latin-1 has no kana.
  const Outcome run =
      RunConverter({"--encoding", "ISO-8859-1", "--q-tag"}, "caf\xE9\n@CorviselSakuraScriptLyricsPrimary=\\e\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "mirelune-convert: the result cannot be written in ISO-8859-1: it holds U+30A8 on line 3\n");
}

TEST(CliMireluneConvert, HelpAndVersionGoToStandardOutput) {
  const Outcome help = RunConverter({"--help"}, "");
  EXPECT_EQ(help.status, 0);
  EXPECT_TRUE(help.out.starts_with("Usage: mirelune-convert [options] [FILE]\n")) << help.out;
  EXPECT_NE(help.out.find("--segment"), std::string::npos);

  const Outcome version = RunConverter({"--version"}, "");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("mirelune-convert ") + MIRELUNE_VERSION + "\n");
}

TEST(CliMireluneConvert, ReportsAnOutputThatCannotBeWritten) {
  const Outcome run = RunConverter({}, std::string(kLyrics), "/dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("mirelune-convert: cannot write the output"), std::string::npos) << run.err;
}

}  // namespace

/*
 * End-to-end tests that run the built converter as a child process and check its exit status,
 * standard output and standard error together. RunConverter writes the input to a temporary file
 * and forks. The child points the three standard streams at per-process temporary files, may cap
 * its address space, and execs the program. The parent waits and reads those files back into an
 * Outcome. The tests show four outcomes. A good run writes in the input's own encoding, mark and
 * line breaks. A refused usage or bad input gives status 2, one line on standard error and no
 * output. A result too large, unwritable or short of memory gives status 1. Several tests build
 * the expected text with the in-process conversion library, to show that conversion in pieces on
 * several threads gives what one conversion of the whole text gives.
 */
#include <fcntl.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include "cli/conversion_messages.h"
#include "cli/utf8.h"
#include "convert/late_lines.h"
#include "convert/run_conversion.h"
#include "mirelune_version.h"
#include "service/text_form.h"

// Built with a sanitizer that maps shadow memory: GCC says so with a macro, clang with
// __has_feature.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define MIRELUNE_SHADOW_MEMORY 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
#define MIRELUNE_SHADOW_MEMORY 1
#endif
#endif
#ifndef MIRELUNE_SHADOW_MEMORY
// Defined as 0 when no sanitizer is detected, so that the #if in the out-of-memory test always has
// a value to test.
#define MIRELUNE_SHADOW_MEMORY 0
#endif

namespace {

using mirelune::ConvertOptions;

// What one run of the converter left behind.
struct Outcome {
  int status = -1;  // exit status; -1 when it did not exit normally
  // Empty when refusingOutput is given, since that device is never read back.
  std::string out;
  std::string err;
};

// The process id keeps test processes that run at once apart. Within one process the same name is
// reused, so each run overwrites the files of the one before.
std::string TempPath(std::string_view name) {
  return testing::TempDir() + "mirelune_convert_test_" + std::to_string(getpid()) + "_" + std::string(name);
}

// The temporary stream is flushed and closed at the end of the statement, so the file is complete
// before a child opens it.
void WriteFile(const std::string& path, std::string_view bytes) { std::ofstream(path, std::ios::binary) << bytes; }

// A file that cannot be opened reads as an empty string.
std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// The converter run with `arguments` and `input` on its standard input. `refusingOutput`
// names a device to take standard output instead of a file; nothing is read back from it.
// A nonzero `addressSpace` limits the converter's address space to that many bytes.
Outcome RunConverter(const std::vector<std::string>& arguments, std::string_view input,
                     const char* refusingOutput = nullptr, rlim_t addressSpace = 0) {
  // With refusingOutput set, the child opens that device with O_CREAT and O_TRUNC like any file,
  // and writes fail there rather than at open.
  const std::string outPath = refusingOutput != nullptr ? refusingOutput : TempPath("out");
  const std::string inPath = TempPath("in");
  const std::string errPath = TempPath("err");
  WriteFile(inPath, input);

  std::vector<char*> argv;
  std::string program = MIRELUNE_CONVERT_PATH;
  argv.push_back(program.data());
  // execv wants writable char pointers, so the const arguments are copied. The copies and program
  // stay alive on this frame, which fork duplicates into the child.
  std::vector<std::string> copies(arguments);
  for (std::string& argument : copies) argv.push_back(argument.data());
  argv.push_back(nullptr);

  // Everything the child needs is built before fork. The child then calls only open, dup2,
  // setrlimit, execv and _exit, which are all async-signal-safe.
  const pid_t child = fork();
  if (child == 0) {
    const int in = open(inPath.c_str(), O_RDONLY);
    const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    // 126, 125 and 127 mark failures to set up, to limit or to exec. They stay apart from the
    // converter's own statuses 0, 1 and 2.
    if (in < 0 || out < 0 || err < 0 || dup2(in, 0) < 0 || dup2(out, 1) < 0 || dup2(err, 2) < 0) _exit(126);
    // Soft and hard limits are equal. The limit is set in the child after the redirections, so
    // only the exec'd converter runs under it.
    const rlimit limit{addressSpace, addressSpace};
    if (addressSpace != 0 && setrlimit(RLIMIT_AS, &limit) != 0) _exit(125);
    execv(argv[0], argv.data());
    // Reached only when execv fails.
    _exit(127);
  }
  Outcome run;
  int wait = 0;
  // A failed fork or wait returns status -1 with empty out and err.
  if (child < 0 || waitpid(child, &wait, 0) != child) return run;
  // A child killed by a signal leaves status at -1.
  if (WIFEXITED(wait)) run.status = WEXITSTATUS(wait);
  if (refusingOutput == nullptr) run.out = ReadFile(outPath);
  run.err = ReadFile(errPath);
  return run;
}

// Bytes with CR and LF made visible, for failure messages.
std::string Visible(std::string_view bytes) {
  std::string out;
  // CR and LF are replaced by visible symbols, so a failure message shows which line breaks were
  // written.
  for (const char c : bytes) out += c == '\r' ? std::string("␍") : c == '\n' ? std::string("␊") : std::string(1, c);
  return out;
}

std::string WithCrLf(std::string_view lfText) {
  std::string out;
  // Every LF becomes CR LF. This assumes the text holds no CR already, as the constants below do.
  for (const char c : lfText) out += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return out;
}

// `text` as UTF-16 bytes, little-endian or big-endian.
std::string Utf16(std::u16string_view text, bool bigEndian) {
  std::string out;
  for (const char16_t c : text) {
    const char low = static_cast<char>(c & 0xFF);
    const char high = static_cast<char>(c >> 8);
    // Each char16_t is one code unit split into two bytes. A byte-order mark appears only if the
    // text begins with U+FEFF.
    out += bigEndian ? std::string{high, low} : std::string{low, high};
  }
  return out;
}

// The UTF-8 byte-order mark.
constexpr std::string_view kBom = "\xEF\xBB\xBF";
constexpr std::string_view kLyrics = "[00:01:00]abc\n[00:02:00]de\n[00:02:50]f\n\n[00:10:00]xyz\n";
// kScript is kLyrics converted at the default 50 ms per character. "abc" takes 150 ms of the 1,000
// ms gap before 00:02:00, leaving \_w[850]. "de" takes 100 ms of the 500 ms before 00:02:50,
// leaving \_w[400]. The empty line ends the block, so xyz keeps its own tag.
constexpr std::string_view kScript = "[00:01:00]abc\\_w[850]de\\_w[400]f\n[00:10:00]xyz\n";

// Every successful row must leave standard error empty; notes and warnings would break the third
// check.
TEST(CliMireluneConvert, ConvertsInTheInputsOwnForm) {
  const std::string file = TempPath("lyrics.txt");
  struct Row {
    const char* name;
    std::vector<std::string> arguments;  // "FILE" stands for a file holding the input
    std::string input;
    std::string output;
  };
  // Some rows are worked out by hand. In "a late line's delay is caught up", Hello world takes 550
  // ms at 01:00, so Bonjour runs 550 ms late and itself takes 350 ms. The 9,000 ms gap leaves
  // 8,650, and catching up the 550 leaves 8,100. In "reverse", b comes 50 ms after a, and c after
  // b's 50 ms plus the 500 ms wait, at 01:60. In Shift_JIS, each two-byte character counts as one
  // and takes 50 ms, leaving \_w[950]. Empty input gives a single line break.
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
      {"mixed line breaks: every one ends a line, the first kind is written",
       {},
       "[00:01:00]abc\r\n[00:02:00]de\n[00:03:00]f\n",
       "[00:01:00]abc\\_w[850]de\\_w[900]f\r\n"},
      {"lone CR text stays CR", {}, "[00:01:00]abc\r[00:02:00]de\r", "[00:01:00]abc\\_w[850]de\r"},
      {"a lone CR inside LF text ends a line",
       {},
       "[00:01:00]abc\n[00:02:00]de\r\r[00:03:00]f\n",
       "[00:01:00]abc\\_w[850]de\n[00:03:00]f\n"},
      {"empty input", {}, "", "\n"},
      {"options reach the conversion",
       {"--normal-wait", "--speed", "50"},
       std::string(kLyrics),
       "[00:01:00]abc\\w9\\w8de\\w8f\n[00:10:00]xyz\n"},
      {"a late line's delay is caught up",
       {"--quiet"},
       "[00:01:00]Hello world\n[00:01:00]Bonjour\n[00:10:00]Next\n",
       "[00:01:00]Hello worldBonjour\\_w[8100]Next\n"},
      {"--no-catch-up keeps the full wait",
       {"--no-catch-up", "--quiet"},
       "[00:01:00]Hello world\n[00:01:00]Bonjour\n[00:10:00]Next\n",
       "[00:01:00]Hello worldBonjour\\_w[8650]Next\n"},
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
      {"UTF-16LE with mixed line breaks",
       {"--encoding", "UTF-16LE"},
       Utf16(u"[00:01:00]あ\n[00:02:00]い\r\n[00:03:00]う\r", false),
       Utf16(u"[00:01:00]あ\\_w[950]い\\_w[950]う\n", false)},
      {"LRC read into the forward mode",
       {"--from", "lrc"},
       "[ti:T]\n[00:01.00]ab\n[00:02.00]c\n",
       "//ti:T\n[00:01:00]ab\\n\\_w[850]c\n"},
      {"Enhanced LRC with a mark and CR LF, from a file",
       {"--from=lrc", "FILE"},
       std::string(kBom) + "[00:01.00]<00:01.00>a<00:01.50>b\r\n",
       std::string(kBom) + "[00:01:00]a\\_w[450]b\r\n"},
      {"reverse written as LRC",
       {"--reverse", "--to", "lrc"},
       "//ar:Me\n[00:01:00]ab\\nc\n",
       "[ar:Me]\n\n[00:01.00]ab\n[00:01.15]c\n"},
      {"reverse written as Enhanced LRC in milliseconds",
       {"--reverse", "--to", "elrc", "--precision", "3", "--speed", "33"},
       "[00:01:00]ab\n",
       "[00:01.000]<00:01.000>a<00:01.033>b<00:01.066>\n"},
      {"reverse written as SRT",
       {"--to=srt", "--reverse"},
       "[00:01:00]ab\\nc\n",
       "1\n00:00:01,000 --> 00:00:01,150\nab\n\n2\n00:00:01,150 --> 00:00:06,150\nc\n\n"},
  };
  for (const Row& row : rows) {
    std::vector<std::string> arguments = row.arguments;
    for (std::string& argument : arguments) {
      // "FILE" is swapped for the shared temporary file and the input is written there. Standard
      // input also gets the same bytes.
      if (argument == "FILE") {
        argument = file;
        WriteFile(file, row.input);
      }
    }
    const Outcome run = RunConverter(arguments, row.input);
    // run.err is shown on a nonzero status so the converter's own message explains the failure.
    EXPECT_EQ(run.status, 0) << row.name << ": " << run.err;
    EXPECT_EQ(run.out, row.output) << row.name << ": got " << Visible(run.out) << ", wanted " << Visible(row.output);
    EXPECT_EQ(run.err, "") << row.name;
  }
}

TEST(CliMireluneConvert, WarnsOfLateLinesAfterTheResult) {
  // Line 2 follows a line that takes 1,000 ms in an 800 ms gap; line 3's gap absorbs 50 ms of
  // the delay, and line 4's the rest.
  const std::string input = "[00:01:00]abcdefghijklmnopqrst\n[00:01:80]x\n[00:01:90]y\n[00:03:00]z\n\n[00:04:00]w\n";
  const std::string output = "[00:01:00]abcdefghijklmnopqrstxy\\_w[900]z\n[00:04:00]w\n";
  const std::string warnings =
      "mirelune-convert: warning: line 2: [00:01:80] is shown at 00:02.00, 200 ms late (the text before it takes "
      "1,000 ms to show; the gap is 800 ms)\n"
      "mirelune-convert: warning: line 3: [00:01:90] is shown at 00:02.05, 150 ms late (the line before it is "
      "shown 200 ms late and its text takes 50 ms to show in a gap of 100 ms)\n"
      "mirelune-convert: warning: 2 of 5 lines are shown late, at most 200 ms\n";
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string output;
    std::string err;
  };
  // The CR LF row shows that line numbers and warnings count CR LF as one line break.
  const Row rows[] = {
      {"late lines", {}, input, output, warnings},
      {"quiet", {"--quiet"}, input, output, ""},
      {"CR LF lines count the same", {}, WithCrLf(input), WithCrLf(output), warnings},
      {"on time says nothing", {}, std::string(kLyrics), std::string(kScript), ""},
      {"the reverse mode says nothing",
       {"--reverse"},
       "[00:01:00]ab\\_w[500]c\n",
       "[00:01:00]a\n[00:01:05]b\n[00:01:60]c\n\n",
       ""},
  };
  for (const Row& row : rows) {
    const Outcome run = RunConverter(row.arguments, row.input);
    EXPECT_EQ(run.status, 0) << row.name;
    EXPECT_EQ(run.out, row.output) << row.name << ": got " << Visible(run.out);
    EXPECT_EQ(run.err, row.err) << row.name;
  }
}

// Each message is matched as a substring, and every row must give status 2 with nothing written.
TEST(CliMireluneConvert, RefusesBadUsageAndInputWithNoOutput) {
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string_view message;  // part of the one line on standard error
  };
  // The offsets are counted in bytes from the start. In "[00:01:00]a\xC3(" the bad byte follows
  // the 10-byte tag and the a, at offset 11. With a mark, its 3 bytes and "ab" put the bad
  // sequence at 5.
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
      {"a byte-order mark against the encoding named",
       {"--encoding", "UTF-16BE"},
       Utf16(u"\uFEFF[00:01:00]あ\n", false),
       "standard input: the input begins with the byte-order mark of UTF-16LE, which contradicts --encoding UTF-16BE"},
      {"Shift_JIS read as UTF-8 gets a hint",
       {},
       "[00:01:00]\x82\xA0\n",
       "standard input: invalid UTF-8 at byte offset 10 (a continuation byte without a lead byte) (try --encoding "
       "Shift_JIS, GB18030 or Windows-1252)"},
      {"output option without its file", {"-o"}, std::string(kLyrics), "option '-o' needs a value"},
      {"--from with --reverse",
       {"--from", "lrc", "--reverse"},
       "",
       "option '--from' reads lyric files for the forward"},
      {"--from with --segment", {"--segment", "--from", "lrc"}, "", "cannot go with '--reverse' or '--segment'"},
      {"--to without --reverse", {"--to", "lrc"}, "", "option '--to' writes the reverse mode's result"},
      {"unknown format to read", {"--from", "srt"}, "", "unknown lyric file format 'srt' for '--from' (known: lrc)"},
      {"unknown format to write",
       {"--reverse", "--to", "txt"},
       "",
       "unknown lyric file format 'txt' for '--to' (known: lrc, elrc, ass, srt)"},
      {"precision neither 2 nor 3", {"--reverse", "--to", "lrc", "--precision", "1"}, "", "precision '1' is neither"},
      {"precision without lrc or elrc",
       {"--reverse", "--to", "srt", "--precision", "3"},
       "",
       "option '--precision' needs '--to lrc' or '--to elrc'"},
  };
  for (const Row& row : rows) {
    const Outcome run = RunConverter(row.arguments, row.input);
    EXPECT_EQ(run.status, 2) << row.name;
    EXPECT_EQ(run.out, "") << row.name;
    EXPECT_TRUE(run.err.starts_with("mirelune-convert: ")) << row.name << ": " << run.err;
    EXPECT_NE(run.err.find(row.message), std::string::npos) << row.name << ": " << run.err;
    // The only line break must be the last byte, which proves the message is exactly one line.
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << row.name << ": not one line: " << run.err;
  }
}

TEST(CliMireluneConvert, RefusesAResultTooLargeWithNoOutput) {
  // A wait of three thousand years, far past the waits the design is for, written in
  // «\w9» steps of 450 ms.
  const Outcome run = RunConverter({"--normal-wait", "--no-correct"}, "[00:00:00]\\_w[-99999999999999]\n[00:00:01]a\n");
  // A result too large is status 1, unlike the input faults above, and nothing reaches standard
  // output.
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

// LRC problems only warn: every row still exits 0, and the odd line is kept as a comment, clamped
// to 0 or left out.
TEST(CliMireluneConvert, WarnsAboutAwkwardLrcAndStillConverts) {
  struct Row {
    const char* name;
    std::string input;
    std::string output;
    std::string err;
  };
  const Row rows[] = {
      {"a line without a time tag keeps the next line's time", "[00:01.00]a\njunk\n[00:02.00]b\n[00:03.00]c\n",
       "[00:01:00]a\n//junk\n[00:02:00]b\\n\\_w[900]c\n",
       "mirelune-convert: warning: line 2: \"junk\" does not start with a time tag; it is kept as a comment\n"},
      {"a time the offset takes below 0", "[offset:2000]\n[00:01.00]a\n", "[00:00:00]a\n",
       "mirelune-convert: warning: line 2: [00:01.00] falls before 0 after the offset of 2000 ms; it is read as 0\n"},
      {"a line at 100 minutes is left out, the rest converts", "[00:01.00]a\n[100:00.00]b\n", "[00:01:00]a\n",
       "mirelune-convert: warning: line 2: [100:00.00] is 100 minutes or more, which no time tag can hold; the line "
       "is left out\n"},
  };
  for (const Row& row : rows) {
    const Outcome run = RunConverter({"--from", "lrc"}, row.input);
    EXPECT_EQ(run.status, 0) << row.name;
    EXPECT_EQ(run.out, row.output) << row.name << ": got " << Visible(run.out);
    EXPECT_EQ(run.err, row.err) << row.name;
  }
}

// The UTF-8 path converts in pieces and numbers the lines across them; another encoding
// goes through the whole text at once. Both name the tags the block rule drops.
TEST(CliMireluneConvert, WarnsOfTimeTagsTheBlockRuleDrops) {
  std::string many;
  for (int k = 0; k < 20000; ++k) many += "[00:01:00]a\n\n";
  const std::string dropped = "[00:01:00]one\nno tag\n[00:03:00]two\n";
  const std::string warning = " [00:03:00] is dropped: its block follows a plain line with no empty line before it\n";
  // The same warning and line number are expected from UTF-8 input and from Shift_JIS input.
  for (const std::vector<std::string>& arguments : {std::vector<std::string>{}, {"--encoding", "Shift_JIS"}}) {
    const std::string name = arguments.empty() ? "UTF-8" : "Shift_JIS";
    const Outcome run = RunConverter(arguments, many + dropped);
    EXPECT_EQ(run.status, 0) << name;
    // The dropped tag's text is kept as a plain line after the untagged one.
    EXPECT_TRUE(run.out.ends_with("[00:01:00]one\nno tag\ntwo\n")) << name;
    EXPECT_EQ(run.err, "mirelune-convert: warning: line 40003:" + warning) << name;
  }
}

TEST(CliMireluneConvert, CountsTheWarningsOfAKindPastTwentyUnlessAllAreAsked) {
  std::string junk = "[00:00.00]x\n";
  for (int k = 0; k < 25; ++k) junk += "junk\n";
  // Each block's second line is late.
  std::string late;
  for (int k = 0; k < 22; ++k) late += "[00:01:00]abcdefghijklmnopqrst\n[00:01:80]x\n\n";
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::size_t warnings;
    std::string last;  // the end of standard error
  };
  const Row rows[] = {
      {"twenty, then how many more",
       {"--from", "lrc"},
       junk,
       21,
       "warning: 5 more warnings like the one on line 21 (--all-warnings prints every one)\n"},
      {"every one",
       {"--from", "lrc", "--all-warnings"},
       junk,
       25,
       "line 26: \"junk\" does not start with a time tag; it is kept as a comment\n"},
      {"late lines keep their summary last",
       {},
       late,
       22,
       "warning: 2 more warnings like the one on line 59 (--all-warnings prints every one)\n"
       "mirelune-convert: warning: 22 of 44 lines are shown late, at most 200 ms\n"},
  };
  for (const Row& row : rows) {
    const Outcome run = RunConverter(row.arguments, row.input);
    EXPECT_EQ(run.status, 0) << row.name;
    // Each warning is one line, so counting line breaks counts warnings.
    EXPECT_EQ(static_cast<std::size_t>(std::count(run.err.begin(), run.err.end(), '\n')), row.warnings) << row.name;
    EXPECT_TRUE(run.err.ends_with(row.last)) << row.name << ": " << run.err;
  }
}

TEST(CliMireluneConvert, NamesTheLrcFilesLinesInWarningsThatQuietSilences) {
  // Line 2's words make two lines of the reading; the late one is line 3 of the file.
  const std::string lrc = "[ti:x]\n[00:01.00]<00:01.00>ab<00:01.10>cdefghij\n[00:01.20]b\n[00:1O.00]\n";
  const std::string script = "//ti:x\n[00:01:00]abcdefghij\\nb\n//[00:1O.00]\n";
  const Outcome run = RunConverter({"--from", "lrc"}, lrc);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, script);
  EXPECT_EQ(run.err,
            "mirelune-convert: warning: line 4: [00:1O.00] is no valid time; the line is kept as a comment\n"
            "mirelune-convert: warning: line 3: [00:01.20] is shown at 00:01.55, 350 ms late (the text before it "
            "takes 450 ms to show; the gap is 100 ms)\n"
            "mirelune-convert: warning: 1 of 3 lines are shown late, at most 350 ms\n");

  // --quiet silences every warning yet leaves the result byte for byte as before.
  const Outcome quiet = RunConverter({"--from", "lrc", "--quiet"}, lrc);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, script);
  EXPECT_EQ(quiet.err, "");
}

// The header tag and the empty timed line become comments and waits in the script. Converting back
// restores them, with an empty line after the header tag.
TEST(CliMireluneConvert, AnLrcFileComesBackFromItsScriptWithWhatItHad) {
  const std::string lrc = "[la:ja]\n[00:01.00]a\\w9b\n[00:02.50]\n[00:03.00]c\n";
  const Outcome script = RunConverter({"--from", "lrc"}, lrc);
  EXPECT_EQ(script.status, 0) << script.err;
  // The backslash of \w9 in the lyric text is doubled in the script, so it stays text rather than
  // a wait.
  EXPECT_EQ(script.out, "//la:ja\n//[00:02.50]\n[00:01:00]a\\\\w9b\\n\\_w[1200]\\_w[500]c\n");
  EXPECT_EQ(script.err, "");
  const Outcome back = RunConverter({"--reverse", "--to", "lrc"}, script.out);
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.out, "[la:ja]\n\n[00:01.00]a\\w9b\n[00:02.50]\n[00:03.00]c\n");
}

// The \k values are in centiseconds. a and b take 5 each from 1.00, and the last \k495 runs the
// line on to 6.05.
TEST(CliMireluneConvert, WritesACompleteAssFile) {
  const Outcome run = RunConverter({"--reverse", "--to", "ass"}, "[00:01:00]ab\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("[Script Info]\n")) << run.out;
  EXPECT_TRUE(run.out.ends_with("\nDialogue: 0,0:00:01.00,0:00:06.05,Default,,0,0,0,,{\\k5}a{\\k5}b{\\k495}\n"))
      << run.out;
}

TEST(CliMireluneConvert, HelpAndVersionGoToStandardOutput) {
  const Outcome help = RunConverter({"--help"}, "");
  EXPECT_EQ(help.status, 0);
  // Help and version exit 0 and print to standard output, not standard error.
  EXPECT_TRUE(help.out.starts_with("Usage: mirelune-convert [options] [FILE]\n")) << help.out;
  EXPECT_NE(help.out.find("--segment"), std::string::npos);

  const Outcome version = RunConverter({"--version"}, "");
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, std::string("mirelune-convert ") + mirelune::kMireluneVersion + "\n");
}

TEST(CliMireluneConvert, ReportsAnOutputThatCannotBeWritten) {
  // Every write to /dev/full fails with ENOSPC, so only the output step can fail here, and it must
  // give status 1.
  const Outcome run = RunConverter({}, std::string(kLyrics), "/dev/full");
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("mirelune-convert: cannot write the output"), std::string::npos) << run.err;
}

// Each row's standard error is compared whole, so each note must be one exact line and --quiet
// must drop the notes too.
TEST(CliMireluneConvert, ConvertsAsTheWindowDoesAndSaysWhy) {
  constexpr std::string_view kHeader = "@CorviselSakuraScriptLyricsPrimary=";
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string output;
    std::string err;  // every line on standard error
  };
  const Row rows[] = {
      {"a header that asks for \\_q: the \\_q option and speed 0",
       {},
       std::string(kHeader) + "\\_q%ILYX\\e\n[00:01:00]abc\n[00:02:50]d\n",
       // A header on the first line gets an empty line in front, as in the window.
       "\n" + std::string(kHeader) + "\\_q%ILYX\\e\n[00:01:00]abc\\_w[1500]d\n",
       "mirelune-convert: note: the lyrics header asks for \\_q, so the text is converted with --q-tag and speed 0 "
       "instead of 50, as the window does\n"},
      {"a header without the marker cannot take \\_q",
       {"--q-tag"},
       "[00:01:00]a\n" + std::string(kHeader) + "\\e\n",
       "[00:01:00]a\n" + std::string(kHeader) + "\\e\n// Mireluneエラー(\\_qタグ処理に失敗しました)\n",
       "mirelune-convert: note: the lyrics header holds no %ILYX to put \\_q before; the result ends with the failure "
       "comment line\n"},
      {"--quiet silences the notes too",
       {"--q-tag", "--quiet"},
       "[00:01:00]a\n" + std::string(kHeader) + "\\e\n",
       "[00:01:00]a\n" + std::string(kHeader) + "\\e\n// Mireluneエラー(\\_qタグ処理に失敗しました)\n",
       ""},
      {"a header that takes \\_q says nothing",
       {"--q-tag"},
       "[00:01:00]a\n" + std::string(kHeader) + "%ILYX\n",
       "[00:01:00]a\n" + std::string(kHeader) + "\\_q%ILYX\n",
       ""},
  };
  for (const Row& row : rows) {
    // The first row shows that a header on the first input line gets an empty line in front, and
    // that speed 0 turns the whole 1,500 ms gap to 02:50 into the wait.
    const Outcome run = RunConverter(row.arguments, row.input);
    EXPECT_EQ(run.status, 0) << row.name << ": " << run.err;
    EXPECT_EQ(run.out, row.output) << row.name << ": got " << Visible(run.out);
    EXPECT_EQ(run.err, row.err) << row.name;
  }
}

TEST(CliMireluneConvert, ConvertsLongWaitsWithinTheDesign) {
  // Blocks of 28 bytes, each waiting 5,939,940 ms: 13,199 «\w9» and a «\w8». 600 blocks
  // (16,800 code units) become some 23.8 million, which the design allows; 1,300 become
  // some 51.5 million, more than one piece may write while others convert beside it, so
  // that piece converts again in its turn with all the bound leaves.
  std::string waits;
  // The expected wait is 13,199 steps of \w9 and a closing \w8, built here once and repeated per
  // block.
  for (int step = 0; step < 13199; ++step) waits += "\\w9";
  const std::string block = "[00:00:00]a" + waits + "\\w8b\n";
  for (const std::size_t blocks : {600, 1300}) {
    std::string input;
    for (std::size_t k = 0; k < blocks; ++k) input += "[00:00:00]a\n[98:59:99]b\n\n";
    const Outcome run = RunConverter({"--normal-wait"}, input);
    EXPECT_EQ(run.status, 0) << run.err;
    // Every block converts to the same bytes, so the size alone shows no block was lost or
    // doubled.
    EXPECT_EQ(run.out.size(), blocks * block.size());
    EXPECT_TRUE(run.out.starts_with(block + block));
  }
}

TEST(CliMireluneConvert, HoldsThePiecesTogetherToTheWholeTextsBound) {
  // 4,100 of the blocks above (114,800 code units, two pieces) become some 162.4 million
  // code units: each piece stays within the bound, and so would both together within
  // the bound for twice the bytes, which the pieces are held to until the whole text is
  // read; the whole text's bound, 161.0 million, refuses them, as the window does.
  std::string input;
  for (int k = 0; k < 4100; ++k) input += "[00:00:00]a\n[98:59:99]b\n\n";
  const Outcome run = RunConverter({"--normal-wait"}, input);
  // Status 1 with nothing written, as for the single too-large wait above.
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(run.err, "mirelune-convert: the conversion cannot complete: its result would be too large\n");
}

TEST(CliMireluneConvert, ALargeTextConvertsAsTheWholeTextWould) {
  // Some 400 kB: the converter reads UTF-8 in pieces of 64 kB cut at empty lines, which
  // it converts on several threads and joins in order; that must give what one
  // conversion of the whole decoded text gives.
  const auto lyrics = [](std::u16string text, std::size_t size) {
    for (int k = 0; text.size() < size; ++k) {
      std::u16string tag = u"[00:00:00]";
      // Index 2 is the minutes' last digit, so the tags cycle through ten minutes and fall back.
      // Together with the texts, this yields the late lines the test requires.
      tag[2] = static_cast<char16_t>(u'0' + k % 10);
      text.append(tag).append(u"夜空に浮かぶ\\w9\r\n").append(tag).append(u"\\_qきみの声\n");
      // A lone CR ends a line among LF lines every seventh round.
      if (k % 7 == 0) text.append(u"//note\r");
      // Every third round adds CR LF and LF, an empty line that closes a block, with mixed line
      // breaks.
      text.append(tag).append(u"Shining\n").append(k % 3 == 0 ? u"\r\n\n" : u"\n");
    }
    return text;
  };
  const std::u16string_view header = u"@CorviselSakuraScriptLyricsPrimary=%ILYX\\e\n";
  // The first text begins with a byte-order mark and holds the header early. The second holds it
  // after 100,000 units, away from the first piece, and has no final line break.
  const std::u16string texts[] = {
      lyrics(u"\uFEFF//title\n" + std::u16string(header) + u"\n", 200000),
      // The header in a middle piece, and no line break at the end.
      lyrics(lyrics(u"", 100000) + std::u16string(header), 200000) + u"[00:09:00]end",
  };
  ConvertOptions qTag;
  qTag.QTag = true;
  ConvertOptions normalWait;
  normalWait.NomalWait = true;
  normalWait.CTT = false;
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    ConvertOptions options;
  };
  const Row rows[] = {
      {"defaults", {}, ConvertOptions{}},
      {"q-tag", {"--q-tag"}, qTag},
      {"normal waits, no correction", {"--normal-wait", "--no-correct"}, normalWait},
  };
  for (const std::u16string& text : texts) {
    const std::string input = mirelune::cli::EncodeUtf8(text);
    for (const Row& row : rows) {
      // The expected text is the whole text with its mark and line-break form set aside, converted
      // in one call, and restored to that form.
      const mirelune::FormedText formed = mirelune::ToConversionForm(text);
      const std::string expected = mirelune::cli::EncodeUtf8(
          mirelune::FromConversionForm(mirelune::RunConversion(formed.body, row.options), formed.form));
      // The late lines and dropped tags too, found piece by piece, are those of the whole
      // text, by the same numbers: every one of them.
      std::string warnings;
      for (const std::string& warning :
           mirelune::cli::ForwardWarningLines(mirelune::FindLateLines(formed.body, row.options), true)) {
        warnings += "mirelune-convert: " + warning + "\n";
      }
      std::vector<std::string> arguments = row.arguments;
      // --all-warnings is added so the converter prints every warning, since the list built above
      // is compared whole.
      arguments.push_back("--all-warnings");
      const Outcome run = RunConverter(arguments, input);
      EXPECT_EQ(run.status, 0) << row.name << ": " << run.err;
      // EXPECT_TRUE rather than EXPECT_EQ, so a failure prints the two sizes instead of outputs of
      // several hundred kilobytes.
      EXPECT_TRUE(run.out == expected) << row.name << ": " << run.out.size() << " bytes, wanted " << expected.size();
      // An empty warning list would make the standard error check prove nothing.
      EXPECT_FALSE(warnings.empty()) << row.name << ": the text should have late lines";
      EXPECT_TRUE(run.err == warnings) << row.name << ": " << run.err.substr(0, 300) << "\nwanted\n"
                                       << warnings.substr(0, 300);
    }
  }
}

TEST(CliMireluneConvert, BadBytesAnywhereComeBeforeAResultTooLarge) {
  // A wait far past the design's, in the first piece or a middle one, and a bad byte in
  // the last: the input's fault is named, wherever the pieces were converted.
  std::string lyrics;
  while (lyrics.size() < 100000) lyrics += "[00:01:00]夜空に\n[00:02:00]浮かぶ\n\n";
  const std::string tooLarge = "[00:00:00]\\_w[-99999999999999]\n[00:00:01]a\n\n";
  // The too-large wait goes first in one input and in a middle piece in the other.
  for (const std::string& start : {tooLarge + lyrics, lyrics + tooLarge}) {
    const std::string input = start + lyrics + "[00:09:00]\xC3(\n";
    const Outcome bad = RunConverter({"--normal-wait", "--no-correct"}, input);
    EXPECT_EQ(bad.status, 2);
    EXPECT_EQ(bad.out, "");
    // The bad byte is followed only by "(" and a line break, so its offset is the input size less
    // 3.
    EXPECT_NE(bad.err.find("invalid UTF-8 at byte offset " + std::to_string(input.size() - 3)), std::string::npos)
        << bad.err;
    // The same text without the bad byte must fail as too large instead, with status 1.
    const Outcome large = RunConverter({"--normal-wait", "--no-correct"}, start + lyrics);
    EXPECT_EQ(large.status, 1);
    EXPECT_EQ(large.out, "");
    EXPECT_EQ(large.err, "mirelune-convert: the conversion cannot complete: its result would be too large\n");
  }
}

TEST(CliMireluneConvert, NamesTheFirstBadSequenceWhenALaterPieceHasOneToo) {
  // 200 kB, converted in pieces of 64 kB: the first and the third hold a bad byte each,
  // and the first one found stops the conversion.
  std::string input;
  while (input.size() < 200000) input += "[00:01:00]yozora ni\n[00:02:00]ukabu\n\n";
  // With pieces of 64 kB, offset 10,014 lies in the first piece and 160,047 in the third.
  input[10014] = '\xFF';
  input[160047] = '\xFF';
  const Outcome run = RunConverter({"--encoding", "UTF-8"}, input);
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(run.out, "");
  // The trailing space keeps a longer number that begins with 10014 from matching.
  EXPECT_NE(run.err.find("invalid UTF-8 at byte offset 10014 "), std::string::npos) << run.err;
}

TEST(CliMireluneConvert, HintsAtShiftJisOnlyWhenItReads) {
  // These bytes read as the hinted encodings, so the message adds the hint.
  const Outcome hinted = RunConverter({}, "[00:01:00]\x83\x89\x83\x43\x83\x93\n");
  EXPECT_EQ(hinted.status, 2);
  EXPECT_NE(hinted.err.find("(try --encoding Shift_JIS, GB18030 or Windows-1252)"), std::string::npos) << hinted.err;
  // 81 before a line break is a character in none of them.
  const Outcome plain = RunConverter({}, "[00:01:00]\x81\n");
  EXPECT_EQ(plain.status, 2);
  // Without a reading in any of them, no hint is given.
  EXPECT_EQ(plain.err.find("try --encoding"), std::string::npos) << plain.err;
}

TEST(CliMireluneConvert, SaysWhatItTookTheInputFor) {
  // Shift_JIS of "夜空に浮かぶ星" on 10 lines: enough for its encoding to be told.
  std::string sjis;
  std::string sjisScript = "[00:00:00]";
  for (int line = 0; line < 10; ++line) {
    // Each tag is one second after the last. The seven characters take 350 ms, leaving \_w[650] of
    // each 1,000 ms gap.
    sjis += "[00:0" + std::to_string(line) + ":00]\x96\xE9\x8B\xF3\x82\xC9\x95\x82\x82\xA9\x82\xD4\x90\xAF\n";
    if (line > 0) sjisScript += "\\_w[650]";
    sjisScript += "\x96\xE9\x8B\xF3\x82\xC9\x95\x82\x82\xA9\x82\xD4\x90\xAF";
  }
  sjisScript += "\n";
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::string fileName;  // the input is this file; empty for standard input
    std::string input;
    std::string output;
    std::string err;  // every line on standard error, with FILE for the file's path
  };
  const Row rows[] = {
      {"Shift_JIS read and written as told",
       {},
       "",
       sjis,
       sjisScript,
       "mirelune-convert: note: standard input is not UTF-8; it is read and written as Shift_JIS, which its bytes "
       "show (--encoding NAME chooses another)\n"},
      {"UTF-16LE without a mark stays so",
       {},
       "",
       Utf16(u"[00:01:00]あ\n[00:02:00]い\n", false),
       Utf16(u"[00:01:00]あ\\_w[950]い\n", false),
       "mirelune-convert: note: standard input is not UTF-8; it is read and written as UTF-16LE, which its bytes "
       "show (--encoding NAME chooses another)\n"},
      {"a file named .LRC is read as LRC",
       {},
       "song.LRC",
       "[00:01.00]a\n[00:02.00]b\n",
       "[00:01:00]a\\n\\_w[900]b\n",
       "mirelune-convert: note: FILE is read as LRC, as its name ends in .lrc (as with --from lrc)\n"},
      {"the reverse mode reads an .lrc file as it is",
       {"--reverse"},
       "song.lrc",
       "[00:01:00]ab\n",
       "[00:01:00]a\n[00:01:05]b\n\n",
       ""},
      {"LRC time tags without --from lrc",
       {},
       "",
       "[00:01.00]a\n[00:02.00]b\n",
       "[00:01.00]a\n[00:02.00]b\n",
       "mirelune-convert: note: standard input has LRC time tags ([mm:ss.xx]) and none of the converter's own "
       "([mm:ss:cc]); add --from lrc to read it as an LRC file\n"},
      {"--quiet silences the notes on the input", {"--quiet"}, "song.lrc", "[00:01.00]a\n", "[00:01:00]a\n", ""},
      {"format names in any case", {"--from", "LRC", "--quiet"}, "", "[00:01.00]a\n", "[00:01:00]a\n", ""},
      {"--to with no script line has nothing to write",
       {"--reverse", "--to", "Srt"},
       "",
       "just words\n",
       "",
       "mirelune-convert: warning: the input has no script line (one that opens with a time tag [mm:ss:cc]), so the "
       "srt file holds no lyrics\n"},
  };
  for (const Row& row : rows) {
    std::vector<std::string> arguments = row.arguments;
    // Rows that read standard input leave this path unused.
    const std::string file = TempPath(row.fileName);
    if (!row.fileName.empty()) {
      WriteFile(file, row.input);
      arguments.push_back(file);
    }
    const Outcome run = RunConverter(arguments, row.input);
    std::string err = row.err;
    // "FILE" in the expected text becomes the real path, since the note names the file as it was
    // given.
    if (const std::size_t at = err.find("FILE"); at != std::string::npos) err.replace(at, 4, file);
    EXPECT_EQ(run.status, 0) << row.name << ": " << run.err;
    EXPECT_EQ(run.out, row.output) << row.name << ": got " << Visible(run.out);
    EXPECT_EQ(run.err, err) << row.name;
  }
}

TEST(CliMireluneConvert, WritesAFileWholeOrLeavesItAlone) {
  const std::string file = TempPath("song.txt");
  const std::string directory = testing::TempDir();
  const auto filesLeftBeside = [&directory] {
    // A temporary file that was not renamed would be left as ".mirelune_convert_test_…".
    std::string names;
    // Hidden leftovers of this test's name are listed. "|| true" makes grep's no-match status
    // harmless, and an empty result means none was left.
    FILE* ls = popen(("ls -A " + directory + " | grep '^\\.mirelune_convert_test_' || true").c_str(), "r");
    char buffer[256];
    while (ls != nullptr && fgets(buffer, sizeof buffer, ls) != nullptr) names += buffer;
    if (ls != nullptr) pclose(ls);
    return names;
  };

  // The input file itself as the output: read whole first, then replaced.
  WriteFile(file, kLyrics);
  // An unusual mode is set first, so the replacement can be seen to keep it.
  chmod(file.c_str(), 0640);
  // The same path is input and output, so the file must be read whole before it is replaced.
  Outcome run = RunConverter({file, "-o", file}, "");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "");
  EXPECT_EQ(ReadFile(file), kScript);
  struct stat status {};
  ASSERT_EQ(stat(file.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0640U) << "the file's permissions are kept";

  // Joined to its option, from standard input.
  run = RunConverter({"-o" + file}, kLyrics);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(ReadFile(file), kScript);

  // A failure leaves the file as it was.
  run = RunConverter({"--output=" + file}, "[00:01:00]a\xC3(\n");
  EXPECT_EQ(run.status, 2);
  EXPECT_EQ(ReadFile(file), kScript);
  // A result too large, status 1, must leave it in place too.
  run = RunConverter({"-o", file, "--normal-wait", "--no-correct"}, "[00:00:00]\\_w[-99999999999999]\n[00:00:01]a\n");
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(ReadFile(file), kScript);
  // Neither failure may leave a temporary file beside the target.
  EXPECT_EQ(filesLeftBeside(), "");

  // A file that cannot be made is one line and status 1.
  run = RunConverter({"-o", directory + "no such directory/x.txt"}, kLyrics);
  EXPECT_EQ(run.status, 1);
  EXPECT_TRUE(run.err.starts_with("mirelune-convert: cannot create a file in ")) << run.err;
  EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << run.err;
}

TEST(CliMireluneConvert, ShortHelp) {
  const Outcome help = RunConverter({"-h"}, "");
  EXPECT_EQ(help.status, 0);
  // -h must print exactly what --help prints.
  EXPECT_EQ(help.out, RunConverter({"--help"}, "").out);
}

TEST(CliMireluneConvert, RunningOutOfMemoryIsOneLineAndNothingWritten) {
#if MIRELUNE_SHADOW_MEMORY
  // GTEST_SKIP returns from the test at once, so nothing below runs in a sanitizer build.
  GTEST_SKIP() << "the converter built with a sanitizer maps its shadow memory beyond any small address space";
#endif
  // Some 12 MB of lyrics in a process allowed 24 MB of address space: the text and its
  // result need more than that.
  std::string lyrics;
  while (lyrics.size() < (std::size_t{12} << 20)) lyrics += "[00:01:00]さくらんぼ\n[00:02:00]あい\n\n";
  const std::string file = TempPath("big.txt");
  const std::string output = TempPath("big-out.txt");
  WriteFile(file, lyrics);
  // "before" marks the output file, so the end can show it was never touched.
  WriteFile(output, "before");
  for (const bool toFile : {false, true}) {
    std::vector<std::string> arguments{file};
    if (toFile) arguments.insert(arguments.end(), {"-o", output});
    // The same 24 MB limit is applied for output to standard output and to a file.
    const Outcome run = RunConverter(arguments, "", nullptr, rlim_t{24} << 20);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "mirelune-convert: not enough memory to convert " + file + "\n");
  }
  // The failed runs left the output file as it was.
  EXPECT_EQ(ReadFile(output), "before");
  // With room enough, the same file converts.
  EXPECT_EQ(RunConverter({file, "-o", output}, "").status, 0);
}

}  // namespace

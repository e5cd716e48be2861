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
       "1\n00:00:01,000 --> 00:00:01,100\nab\n\n2\n00:00:01,150 --> 00:00:01,200\nc\n\n"},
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

TEST(CliMireluneConvert, WarnsOfLateLinesAfterTheResult) {
  // Line 2 follows a line that takes 1,000 ms in an 800 ms gap; line 3 inherits the delay.
  const std::string input = "[00:01:00]abcdefghijklmnopqrst\n[00:01:80]x\n[00:03:00]y\n\n[00:04:00]z\n";
  const std::string output = "[00:01:00]abcdefghijklmnopqrstx\\_w[1150]y\n[00:04:00]z\n";
  const std::string warnings =
      "mirelune-convert: warning: line 2: [00:01:80] is shown at 00:02.00, 200 ms late (the text before it takes "
      "1,000 ms to show; the gap is 800 ms)\n"
      "mirelune-convert: warning: line 3: [00:03:00] is shown at 00:03.20, 200 ms late (the text before it takes "
      "50 ms to show; the gap is 1,200 ms)\n"
      "mirelune-convert: warning: 2 of 4 lines are shown late, at most 200 ms\n";
  struct Row {
    const char* name;
    std::vector<std::string> arguments;
    std::string input;
    std::string output;
    std::string err;
  };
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
      {"an LRC time past 99 minutes names its line",
       {"--from", "lrc"},
       "[00:01.00]a\n[100:00.00]b\n",
       "standard input: line 2: [100:00.00] is 100 minutes or more"},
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
    EXPECT_EQ(run.err.find('\n'), run.err.size() - 1) << row.name << ": not one line: " << run.err;
  }
}

TEST(CliMireluneConvert, RefusesAResultTooLargeWithNoOutput) {
  // A «\j[» left open until the last line makes every script line an element holding all
  // the lines after it, so 45 kB of input would reverse into some 90 million characters.
  std::string input;
  for (int line = 0; line < 3000; ++line) input += "[00:00:00]\\j[x\n";
  input += "]\n";
  const Outcome run = RunConverter({"--reverse"}, input);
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

TEST(CliMireluneConvert, WarnsAboutAwkwardLrcAndStillConverts) {
  const Outcome run = RunConverter({"--from", "lrc"}, "[00:61.00]x\n[offset:2000]\n[00:01.00]a\n");
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "[00:61.00]x\n[00:00:00]a\n");
  EXPECT_EQ(run.err,
            "mirelune-convert: warning: line 1: [00:61.00] is no valid time; the line is kept as text\n"
            "mirelune-convert: warning: line 3: [00:01.00] falls before 0 after the offset of 2000 ms; it is read "
            "as 0\n");
}

TEST(CliMireluneConvert, NamesTheLrcFilesLinesInWarningsThatQuietSilences) {
  // Line 2's words make two lines of the reading; the late one is line 3 of the file.
  const std::string lrc = "[ti:x]\n[00:01.00]<00:01.00>ab<00:01.10>cdefghij\n[00:01.20]b\n[00:61.00]\n";
  const std::string script = "//ti:x\n[00:01:00]abcdefghij\\nb\n[00:61.00]\n";
  const Outcome run = RunConverter({"--from", "lrc"}, lrc);
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, script);
  EXPECT_EQ(run.err,
            "mirelune-convert: warning: line 4: [00:61.00] is no valid time; the line is kept as text\n"
            "mirelune-convert: warning: line 3: [00:01:20] is shown at 00:01.55, 350 ms late (the text before it "
            "takes 450 ms to show; the gap is 100 ms)\n"
            "mirelune-convert: warning: 1 of 3 lines are shown late, at most 350 ms\n");

  const Outcome quiet = RunConverter({"--from", "lrc", "--quiet"}, lrc);
  EXPECT_EQ(quiet.status, 0);
  EXPECT_EQ(quiet.out, script);
  EXPECT_EQ(quiet.err, "");
}

TEST(CliMireluneConvert, WritesACompleteAssFile) {
  const Outcome run = RunConverter({"--reverse", "--to", "ass"}, "[00:01:00]ab\n");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_TRUE(run.out.starts_with("[Script Info]\n")) << run.out;
  EXPECT_TRUE(run.out.ends_with("\nDialogue: 0,0:00:01.00,0:00:01.10,Default,,0,0,0,,{\\k5}a{\\k5}b\n")) << run.out;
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

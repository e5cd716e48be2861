// mirelune-convert end to end on generated UTF-8 lyric files of 1, 30 and 300 MB with LF
// line breaks, beside the conversion alone on the same text and a round trip through
// iconv (UTF-8 to UTF-16LE and back), which does no more than decode and encode. The
// converter's peak resident memory comes from getrusage of its own process (wait4).
//
// The files are written under /tmp when a benchmark first needs them and deleted at the
// end. The 300 MB case takes seconds and about 1 GB of memory: filter it out on a busy
// machine (--benchmark_filter=-300MB, or run it with --benchmark_repetitions=2 at most).

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include "cli/utf8.h"
#include "convert/run_conversion.h"
#include "lyric_texts.h"

namespace mirelune::bench {
namespace {

struct Mode {
  const char* name;
  std::u16string (*text)(std::size_t);  // the mode's input, in the conversion's form
  std::vector<std::string> arguments;
  ConvertOptions options;
};

ConvertOptions ModeOptions(bool reverse, bool segment) {
  ConvertOptions options;
  options.ReverseMode = reverse;
  options.OmakeMode = segment;
  return options;
}

const Mode kModes[] = {
    {"forward", TimedLyrics, {}, ModeOptions(false, false)},
    {"reverse", ScriptLyrics, {"--reverse"}, ModeOptions(true, false)},
    {"segment", PlainLyrics, {"--segment"}, ModeOptions(false, true)},
};

// The generated files, deleted when the benchmarks end.
class LyricFiles {
 public:
  LyricFiles() = default;
  LyricFiles(const LyricFiles&) = delete;
  LyricFiles& operator=(const LyricFiles&) = delete;
  ~LyricFiles() {
    for (const auto& [key, path] : paths_) std::remove(path.c_str());
  }

  // The path of a UTF-8 file with LF line breaks of about `megabytes` MB of the mode's
  // input, written on first use: a 256 Ki-unit text repeated.
  const std::string& Path(const Mode& mode, std::size_t megabytes) {
    const std::string key = std::string(mode.name) + "/" + std::to_string(megabytes);
    const auto found = paths_.find(key);
    if (found != paths_.end()) return found->second;
    const std::string piece =
        cli::EncodeUtf8FromConversionForm(mode.text(std::size_t{256} << 10), TextForm{false, LineBreak::Lf});
    const std::string path =
        "/tmp/mirelune_cli_bench_" + std::to_string(getpid()) + "_" + mode.name + "_" + std::to_string(megabytes);
    {
      std::ofstream file(path, std::ios::binary);
      for (std::size_t written = 0; written < megabytes * 1'000'000; written += piece.size()) file << piece;
    }
    // On disk before any run: a file still being written back slows the runs that read it.
    const int written = open(path.c_str(), O_RDONLY);
    if (written >= 0) {
      fsync(written);
      close(written);
    }
    return paths_.emplace(key, path).first->second;
  }

 private:
  std::map<std::string, std::string> paths_;
};

LyricFiles& Files() {
  static LyricFiles files;
  return files;
}

std::int64_t FileSize(const std::string& path) {
  std::ifstream file(path, std::ios::binary | std::ios::ate);
  return static_cast<std::int64_t>(file.tellg());
}

// What a process run by the spawner used.
struct ChildUsage {
  long peakBytes = -1;    // its peak resident memory; -1 when it did not exit with status 0
  double cpuSeconds = 0;  // the processor time of all its threads, user and system
};

// Starts processes for the benchmarks from a small process of its own. A process made by
// fork and exec reports as its peak memory the peak of the process it was forked from,
// if that was larger: forked from this one, holding the texts, the converter's own peak
// would be lost. The spawner is forked before any text is made.
class Spawner {
 public:
  Spawner() {
    int requests[2];
    int replies[2];
    if (pipe(requests) != 0 || pipe(replies) != 0) std::abort();
    const pid_t spawner = fork();
    if (spawner == 0) {
      close(requests[1]);
      close(replies[0]);
      Serve(requests[0], replies[1]);
      _exit(0);
    }
    close(requests[0]);
    close(replies[1]);
    requests_ = requests[1];
    replies_ = replies[0];
  }
  Spawner(const Spawner&) = delete;
  Spawner& operator=(const Spawner&) = delete;
  ~Spawner() {
    close(requests_);
    close(replies_);
    wait(nullptr);
  }

  // Runs `argv` with standard output and error (the late-line warnings) thrown away.
  ChildUsage Run(const std::vector<std::string>& argv) const {
    std::string request;
    for (const std::string& argument : argv) request.append(argument).push_back('\0');
    const auto size = static_cast<std::uint32_t>(request.size());
    ChildUsage usage;
    if (!WriteAll(requests_, &size, sizeof size) || !WriteAll(requests_, request.data(), request.size()) ||
        !ReadAll(replies_, &usage, sizeof usage)) {
      return ChildUsage{};
    }
    return usage;
  }

 private:
  static bool WriteAll(int fd, const void* data, std::size_t size) {
    const auto* bytes = static_cast<const char*>(data);
    while (size > 0) {
      const ssize_t wrote = write(fd, bytes, size);
      if (wrote <= 0) return false;
      bytes += wrote;
      size -= static_cast<std::size_t>(wrote);
    }
    return true;
  }
  static bool ReadAll(int fd, void* data, std::size_t size) {
    auto* bytes = static_cast<char*>(data);
    while (size > 0) {
      const ssize_t got = read(fd, bytes, size);
      if (got <= 0) return false;
      bytes += got;
      size -= static_cast<std::size_t>(got);
    }
    return true;
  }

  static double Seconds(const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  }

  static void Serve(int requests, int replies) {
    std::uint32_t size = 0;
    while (ReadAll(requests, &size, sizeof size)) {
      std::string request(size, '\0');
      if (!ReadAll(requests, request.data(), size)) return;
      std::vector<char*> argv;
      for (std::size_t at = 0; at < request.size(); at = request.find('\0', at) + 1) argv.push_back(&request[at]);
      argv.push_back(nullptr);
      ChildUsage used;
      const pid_t child = fork();
      if (child == 0) {
        const int null = open("/dev/null", O_WRONLY);
        if (null < 0 || dup2(null, 1) < 0 || dup2(null, 2) < 0) _exit(126);
        execv(argv[0], argv.data());
        _exit(127);
      }
      int status = 0;
      rusage usage{};
      if (child > 0 && wait4(child, &status, 0, &usage) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0) {
        used.peakBytes = usage.ru_maxrss * 1024L;
        used.cpuSeconds = Seconds(usage.ru_utime) + Seconds(usage.ru_stime);
      }
      if (!WriteAll(replies, &used, sizeof used)) return;
    }
  }

  int requests_ = -1;
  int replies_ = -1;
};

// The one spawner, made on first use: main makes it before anything else.
const Spawner& TheSpawner() {
  static const Spawner spawner;
  return spawner;
}

ChildUsage RunChild(const std::vector<std::string>& argv) { return TheSpawner().Run(argv); }

// The converter on the mode's file, with `extra` arguments.
void RunCommandLine(benchmark::State& state, const Mode& mode, std::size_t megabytes, const char* extra) {
  const std::string& path = Files().Path(mode, megabytes);
  std::vector<std::string> argv{MIRELUNE_CONVERT_PATH};
  argv.insert(argv.end(), mode.arguments.begin(), mode.arguments.end());
  if (extra != nullptr) argv.emplace_back(extra);
  argv.push_back(path);
  long peak = 0;
  double cpuSeconds = 0;
  for (auto _ : state) {
    const ChildUsage usage = RunChild(argv);
    if (usage.peakBytes < 0) {
      state.SkipWithError("mirelune-convert failed");
      return;
    }
    peak = std::max(peak, usage.peakBytes);
    cpuSeconds += usage.cpuSeconds;
  }
  const std::int64_t size = FileSize(path);
  state.SetBytesProcessed(state.iterations() * size);
  state.counters["peak_rss_MB"] = static_cast<double>(peak) / 1e6;
  state.counters["rss_per_input_byte"] = static_cast<double>(peak) / static_cast<double>(size);
  // Less disturbed than wall-clock time by other work on the machine.
  state.counters["cpu_s"] = benchmark::Counter(cpuSeconds, benchmark::Counter::kAvgIterations);
}

// As a user runs it: in the forward mode, late lines are looked for and reported.
void CommandLine(benchmark::State& state, const Mode& mode, std::size_t megabytes) {
  RunCommandLine(state, mode, megabytes, nullptr);
}

// With --quiet, which looks for no late lines: the command line's own work and the conversion.
void QuietCommandLine(benchmark::State& state, const Mode& mode, std::size_t megabytes) {
  RunCommandLine(state, mode, megabytes, "--quiet");
}

void ConversionAlone(benchmark::State& state, const Mode& mode, std::size_t megabytes) {
  const std::string& path = Files().Path(mode, megabytes);
  std::u16string text;
  {
    std::ifstream file(path, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    text = std::move(cli::DecodeUtf8ToConversionForm(bytes)->body);
  }
  for (auto _ : state) {
    state.PauseTiming();
    std::u16string input = text;
    state.ResumeTiming();
    benchmark::DoNotOptimize(RunConversionOnOwnText(std::move(input), mode.options));
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}

void IconvRoundTrip(benchmark::State& state, const Mode& mode, std::size_t megabytes) {
  const std::string& path = Files().Path(mode, megabytes);
  const std::string pipeline = "iconv -f UTF-8 -t UTF-16LE '" + path + "' | iconv -f UTF-16LE -t UTF-8";
  for (auto _ : state) {
    if (RunChild({"/bin/sh", "-c", pipeline}).peakBytes < 0) {
      state.SkipWithError("iconv failed");
      return;
    }
  }
  state.SetBytesProcessed(state.iterations() * FileSize(path));
}

void RegisterAll() {
  constexpr std::size_t kMegabytes[] = {1, 30, 300};
  using Benchmark = void (*)(benchmark::State&, const Mode&, std::size_t);
  struct Kind {
    const char* name;
    Benchmark run;
    bool forwardOnly;
  };
  static constexpr Kind kKinds[] = {
      {"cli", CommandLine, false},
      {"cli_quiet", QuietCommandLine, true},
      {"conversion", ConversionAlone, false},
      {"iconv_round_trip", IconvRoundTrip, true},
  };
  for (const Mode& mode : kModes) {
    // The reverse mode writes some 13 code units per unit it reads: at 300 MB that would
    // be several gigabytes, so it and segmenting stop at 30 MB.
    const bool forward = std::string(mode.name) == "forward";
    for (const std::size_t megabytes : kMegabytes) {
      if (!forward && megabytes > 30) continue;
      for (const Kind& kind : kKinds) {
        if (kind.forwardOnly && !forward) continue;
        const std::string name = std::string(kind.name) + "/" + mode.name + "/" + std::to_string(megabytes) + "MB";
        benchmark::RegisterBenchmark(name.c_str(), kind.run, mode, megabytes)
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
      }
    }
  }
}

}  // namespace
}  // namespace mirelune::bench

int main(int argc, char** argv) {
  mirelune::bench::TheSpawner();
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  mirelune::bench::RegisterAll();
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

// module_api_native FILE FLAGS [RUNS]: the page's module API, built natively, converting
// the UTF-8 text of FILE with mirelune_convert and the MireluneFlag bits FLAGS, on this one
// thread; prints the fastest of RUNS runs (5 unless given) in milliseconds. A run is what
// the page asks of the module: the text put into its buffer, converted, the result read
// out. bench/web_bench.js sets it beside the same call in the WebAssembly module, on the
// same text, so that the two differ only in the machine they run on.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <fstream>
#include <iterator>
#include <string>

#include "cli/utf8.h"
#include "web/module_api.h"

namespace {

// The fastest of `runs` conversions of `text` with `flags`, in milliseconds; negative when
// the module refuses it.
double FastestRun(const std::u16string& text, unsigned flags, int runs) {
  double fastest = 1e30;
  for (int run = 0; run < runs; ++run) {
    const auto start = std::chrono::steady_clock::now();
    std::copy(text.begin(), text.end(), mirelune_text_buffer(text.size()));
    if (mirelune_convert(text.size(), 50, flags, 0, 0) != 0) return -1;
    const std::u16string result(mirelune_result_text(), mirelune_result_text_units());
    const std::chrono::duration<double, std::milli> took = std::chrono::steady_clock::now() - start;
    fastest = std::min(fastest, took.count());
  }
  return fastest;
}

int Run(const char* path, unsigned flags, int runs) {
  std::ifstream file(path, std::ios::binary);
  const std::string bytes{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  const mirelune::cli::Decoded decoded = mirelune::cli::DecodeUtf8(bytes);
  if (!decoded) {
    std::fprintf(stderr, "module_api_native: %s is no UTF-8\n", path);
    return 1;
  }
  const double fastest = FastestRun(*decoded, flags, runs);
  if (fastest < 0) {
    std::fprintf(stderr, "module_api_native: the conversion was refused\n");
    return 1;
  }
  std::printf("%.2f\n", fastest);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: module_api_native FILE FLAGS [RUNS]\n");
    return 2;
  }
  try {
    return Run(argv[1], static_cast<unsigned>(std::strtoul(argv[2], nullptr, 10)), argc > 3 ? std::atoi(argv[3]) : 5);
  } catch (const std::exception& error) {
    std::fprintf(stderr, "module_api_native: %s\n", error.what());
    return 1;
  }
}

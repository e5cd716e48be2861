/*
 * Checks WriteFileWhole against symbolic links, each case in a fresh temporary folder built from a
 * row of files and links. The first test writes through a link beside the target, a link into a
 * subfolder, a relative link, a chain of links and a dangling link. It then checks that the bytes
 * land in the file the chain ends at, that every link still names what it did, that an existing
 * target keeps mode 0640, and that the folder holds no name beyond those before and the target.
 * The second test checks that links it cannot follow are refused with a message of a known start
 * and that the folder's names stay as they were.
 */
#include "cli/byte_streams.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <sys/stat.h>

namespace mirelune::cli {
namespace {

// A link to make: `names` is handed to symlink as is, so a relative one is read from the link's
// own folder, not from the test's.
struct Link {
  std::string path;  // in the test's folder
  std::string names;
};

struct File {
  std::string path;  // in the test's folder
  std::string bytes;
};

// A fresh folder of its own for each case, so that leftovers of one cannot hide in another.
std::string NewFolder() {
  std::string folder = testing::TempDir() + "byte_streams_test_XXXXXX";
  // mkdtemp fills in the trailing XXXXXX in the string's own buffer, so `folder` then names the
  // folder it made; the slash is added afterwards so that callers can append a name.
  EXPECT_NE(mkdtemp(folder.data()), nullptr);
  return folder + "/";
}

std::string ReadFile(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// Every name in `folder` and its subfolders, "sub/x" for a file in a subfolder; a
// temporary file left beside a target would show as "sub/.x.XXXXXX".
std::set<std::string> NamesIn(const std::string& folder) {
  std::set<std::string> names;
  // %P prints each path relative to the folder without a leading «./», and -mindepth 1 leaves out
  // the folder itself, so the names compare with the rows' paths as written.
  FILE* find = popen(("cd '" + folder + "' && find . -mindepth 1 -printf '%P\\n'").c_str(), "r");
  char buffer[256];
  while (find != nullptr && fgets(buffer, sizeof buffer, find) != nullptr) {
    std::string name = buffer;
    if (name.ends_with('\n')) name.pop_back();
    names.insert(name);
  }
  if (find != nullptr) pclose(find);
  return names;
}

TEST(CliWriteFileWhole, WritesThroughSymbolicLinksAndKeepsThem) {
  struct Row {
    const char* name;
    std::vector<File> files;
    std::vector<Link> links;
    std::string written;  // the path given to WriteFileWhole
    std::string lands;    // the file that must then hold the new bytes
  };
  const Row rows[] = {
      {"a link to a file beside it", {{"song.txt", "old"}}, {{"out.txt", "song.txt"}}, "out.txt", "song.txt"},
      {"a link into a subfolder", {{"sub/song.txt", "old"}}, {{"out.txt", "sub/song.txt"}}, "out.txt", "sub/song.txt"},
      {"a relative link is read from its own folder",
       {{"song.txt", "old"}},
       {{"sub/out.txt", "../song.txt"}},
       "sub/out.txt",
       "song.txt"},
      {"a chain of links",
       {{"song.txt", "old"}},
       {{"a", "b"}, {"b", "sub/c"}, {"sub/c", "../song.txt"}},
       "a",
       "song.txt"},
      {"a dangling link makes the file it names", {}, {{"out.txt", "sub/new.txt"}}, "out.txt", "sub/new.txt"},
  };
  for (const Row& row : rows) {
    const std::string folder = NewFolder();
    // Every row gets «sub», even those that never use it, so it is among namesBefore and is not
    // taken for a leftover.
    ASSERT_EQ(mkdir((folder + "sub").c_str(), 0700), 0) << row.name;
    for (const File& file : row.files) {
      std::ofstream(folder + file.path, std::ios::binary) << file.bytes;
      // A mode other than the usual one lets the test see whether the write kept the target's
      // permissions.
      chmod((folder + file.path).c_str(), 0640);
    }
    for (const Link& link : row.links) ASSERT_EQ(symlink(link.names.c_str(), (folder + link.path).c_str()), 0);
    const std::set<std::string> namesBefore = NamesIn(folder);

    const auto written = WriteFileWhole(folder + row.written, "new bytes");
    ASSERT_TRUE(written.has_value()) << row.name << ": " << written.error();
    // 9 is the length of «new bytes».
    EXPECT_EQ(*written, 9U) << row.name;
    EXPECT_EQ(ReadFile(folder + row.lands), "new bytes") << row.name;
    for (const Link& link : row.links) {
      char names[256] = {};
      EXPECT_GT(readlink((folder + link.path).c_str(), names, sizeof names - 1), 0) << row.name << ": " << link.path;
      EXPECT_EQ(std::string(names), link.names) << row.name << ": " << link.path << " is still the same link";
    }
    struct stat status {};
    ASSERT_EQ(stat((folder + row.lands).c_str(), &status), 0) << row.name;
    // A dangling link's target is made by the write, so it had no earlier mode to keep.
    if (!row.files.empty()) {
      EXPECT_EQ(status.st_mode & 0777, 0640U) << row.name << ": the target keeps its permissions";
    }
    // The names are those before and the target: no temporary file is left.
    std::set<std::string> expected = namesBefore;
    // For a dangling link the target is a new name; for the other rows it is already among the
    // names, and the set ignores the duplicate.
    expected.insert(row.lands);
    EXPECT_EQ(NamesIn(folder), expected) << row.name;
  }
}

TEST(CliWriteFileWhole, RefusesLinksItCannotFollowAndLeavesThemAlone) {
  struct Row {
    const char* name;
    std::vector<Link> links;
    std::string reason;
  };
  const Row rows[] = {
      {"a dangling link into a folder that does not exist", {{"out.txt", "gone/new.txt"}}, "cannot create a file in '"},
      {"links that go round", {{"out.txt", "back.txt"}, {"back.txt", "out.txt"}}, "cannot write '"},
  };
  for (const Row& row : rows) {
    const std::string folder = NewFolder();
    for (const Link& link : row.links) ASSERT_EQ(symlink(link.names.c_str(), (folder + link.path).c_str()), 0);
    const std::set<std::string> namesBefore = NamesIn(folder);
    const auto written = WriteFileWhole(folder + "out.txt", "new bytes");
    ASSERT_FALSE(written.has_value()) << row.name;
    // The reason must open the message: find returns 0 only when it is at the start.
    EXPECT_EQ(written.error().find(row.reason), 0U) << row.name << ": " << written.error();
    // The folder's names must be those before the call, so neither a target nor a temporary file
    // is left behind.
    EXPECT_EQ(NamesIn(folder), namesBefore) << row.name;
  }
}

}  // namespace
}  // namespace mirelune::cli

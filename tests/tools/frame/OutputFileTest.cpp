// OutputFile's decisions, one by one: what each kind of path names, and how
// each kind of target is written (replaced by rename, written in place, or
// written as it is open), and OutputFiles' refusals of a file used twice.
#include "tools/frame/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <gtest/gtest.h>

#include "tools/frame/OutputError.h"

namespace {

namespace fs = std::filesystem;

// A fresh directory for each test, removed with all it holds at the end. Since nothing else writes
// there, a test can count its entries to detect a leftover temporary file. Copying is disabled
// because the copy's destructor would remove the directory under the original.
class Folder {
 public:
  Folder() {
    // mkdtemp() replaces the X's in place, so it needs a writable buffer rather than a literal.
    std::string pattern = (fs::temp_directory_path() / "vorn-output-file-XXXXXX").string();
    path_ = ::mkdtemp(pattern.data());
  }
  ~Folder() { fs::remove_all(path_); }
  Folder(Folder const&) = delete;
  Folder& operator=(Folder const&) = delete;

  std::string file(std::string const& name, std::string const& content = "OLD") const {
    // The temporary stream is closed at the end of this statement, so the content is written
    // before the caller gets the path.
    std::ofstream(path_ + "/" + name, std::ios::binary) << content;
    return path_ + "/" + name;
  }
  std::string const& path() const { return path_; }

 private:
  std::string path_;
};

std::string contentOf(std::string const& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// Uses EXPECT_EQ because the ASSERT macros return without a value and so compile only in void
// functions.
ino_t inodeOf(std::string const& path) {
  struct stat status {};
  EXPECT_EQ(::stat(path.c_str(), &status), 0) << path;
  return status.st_ino;
}

// Takes an output through its four calls in the order they are meant for. The same sequence serves
// every kind of target, so the tests differ only in what the path names.
void writeWhole(OutputFile& output, std::string const& content) {
  output.setContent(content);
  output.stage();
  output.writeDirectly();
  output.commit();
}

TEST(OutputFileTest, TheNamesOfStandardOutputAreLeftToTheCaller) {
  for (char const* const name : {"-", "/dev/stdout", "/dev/fd/1", "/proc/self/fd/1"}) {
    SCOPED_TRACE(name);
    OutputFile const output(name);
    EXPECT_TRUE(output.isStandardOutput());
    EXPECT_FALSE(output.identity().has_value());
  }
  Folder const folder;
  OutputFile const dash(folder.path() + "/-");
  EXPECT_FALSE(dash.isStandardOutput()) << "only - itself names standard output";
}

TEST(OutputFileTest, WhatCannotBeWrittenIsRefusedWhenFoundNamingTheReason) {
  Folder const folder;
  // Open for reading only: the descriptor exists, yet writing through it is an error, which gives
  // the "Bad file descriptor" case below.
  int const reading = ::open(folder.file("read.txt").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(reading, 0);
  struct Case {
    std::string path;
    std::string reason;
  } const cases[] = {
      {folder.path(), "Is a directory"},
      {folder.path() + "/", "Is a directory"},
      {folder.path() + "/missing/out.dot", "No such file or directory"},
      {"/dev/fd/" + std::to_string(reading), "Bad file descriptor"},
      {"/proc/self/fd/999", "Bad file descriptor"},
  };
  for (Case const& refused : cases) {
    SCOPED_TRACE(refused.path);
    try {
      // The constructor itself must throw, before there is any content to write.
      OutputFile const output(refused.path);
      ADD_FAILURE() << "not refused";
    } catch (OutputError const& error) {
      EXPECT_EQ(std::string(error.what()), refused.path + ": cannot write the file: " + refused.reason);
    }
  }
  ::close(reading);
}

TEST(OutputFileTest, AnExistingFileIsReplacedWholeKeepingItsMode) {
  Folder const folder;
  std::string const path = folder.file("out.dot");
  // Sets a known mode, so that the check below does not depend on the umask under which the file
  // was made.
  ASSERT_EQ(::chmod(path.c_str(), 0640), 0);
  ino_t const before = inodeOf(path);
  OutputFile output(path);

  writeWhole(output, "NEW");

  EXPECT_EQ(contentOf(path), "NEW");
  EXPECT_NE(inodeOf(path), before) << "replaced by rename, not written in place";
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// A rename would give this name a new inode and leave the other link with the old content, so the
// file must keep its inode. The old content is longer on purpose: without a cut to size, "NEW"
// would leave "NEW CONTENT, LONGER".
TEST(OutputFileTest, AFileWithAnotherHardLinkIsWrittenInPlace) {
  Folder const folder;
  std::string const path = folder.file("out.dot", "OLD CONTENT, LONGER");
  std::string const other = folder.path() + "/other.dot";
  ASSERT_EQ(::link(path.c_str(), other.c_str()), 0);
  ino_t const before = inodeOf(path);
  OutputFile output(path);

  writeWhole(output, "NEW");

  EXPECT_EQ(inodeOf(path), before);
  EXPECT_EQ(contentOf(other), "NEW") << "the other link sees the new content, cut to its size";
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 2);
}

TEST(OutputFileTest, ALinkIsFollowedAndStaysALink) {
  Folder const folder;
  std::string const target = folder.file("target.dot");
  std::string const link = folder.path() + "/link.dot";
  // The link's target is relative, so it resolves against the folder holding the link, not the
  // working directory.
  ASSERT_EQ(::symlink("target.dot", link.c_str()), 0);
  OutputFile output(link);
  ASSERT_TRUE(output.identity().has_value());
  EXPECT_EQ(output.identity()->inode, inodeOf(target));

  writeWhole(output, "NEW");

  EXPECT_TRUE(fs::is_symlink(link));
  EXPECT_EQ(contentOf(target), "NEW");
}

TEST(OutputFileTest, ANewFileGetsTheModeTheShellGivesAndIsIdentifiedByItsName) {
  Folder const folder;
  std::string const path = folder.path() + "/new.dot";
  // With this mask a file created with 0666 gets 0666 & ~027 = 0640, the mode expected below. The
  // mask belongs to the whole process, so it is put back after the write.
  mode_t const mask = ::umask(027);
  OutputFile output(path);
  ASSERT_TRUE(output.identity().has_value());
  EXPECT_EQ(output.identity()->name, "new.dot");
  writeWhole(output, "NEW");
  ::umask(mask);

  EXPECT_EQ(contentOf(path), "NEW");
  struct stat status {};
  ASSERT_EQ(::stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 07777, 0640u);
}

TEST(OutputFileTest, ADescriptorIsWrittenAsItIsOpen) {
  Folder const folder;
  std::string const path = folder.file("log.txt", "OLD\n");
  // O_APPEND sends each write to the end of the file, so the old line must survive: the output may
  // neither truncate the file nor replace it.
  int const appending = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
  ASSERT_GE(appending, 0);
  OutputFile output("/dev/fd/" + std::to_string(appending));
  EXPECT_EQ(output.identity()->inode, inodeOf(path));

  writeWhole(output, "NEW\n");

  EXPECT_EQ(contentOf(path), "OLD\nNEW\n");
  // F_GETFD fails on a closed descriptor, so this shows that the output did not close one it was
  // only lent.
  EXPECT_GE(::fcntl(appending, F_GETFD), 0) << "the descriptor stays open";
  ::close(appending);
}

TEST(OutputFileTest, AnOutputDestroyedBeforeItsCommitLeavesTheTargetAndNoTemporaryFile) {
  Folder const folder;
  std::string const path = folder.file("out.dot");
  {
    // The inner scope destroys the output after stage() but before commit(), so its destructor has
    // to clean up.
    OutputFile output(path);
    output.setContent("NEW");
    output.stage();
  }
  EXPECT_EQ(contentOf(path), "OLD");
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

// The paths may be spelled differently and still clash: through a link, through "./", or as two
// names of standard output. The new file n.html does not exist yet, so no inode can tell that it
// is used twice. Each message names the later path and option, then the earlier use.
TEST(OutputFilesTest, AFileUsedTwiceIsRefused) {
  Folder const folder;
  std::string const scenario = folder.file("s.json", "{}");
  std::string const dot = folder.file("g.dot");
  std::string const link = folder.path() + "/to-scenario";
  ASSERT_EQ(::symlink("s.json", link.c_str()), 0);
  struct Case {
    char const* what;
    std::string first;
    std::string second;
    std::string message;
  } const cases[] = {
      {"the scenario file", scenario, "", scenario + ": --dot: the same file as the scenario file"},
      {"a link to the scenario file", link, "", link + ": --dot: the same file as the scenario file"},
      {"another output's file", dot, folder.path() + "/./g.dot",
       folder.path() + "/./g.dot: --html: the same file as the --dot output"},
      {"another output's new file", folder.path() + "/n.html", folder.path() + "/n.html",
       folder.path() + "/n.html: --html: the same file as the --dot output"},
      {"standard output twice", "-", "/dev/stdout", "/dev/stdout: --html: the same file as the --dot output"},
  };
  for (Case const& used : cases) {
    SCOPED_TRACE(used.what);
    // Made anew for each case, so that outputs added by one case cannot conflict with the next.
    OutputFiles outputs(scenario);
    try {
      outputs.add("--dot", used.first);
      // An empty second path marks the cases where the first add() must already be refused,
      // because it names the scenario file.
      if (!used.second.empty())
        outputs.add("--html", used.second);
      ADD_FAILURE() << "not refused";
    } catch (OutputConflict const& error) {
      EXPECT_EQ(std::string(error.what()), used.message);
    }
  }
}

}  // namespace

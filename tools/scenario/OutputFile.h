#ifndef VORN_TOOLS_SCENARIO_OUTPUT_FILE_H_
#define VORN_TOOLS_SCENARIO_OUTPUT_FILE_H_

#include <sys/types.h>

#include <string>
#include <string_view>

// One output file of the scenario runner, written so that a failure or a
// second run at the same time never leaves a damaged file, and so that
// nothing but the named file is ever changed.
//
// The path is resolved first: symbolic links are followed, so a link stays
// a link and the file it leads to receives the content (a link to a file
// that does not exist yet creates that file). A resolved target that is a
// regular file, or that does not exist yet, is written into a temporary file
// that mkstemp() makes in the target's directory (a fresh name, opened
// exclusively, so no other file or link is ever followed or replaced);
// commit() syncs it to the disk, gives it the permission bits of the file it
// replaces (those a new file would get, for a new target) and renames it onto
// the target, so readers see the old content or the new one, whole. Anything
// else (a FIFO, a device, a terminal, any path under /dev or /proc such as
// /dev/stdout) is opened and written directly and never replaced.
//
// Every failure throws OutputError with the path as given and the reason
// (strerror), as "PATH: cannot write the file: REASON"; the temporary file is
// then removed when the object goes, and the target is left as it was.
class OutputFile {
 public:
  // Resolves `path` and opens its temporary file, or the target itself.
  // REQUIRES: `path` is not empty.
  // Throws OutputError when the directory does not exist, a link cannot be
  // read, or the file cannot be made or opened.
  explicit OutputFile(std::string path);

  // Closes the file and removes the temporary file unless commit() renamed
  // it onto the target.
  ~OutputFile();

  OutputFile(OutputFile const&) = delete;
  OutputFile& operator=(OutputFile const&) = delete;

  // Appends `text` to the file. Throws OutputError when a write fails.
  void write(std::string_view text);

  // Finishes the file: syncs and renames the temporary file onto the target,
  // or closes the target written directly.
  // REQUIRES: called once, after the last write().
  // Throws OutputError when any of these fails.
  void commit();

 private:
  void openDirectly(std::string const& target);
  [[noreturn]] void fail(int error) const;

  std::string path_;       // as given, for messages
  std::string target_;     // the resolved file
  std::string temporary_;  // empty when the target is written directly
  mode_t mode_ = 0;        // the permission bits the committed file gets
  int descriptor_ = -1;
};

#endif  // VORN_TOOLS_SCENARIO_OUTPUT_FILE_H_

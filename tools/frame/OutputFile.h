#ifndef VORN_TOOLS_FRAME_OUTPUT_FILE_H_
#define VORN_TOOLS_FRAME_OUTPUT_FILE_H_

#include <sys/types.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// One file: an existing one by its device and inode, or one not there yet
// by the entry `name` of the directory with that device and inode.
struct FileIdentity {
  dev_t device;
  ino_t inode;
  std::string name;  // empty for an existing file

  bool operator==(FileIdentity const& other) const {
    return device == other.device && inode == other.inode && name == other.name;
  }
};

// One output file of a tool (the scenario runner, the tape replayer, the
// example host's recorder), found before the run and written
// after it, so that it behaves as the shell's `>` and `sort -o` do: what
// cannot be written is refused before the run, and a failure, a signal or
// a second run at the same time never leaves a damaged or foreign file.
//
// The constructor finds what the path names, working from directory
// descriptors (openat, fstatat, readlinkat), so that no path is ever made
// longer than the one given and a directory deeper than PATH_MAX works:
//   - "-", /dev/stdout, /dev/fd/1 and /proc/self/fd/1 name standard output
//     (isStandardOutput()): the caller writes it;
//   - /dev/stdin, /dev/stderr, /dev/fd/N and /proc/self/fd/N name the open
//     descriptor N, which must be open for writing and is written as it is
//     open (so `>>` appends), never reopened or closed;
//   - a symbolic link is followed and stays a link (its text is read
//     relative to its own directory): what it leads to is the target;
//   - an existing regular file is opened for writing without truncating,
//     so a file its user may not write is refused as the shell's `>`
//     refuses it, whatever its mode bits say to root;
//   - a file not there yet needs a directory its user may write;
//   - anything else (a FIFO, a device, a socket) must be writable and is
//     opened only when it is written.
//
// The content is held in memory (setContent()) until the final write, in
// three steps that OutputFiles runs for all outputs of a run together:
//   stage()  makes a temporary file with a short fresh name (".vorn-" and
//            six characters, made exclusively, so no file or link is ever
//            followed or replaced) beside a regular or new target, writes
//            the content, syncs it and gives it the target's owner and
//            group (a new target: the runner's) and its permission bits (a
//            new target: those the shell's `>` gives);
//   writeDirectly()  writes a descriptor or a special file;
//   commit() renames the temporary file onto the target, so readers see the
//            old content or the new one, whole. A target with more than one
//            hard link, whose owner or group the runner may not give, or
//            that rename cannot replace (EBUSY, EXDEV: a bind-mounted file),
//            is instead written in place from that complete copy (the copy is
//            then removed; should the write in place fail, the copy is kept
//            and the message names it). An existing target in a directory
//            its user may not add a file to is written in place from the
//            content in memory, as the shell's `>` writes it.
// SIGINT, SIGTERM, SIGHUP and SIGPIPE (a FIFO or descriptor output whose
// reader went), unless ignored when the first temporary file is made,
// remove every temporary file before the runner dies of them.
//
// Every failure throws OutputError with the path as given and the reason
// (strerror), as "PATH: cannot write the file: REASON"; the temporary file is
// then removed when the object goes, and the target is left as it was
// (unless a write in place failed, see commit()). Not thread-safe: the
// signal handlers share one table of the temporary files, which holds at
// most four at a time.
// Removes every temporary file that an OutputFile holds; async-signal-safe,
// for a signal handler that ends the process.
void removeTemporaryFiles() noexcept;

class OutputFile {
 public:
  // Finds the target of `path`. REQUIRES: `path` is not empty.
  // Throws OutputError when a directory on the way does not exist, a link
  // cannot be read, the target is a directory, or it may not be written.
  explicit OutputFile(std::string path);

  // Closes what it opened and removes its temporary file, if any.
  ~OutputFile();

  OutputFile(OutputFile const&) = delete;
  OutputFile& operator=(OutputFile const&) = delete;

  std::string const& path() const { return path_; }
  bool isStandardOutput() const { return kind_ == Kind::kStandardOutput; }

  // The regular file the output writes, existing or not yet there (also
  // behind a descriptor); none for standard output and special files.
  std::optional<FileIdentity> identity() const { return identity_; }

  // The content that the final write writes.
  void setContent(std::string content) { content_ = std::move(content); }

  // The steps of the final write (see above), in this order, each once.
  // REQUIRES: not standard output. Each throws OutputError.
  void stage();
  void writeDirectly();
  void commit();

 private:
  enum class Kind { kStandardOutput, kDescriptor, kSpecial, kExisting, kNew };

  void findTarget();
  void useDescriptor(int descriptor);
  void openExisting();
  void writeInPlace();
  [[noreturn]] void fail(int error) const;

  std::string path_;  // as given, for messages
  Kind kind_ = Kind::kNew;
  int directory_ = -1;   // the target's directory (O_PATH)
  std::string name_;     // the target's entry in it
  int descriptor_ = -1;  // the target opened for writing, or descriptor N
  uid_t owner_ = 0;      // an existing target's owner, group and mode
  gid_t group_ = 0;
  mode_t mode_ = 0;
  bool inPlace_ = false;  // commit() writes the target in place
  std::optional<FileIdentity> identity_;
  std::string content_;
  std::string temporary_;  // the temporary file's entry, empty when none
  int temporaryDescriptor_ = -1;
};

// The outputs of one run, checked against each other when added and
// written together at the end: standard output (the trace, or the graph or
// the page alone), the --dot and the --html files.
class OutputFiles {
 public:
  // Notes the file of the scenario `scenarioFile` ("-" for standard input)
  // and that of standard output, when they are regular files. Throws
  // OutputConflict when they are one file (`runner s.json >> s.json`).
  explicit OutputFiles(std::string const& scenarioFile);

  // Adds `path` as the output of `option` (such as "--dot"). Returns true
  // when it names standard output, which the caller then writes itself.
  // Throws OutputConflict when it is the scenario file, the file standard
  // output writes, the file of an output added before, or standard output
  // for a second option; OutputError as OutputFile's constructor.
  bool add(std::string const& option, std::string const& path);

  // The content of the output `option`. REQUIRES: add(option, ...) returned
  // false.
  void setContent(std::string const& option, std::string content);

  // Writes every output: stages the temporary files, calls
  // `finishStandardOutput` (which flushes standard output and returns the
  // run's status: first, so that a descriptor sharing standard output's
  // file follows the whole trace), writes descriptors and special files,
  // then commits the temporary files with those signals held back.
  // Returns the status of a failed standard output (not 0) with nothing
  // committed, else 0. Throws OutputError when a step fails: no file has
  // changed then, unless a commit itself failed (a rename, a write in
  // place), which leaves the commits before it done.
  int commit(std::function<int()> const& finishStandardOutput);

 private:
  void refuseSameFile(std::string const& option, OutputFile const& output) const;

  std::optional<FileIdentity> scenario_;
  std::optional<FileIdentity> standardOutput_;
  std::string standardOutputOption_;  // the option that writes standard output
  std::vector<std::pair<std::string, std::unique_ptr<OutputFile>>> files_;
};

#endif  // VORN_TOOLS_FRAME_OUTPUT_FILE_H_

#include "tools/frame/OutputFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cassert>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cstring>
#include <string_view>
#include <utility>

#include "tools/frame/OutputError.h"

namespace {

// As many links as the kernel follows in one path before it answers ELOOP.
constexpr int kMaxLinks = 40;

// The descriptor that `path` names (/dev/stdin, /dev/stdout, /dev/stderr,
// /dev/fd/N, /proc/self/fd/N), or -1.
int descriptorNamed(std::string_view path) {
  char const* const streams[] = {"/dev/stdin", "/dev/stdout", "/dev/stderr"};
  for (int descriptor = 0; descriptor < 3; ++descriptor) {
    if (path == streams[descriptor])
      return descriptor;
  }
  for (std::string_view const prefix : {"/dev/fd/", "/proc/self/fd/"}) {
    if (path.substr(0, prefix.size()) != prefix)
      continue;
    std::string_view const digits = path.substr(prefix.size());
    int descriptor = -1;
    auto const [end, error] =
        std::from_chars(digits.data(), digits.data() + digits.size(), descriptor);
    if (!digits.empty() && digits[0] >= '0' && digits[0] <= '9' && error == std::errc() &&
        end == digits.data() + digits.size())
      return descriptor;
  }
  return -1;
}

// The permission bits open() gives a new file with mode 0666. The umask can
// only be read by setting it, so it is set back at once.
mode_t newFileMode() {
  mode_t const mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

FileIdentity identityOf(struct stat const& status, std::string name = "") {
  return FileIdentity{status.st_dev, status.st_ino, std::move(name)};
}

// Writes all of `text` to `descriptor` at `offset`, or at its own offset
// when `offset` is negative; returns 0 or the errno.
int writeAll(int descriptor, std::string_view text, off_t offset = -1) {
  while (!text.empty()) {
    ssize_t const written = offset < 0 ? ::write(descriptor, text.data(), text.size())
                                       : ::pwrite(descriptor, text.data(), text.size(), offset);
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0)
      return errno;
    text.remove_prefix(static_cast<std::size_t>(written));
    if (offset >= 0)
      offset += written;
  }
  return 0;
}

// The temporary files that exist, for the signal handler: a fixed table
// that the handler reads without taking anything, changed only while the
// signals of kCleanupSignals are held back.
struct Temporary {
  int directory = -1;  // -1: a free slot
  char name[16] = {};
};
constexpr std::size_t kMaxTemporaries = 4;
std::array<Temporary, kMaxTemporaries> g_temporaries;
constexpr int kCleanupSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGPIPE};
bool g_handlersInstalled = false;

// Removes every temporary file, then lets the signal end the runner as it
// would have: the handler was reset on entry (SA_RESETHAND) and does not
// hold the signal back (SA_NODEFER). Only async-signal-safe calls.
extern "C" void removeTemporariesAndDie(int signal) {
  removeTemporaryFiles();
  ::raise(signal);
}

// Installs the handler for each of the signals that is not ignored (a run
// started with a signal ignored, as nohup does, keeps ignoring it).
void installHandlers() {
  if (g_handlersInstalled)
    return;
  g_handlersInstalled = true;
  for (int const signal : kCleanupSignals) {
    struct sigaction old {};
    if (::sigaction(signal, nullptr, &old) != 0 || old.sa_handler == SIG_IGN)
      continue;
    struct sigaction action {};
    action.sa_handler = &removeTemporariesAndDie;
    action.sa_flags = SA_RESETHAND | SA_NODEFER;
    sigemptyset(&action.sa_mask);
    ::sigaction(signal, &action, nullptr);
  }
}

// Holds the signals back while it lives.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t signals;
    sigemptyset(&signals);
    for (int const signal : kCleanupSignals)
      sigaddset(&signals, signal);
    ::sigprocmask(SIG_BLOCK, &signals, &old_);
  }
  ~SignalsHeld() { ::sigprocmask(SIG_SETMASK, &old_, nullptr); }

  SignalsHeld(SignalsHeld const&) = delete;
  SignalsHeld& operator=(SignalsHeld const&) = delete;

 private:
  sigset_t old_;
};

// Makes a temporary file with a fresh name in `directory`, registered for
// the signal handler; returns its descriptor (and its name in `name`), or
// -1 with errno set.
int makeTemporary(int directory, std::string& name) {
  static char const kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  SignalsHeld const held;
  installHandlers();
  for (Temporary& slot : g_temporaries) {
    if (slot.directory >= 0)
      continue;
    for (int attempt = 0; attempt < 100; ++attempt) {
      unsigned char random[6];
      if (::getrandom(random, sizeof random, 0) != static_cast<ssize_t>(sizeof random))
        return -1;
      name = ".vorn-";
      for (unsigned char const byte : random)
        name += kLetters[byte % (sizeof kLetters - 1)];
      int const descriptor = ::openat(directory, name.c_str(),
                                      O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
      if (descriptor < 0 && errno == EEXIST)
        continue;
      if (descriptor >= 0) {
        std::memcpy(slot.name, name.c_str(), name.size() + 1);
        slot.directory = directory;
      }
      return descriptor;
    }
    errno = EEXIST;
    return -1;
  }
  assert(!"more temporary files than kMaxTemporaries");
  errno = EMFILE;
  return -1;
}

// Takes the temporary file `name` of `directory` off the signal handler's
// table, and removes it when `remove`.
void dropTemporary(int directory, std::string const& name, bool remove) {
  SignalsHeld const held;
  for (Temporary& slot : g_temporaries) {
    if (slot.directory == directory && name == slot.name)
      slot.directory = -1;
  }
  if (remove)
    ::unlinkat(directory, name.c_str(), 0);
}

}  // namespace

void removeTemporaryFiles() noexcept {
  for (Temporary const& temporary : g_temporaries) {
    if (temporary.directory >= 0)
      ::unlinkat(temporary.directory, temporary.name, 0);
  }
}

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  findTarget();
}

OutputFile::~OutputFile() {
  if (!temporary_.empty())
    dropTemporary(directory_, temporary_, true);
  if (temporaryDescriptor_ >= 0)
    ::close(temporaryDescriptor_);
  if (descriptor_ >= 0 && kind_ != Kind::kDescriptor)
    ::close(descriptor_);
  if (directory_ >= 0)
    ::close(directory_);
}

void OutputFile::findTarget() {
  std::string path = path_;
  for (int links = 0; links <= kMaxLinks; ++links) {
    int const named = path == "-" && links == 0 ? STDOUT_FILENO : descriptorNamed(path);
    if (named == STDOUT_FILENO) {
      kind_ = Kind::kStandardOutput;
      return;
    }
    if (named >= 0) {
      useDescriptor(named);
      return;
    }
    // The file's directory: a link's text is read relative to the
    // directory that holds the link.
    std::size_t const slash = path.rfind('/');
    if (slash != std::string::npos || directory_ < 0) {
      std::string const folder = slash == std::string::npos ? "."
                                 : slash == 0               ? "/"
                                                            : path.substr(0, slash);
      int const next = ::openat(directory_ < 0 ? AT_FDCWD : directory_, folder.c_str(),
                                O_PATH | O_DIRECTORY | O_CLOEXEC);
      if (next < 0)
        fail(errno);
      if (directory_ >= 0)
        ::close(directory_);
      directory_ = next;
      path.erase(0, slash == std::string::npos ? 0 : slash + 1);
    }
    name_ = path.empty() ? "." : path;
    struct stat status;
    if (::fstatat(directory_, name_.c_str(), &status, AT_SYMLINK_NOFOLLOW) != 0) {
      if (errno != ENOENT)
        fail(errno);
      kind_ = Kind::kNew;
      if (::faccessat(directory_, ".", W_OK | X_OK, AT_EACCESS) != 0 ||
          ::fstat(directory_, &status) != 0)
        fail(errno);
      identity_ = identityOf(status, name_);
      return;
    }
    if (S_ISDIR(status.st_mode))
      fail(EISDIR);
    if (S_ISREG(status.st_mode)) {
      openExisting();
      return;
    }
    if (!S_ISLNK(status.st_mode)) {
      kind_ = Kind::kSpecial;
      if (::faccessat(directory_, name_.c_str(), W_OK, AT_EACCESS) != 0)
        fail(errno);
      return;
    }
    std::array<char, PATH_MAX> link;
    ssize_t const length = ::readlinkat(directory_, name_.c_str(), link.data(), link.size());
    if (length < 0)
      fail(errno);
    if (static_cast<std::size_t>(length) == link.size())
      fail(ENAMETOOLONG);
    path.assign(link.data(), static_cast<std::size_t>(length));
  }
  fail(ELOOP);
}

void OutputFile::useDescriptor(int descriptor) {
  kind_ = Kind::kDescriptor;
  descriptor_ = descriptor;
  int const flags = ::fcntl(descriptor, F_GETFL);
  struct stat status;
  if (flags < 0 || ::fstat(descriptor, &status) != 0)
    fail(errno);
  if ((flags & O_ACCMODE) == O_RDONLY)
    fail(EBADF);
  if (S_ISREG(status.st_mode))
    identity_ = identityOf(status);
}

void OutputFile::openExisting() {
  // Opening for writing is the shell's own test, so root may write a file
  // of mode 0444 and a read-only file system refuses every user.
  kind_ = Kind::kExisting;
  descriptor_ = ::openat(directory_, name_.c_str(),
                         O_WRONLY | O_NOCTTY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
  struct stat status;
  if (descriptor_ < 0 || ::fstat(descriptor_, &status) != 0)
    fail(errno);
  owner_ = status.st_uid;
  group_ = status.st_gid;
  mode_ = status.st_mode & 07777;
  inPlace_ = status.st_nlink > 1;
  identity_ = identityOf(status);
}

void OutputFile::stage() {
  if (kind_ != Kind::kExisting && kind_ != Kind::kNew)
    return;
  temporaryDescriptor_ = makeTemporary(directory_, temporary_);
  if (temporaryDescriptor_ < 0 && errno == EACCES && kind_ == Kind::kExisting) {
    // A file the user may write in a directory they may not: the shell's
    // `>` writes it, and so does this, in place from the content in memory.
    temporary_.clear();
    inPlace_ = true;
    return;
  }
  if (temporaryDescriptor_ < 0)
    fail(errno);
  if (int const error = writeAll(temporaryDescriptor_, content_))
    fail(error);
  if (::fsync(temporaryDescriptor_) != 0)
    fail(errno);
  if (kind_ == Kind::kNew) {
    if (::fchmod(temporaryDescriptor_, newFileMode()) != 0)
      fail(errno);
    return;
  }
  if (inPlace_)
    return;
  struct stat status;
  if (::fstat(temporaryDescriptor_, &status) != 0)
    fail(errno);
  // A user may give a file only the groups they are in, and only root may
  // give it another owner: a target this runner may not reproduce is
  // written in place instead.
  if ((status.st_uid != owner_ || status.st_gid != group_) &&
      ::fchown(temporaryDescriptor_, owner_, group_) != 0) {
    if (errno != EPERM && errno != EINVAL)
      fail(errno);
    inPlace_ = true;
    return;
  }
  if (::fchmod(temporaryDescriptor_, mode_) != 0)
    fail(errno);
}

void OutputFile::writeDirectly() {
  if (kind_ == Kind::kSpecial) {
    descriptor_ = ::openat(directory_, name_.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (descriptor_ < 0)
      fail(errno);
  }
  if (kind_ != Kind::kSpecial && kind_ != Kind::kDescriptor)
    return;
  if (int const error = writeAll(descriptor_, content_))
    fail(error);
  if (kind_ == Kind::kSpecial && ::close(std::exchange(descriptor_, -1)) != 0)
    fail(errno);
}

void OutputFile::commit() {
  if (kind_ != Kind::kExisting && kind_ != Kind::kNew)
    return;
  if (temporaryDescriptor_ >= 0 && ::close(std::exchange(temporaryDescriptor_, -1)) != 0)
    fail(errno);
  if (!inPlace_ && ::renameat(directory_, temporary_.c_str(), directory_, name_.c_str()) != 0) {
    // A target that is a mount point of its own (a bind mount) cannot be
    // replaced: it is written in place from the complete copy, as the
    // shell's `>` writes it.
    if ((errno != EBUSY && errno != EXDEV) || kind_ != Kind::kExisting)
      fail(errno);
    inPlace_ = true;
  }
  if (inPlace_)
    writeInPlace();
  if (!temporary_.empty())
    dropTemporary(directory_, std::exchange(temporary_, ""), inPlace_);
}

void OutputFile::writeInPlace() {
  int error = writeAll(descriptor_, content_, 0);
  if (error == 0 && ::ftruncate(descriptor_, static_cast<off_t>(content_.size())) != 0)
    error = errno;
  if (error == 0 && ::fsync(descriptor_) != 0)
    error = errno;
  if (error == 0)
    return;
  if (temporary_.empty())
    fail(error);
  // The target is damaged now: its complete new content stays in the copy.
  std::string const copy = std::exchange(temporary_, "");
  dropTemporary(directory_, copy, false);
  throw OutputError(path_ + ": cannot write the file: " + std::strerror(error) +
                    " (its new content is kept in " + copy + " beside it)");
}

void OutputFile::fail(int error) const {
  throw OutputError(path_ + ": cannot write the file: " + std::strerror(error));
}

OutputFiles::OutputFiles(std::string const& scenarioFile) {
  struct stat status;
  bool const read = scenarioFile == "-" ? ::fstat(STDIN_FILENO, &status) == 0
                                        : ::stat(scenarioFile.c_str(), &status) == 0;
  if (read && S_ISREG(status.st_mode))
    scenario_ = identityOf(status);
  if (::fstat(STDOUT_FILENO, &status) == 0 && S_ISREG(status.st_mode))
    standardOutput_ = identityOf(status);
  if (scenario_ && scenario_ == standardOutput_)
    throw OutputConflict("standard output: the same file as the scenario file");
}

bool OutputFiles::add(std::string const& option, std::string const& path) {
  auto output = std::make_unique<OutputFile>(path);
  if (output->isStandardOutput()) {
    if (!standardOutputOption_.empty())
      throw OutputConflict(path + ": " + option + ": the same file as the " +
                           standardOutputOption_ + " output");
    standardOutputOption_ = option;
    return true;
  }
  refuseSameFile(option, *output);
  files_.emplace_back(option, std::move(output));
  return false;
}

void OutputFiles::refuseSameFile(std::string const& option, OutputFile const& output) const {
  std::optional<FileIdentity> const identity = output.identity();
  if (!identity)
    return;
  std::string other;
  if (identity == scenario_)
    other = "the scenario file";
  else if (identity == standardOutput_)
    other = "standard output";
  for (auto const& [earlier, file] : files_) {
    if (other.empty() && identity == file->identity())
      other = "the " + earlier + " output";
  }
  if (!other.empty())
    throw OutputConflict(output.path() + ": " + option + ": the same file as " + other);
}

void OutputFiles::setContent(std::string const& option, std::string content) {
  for (auto& [name, file] : files_) {
    if (name == option) {
      file->setContent(std::move(content));
      return;
    }
  }
}

int OutputFiles::commit(std::function<int()> const& finishStandardOutput) {
  for (auto& entry : files_)
    entry.second->stage();
  if (int const status = finishStandardOutput())
    return status;
  for (auto& entry : files_)
    entry.second->writeDirectly();
  SignalsHeld const held;
  for (auto& entry : files_)
    entry.second->commit();
  return 0;
}

#include "tools/scenario/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "tools/scenario/OutputError.h"

namespace {

// As many links as the kernel follows in one path before it answers ELOOP.
constexpr int kMaxLinks = 40;

// Paths under these are devices and kernel files: never replaced.
bool isSystemPath(std::string const& path) {
  return path.rfind("/dev/", 0) == 0 || path.rfind("/proc/", 0) == 0;
}

std::string directoryOf(std::string const& path) {
  std::size_t const slash = path.rfind('/');
  if (slash == std::string::npos)
    return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseNameOf(std::string const& path) {
  std::size_t const slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// `path` with the symbolic links of its last component followed, also
// when the last link leads to a file that does not exist yet. Returns the
// errno on failure, 0 otherwise.
int followLinks(std::string& path) {
  for (int links = 0; links <= kMaxLinks; ++links) {
    struct stat status;
    if (::lstat(path.c_str(), &status) != 0)
      return errno == ENOENT ? 0 : errno;
    if (!S_ISLNK(status.st_mode))
      return 0;
    std::vector<char> target(PATH_MAX + 1);
    ssize_t const length = ::readlink(path.c_str(), target.data(), target.size());
    if (length < 0)
      return errno;
    if (static_cast<std::size_t>(length) == target.size())
      return ENAMETOOLONG;
    std::string const link(target.data(), static_cast<std::size_t>(length));
    path = link[0] == '/' ? link : directoryOf(path) + "/" + link;
  }
  return ELOOP;
}

// The permission bits open() gives a new file with mode 0666. The umask can
// only be read by setting it, so it is set back at once.
mode_t newFileMode() {
  mode_t const mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
  struct stat status;
  bool const exists = ::stat(path_.c_str(), &status) == 0;
  if (isSystemPath(path_) || (exists && !S_ISREG(status.st_mode))) {
    openDirectly(path_);
    return;
  }
  std::string linked = path_;
  if (int const error = followLinks(linked))
    fail(error);
  std::unique_ptr<char, void (*)(void*)> directory(::realpath(directoryOf(linked).c_str(), nullptr),
                                                   &std::free);
  if (!directory)
    fail(errno);
  target_ = std::string(directory.get()) + "/" + baseNameOf(linked);
  if (isSystemPath(target_)) {
    openDirectly(target_);
    return;
  }
  mode_ = exists ? status.st_mode & 07777 : newFileMode();
  std::string name = directoryOf(target_) + "/." + baseNameOf(target_) + ".XXXXXX";
  descriptor_ = ::mkstemp(name.data());
  if (descriptor_ < 0)
    fail(errno);
  temporary_ = name;
}

OutputFile::~OutputFile() {
  if (descriptor_ >= 0)
    ::close(descriptor_);
  if (!temporary_.empty())
    ::unlink(temporary_.c_str());
}

void OutputFile::write(std::string_view text) {
  while (!text.empty()) {
    ssize_t const written = ::write(descriptor_, text.data(), text.size());
    if (written < 0 && errno == EINTR)
      continue;
    if (written < 0)
      fail(errno);
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

void OutputFile::commit() {
  if (!temporary_.empty() && (::fchmod(descriptor_, mode_) != 0 || ::fsync(descriptor_) != 0))
    fail(errno);
  int const descriptor = std::exchange(descriptor_, -1);
  if (::close(descriptor) != 0)
    fail(errno);
  if (temporary_.empty())
    return;
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0)
    fail(errno);
  temporary_.clear();
}

void OutputFile::openDirectly(std::string const& target) {
  target_ = target;
  descriptor_ = ::open(target_.c_str(), O_WRONLY | O_TRUNC | O_NOCTTY | O_CLOEXEC);
  if (descriptor_ < 0)
    fail(errno);
}

void OutputFile::fail(int error) const {
  throw OutputError(path_ + ": cannot write the file: " + std::strerror(error));
}

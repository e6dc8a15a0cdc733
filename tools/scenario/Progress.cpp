#include "tools/scenario/Progress.h"

#include <unistd.h>

#include <utility>

#include "tools/scenario/TerminalEscape.h"

namespace {

// Back to the start of the line, and erase to its end.
constexpr char kReturn[] = "\r";
constexpr char kEraseToEnd[] = "\x1b[K";

}  // namespace

bool showsProgress(int descriptor) {
  return descriptor >= 0 && ::isatty(descriptor) == 1;
}

Progress::Progress(std::ostream& out, bool shown, std::string const& fileName, std::size_t steps,
                   Clock now)
    : out_(out),
      shown_(shown),
      fileName_(escapeForTerminal(fileName)),
      steps_(steps),
      now_(std::move(now)),
      start_(now_()),
      drawnAt_(start_) {}

Progress::~Progress() {
  if (drawn_)
    out_ << kReturn << kEraseToEnd << std::flush;
}

void Progress::at(std::size_t step, std::string const& activity) {
  if (!shown_)
    return;
  auto const time = now_();
  // A line cleared for other output is drawn again at once, so that it
  // stays in view, and so is a new activity, which may last; otherwise the
  // line is redrawn once the interval has passed.
  bool const due =
      drawnAt_ == start_ || time - drawnAt_ >= kProgressInterval || activity != activity_;
  if (time - start_ < kProgressDelay || (!cleared_ && !due))
    return;
  cleared_ = false;
  out_ << kReturn << fileName_ << ": step " << step << " of " << steps_
       << (activity.empty() ? "" : ", ") << activity << kEraseToEnd << std::flush;
  drawn_ = true;
  drawnAt_ = time;
  activity_ = activity;
}

void Progress::clear() {
  if (!drawn_)
    return;
  out_ << kReturn << kEraseToEnd << std::flush;
  drawn_ = false;
  cleared_ = true;
}

#ifndef VORN_TOOLS_SCENARIO_PROGRESS_H_
#define VORN_TOOLS_SCENARIO_PROGRESS_H_

#include <chrono>
#include <cstddef>
#include <functional>
#include <ostream>
#include <string>

// Whether progress is shown on the descriptor `descriptor`: only when it is
// a terminal, where a person waits; never on a file or a pipe, whose reader
// wants the messages alone. False for -1 (no descriptor).
bool showsProgress(int descriptor);

// The progress of a long run, as one line on a terminal that each update
// rewrites in place: "FILE: step N of M" and what the step is doing. Nothing
// is written for a run that ends within kProgressDelay, so that short runs
// print exactly what they did before; then the line is redrawn at most every
// kProgressInterval. clear() erases it, so that other output on the same
// terminal starts on a clean line, and the next update draws it again at
// once; the destructor erases it, so that nothing of it stays after the
// run.
class Progress {
 public:
  using Clock = std::function<std::chrono::steady_clock::time_point()>;

  // Writes to `out` only when `shown` (see showsProgress()); `fileName`,
  // escaped for the terminal, starts the line, and the run has `steps`
  // steps. The run starts now, by `now`.
  Progress(std::ostream& out, bool shown, std::string const& fileName, std::size_t steps,
           Clock now = std::chrono::steady_clock::now);
  ~Progress();

  Progress(Progress const&) = delete;
  Progress& operator=(Progress const&) = delete;

  bool shown() const { return shown_; }

  // The run is at step `step` (from 1), doing `activity` when it is not
  // empty (such as "laying out its picture for the report").
  void at(std::size_t step, std::string const& activity = std::string());

  // Erases the line, if one is drawn, so that other output starts at the
  // start of a clean line.
  void clear();

 private:
  std::ostream& out_;
  bool shown_;
  std::string fileName_;
  std::size_t steps_;
  Clock now_;
  std::chrono::steady_clock::time_point start_;
  std::chrono::steady_clock::time_point drawnAt_;  // start_ until the line is first drawn
  std::string activity_;                           // of the line drawn last
  bool drawn_ = false;                             // the line is on the terminal now
  bool cleared_ = false;  // clear() erased it, to be drawn again at the next at()
};

// How long a run goes before its progress shows, and how often it is
// redrawn then.
inline constexpr std::chrono::milliseconds kProgressDelay{1000};
inline constexpr std::chrono::milliseconds kProgressInterval{100};

#endif  // VORN_TOOLS_SCENARIO_PROGRESS_H_

#ifndef VORN_TOOLS_SCENARIO_LOG_CAPTURE_H_
#define VORN_TOOLS_SCENARIO_LOG_CAPTURE_H_

#include <cstddef>
#include <functional>
#include <ostream>
#include <streambuf>
#include <string>
#include <utility>
#include <vector>

// A stream buffer that collects the lines written to it, for use as the
// logger's sink. Each line is stamped with the value of a counter when the
// line ends (the runner counts the announcements made so far), so that the
// lines can later be merged with other events in the order they happened.
class LogCapture : public std::streambuf {
 public:
  struct Line {
    std::string text;  // without the line end; may hold newlines
    std::size_t stamp;
  };

  // Each line, once ended, is also written with its line end to `copy`
  // when given (a recorder's log sink). REQUIRES: `copy` outlives the
  // capture.
  explicit LogCapture(std::function<std::size_t()> counter, std::ostream* copy = nullptr)
      : counter_(std::move(counter)), copy_(copy) {}

  // The complete lines since construction or clear(), in order.
  std::vector<Line> const& lines() const { return lines_; }

  // Forgets the lines, and a line not yet ended.
  void clear();

 protected:
  int_type overflow(int_type c) override;
  std::streamsize xsputn(char const* text, std::streamsize count) override;

 private:
  // Keeps the line `current_` as ended.
  void end();

  std::function<std::size_t()> counter_;
  std::ostream* copy_;
  std::vector<Line> lines_;
  std::string current_;
};

#endif  // VORN_TOOLS_SCENARIO_LOG_CAPTURE_H_

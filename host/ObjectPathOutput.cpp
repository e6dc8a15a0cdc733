#include "host/ObjectPathOutput.h"

std::string objectText(ObjectPath const& path) {
  return path.getLevels().empty() ? std::string(kRootPathText) : path.str();
}

// A stream that is not good takes nothing (the stream of a logger made with
// logging off has no buffer), so it is spared the look at the path's text;
// it fails as the insertion's own test of the stream would make it.
std::ostream& operator<<(std::ostream& out, ObjectPath const& path) {
  if (!out.good()) {
    out.setstate(std::ios_base::failbit);
    return out;
  }
  if (path.getLevels().empty())
    return out << kRootPathText;
  return out << path.str();
}

/*
 * Turns a path into text, with a separate case for the root, whose own text form is empty.
 */
#include "host/ObjectPathOutput.h"

std::string objectText(ObjectPath const& path) {
  return path.getLevels().empty() ? std::string(kRootPathText) : path.str();
}

std::ostream& operator<<(std::ostream& out, ObjectPath const& path) {
  if (path.getLevels().empty())
    return out << kRootPathText;
  return out << path.str();
}

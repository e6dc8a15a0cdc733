/*
 * Turns a path into text that parses back to it, refusing any other path before text is built.
 */
#include "formats/PathText.h"

#include <stdexcept>

#include "host/ObjectPathOutput.h"

bool pathHasText(ObjectPath const& path) {
  if (!path.getRootText().empty())
    return false;
  for (ObjectPath::Level const& level : path.getLevels()) {
    if (level.first.find_first_of("/:") != std::string::npos ||
        level.second.find('/') != std::string::npos)
      return false;
  }
  return true;
}

std::string pathText(ObjectPath const& path) {
  if (!pathHasText(path))
    throw std::invalid_argument("the path " + objectText(path) +
                                " has no text form: a level's text holds \"/\", a type \":\", or "
                                "the path a rootText");
  std::vector<ObjectPath::Level> const& levels = path.getLevels();
  // empty() is tested first because back() needs a level, and the root has none. A last level with
  // only one empty text takes the plain form.
  if (!levels.empty() && levels.back().first.empty() && levels.back().second.empty())
    return path.str() + "/";
  return objectText(path);
}

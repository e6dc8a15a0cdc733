#include "formats/PathText.h"

#include <stdexcept>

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
    throw std::invalid_argument("the path " + path.str() +
                                " has no text form: a level's text holds \"/\", a type \":\", or "
                                "the path a rootText");
  std::vector<ObjectPath::Level> const& levels = path.getLevels();
  if (levels.empty())
    return kRootPathText;
  if (levels.back().first.empty() && levels.back().second.empty())
    return path.str() + "/";
  return path.str();
}

#ifndef VORN_FORMATS_PATH_TEXT_H_
#define VORN_FORMATS_PATH_TEXT_H_

#include <string>

#include "model/ObjectPath.h"

// A path as the text that ObjectPath's parser reads back, the form in which
// scenario files give paths.

// Whether some text reads back as `path`: its rootText is empty, no level's
// texts hold "/", and no level's `first` holds ":", where the parser would
// split it.
bool pathHasText(ObjectPath const& path);

// The text that ObjectPath(text) reads back as `path`: the host's text for
// it (objectText(), "/" for the root), with one more "/" when the last level
// is all empty, since the parser takes the text's last "/" for a trailing
// one. Throws
// std::invalid_argument when !pathHasText(path), and std::bad_alloc.
std::string pathText(ObjectPath const& path);

#endif  // VORN_FORMATS_PATH_TEXT_H_

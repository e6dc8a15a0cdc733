#ifndef VORN_HOST_OBJECT_PATH_OUTPUT_H_
#define VORN_HOST_OBJECT_PATH_OUTPUT_H_

#include <ostream>
#include <string>

#include "host/HostExport.h"
#include "model/ObjectPath.h"

/// The host's text for a path: its text form, or "/" for a path without
/// levels, whose text form is empty.
VORN_HOST_EXPORT std::string objectText(ObjectPath const& path);

/// Writes objectText(path) to `out`; to a stream that is not good, nothing,
/// and it sets its failbit.
VORN_HOST_EXPORT std::ostream& operator<<(std::ostream& out, ObjectPath const& path);

#endif  // VORN_HOST_OBJECT_PATH_OUTPUT_H_

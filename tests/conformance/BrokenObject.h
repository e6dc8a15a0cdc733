#ifndef VORN_TESTS_CONFORMANCE_BROKEN_OBJECT_H_
#define VORN_TESTS_CONFORMANCE_BROKEN_OBJECT_H_

#include <memory>
#include <optional>

#include "conformance/../tests/conformance/HostBreak.h"

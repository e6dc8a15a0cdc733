#ifndef VORN_EXAMPLES_MINIMAL_HOST_NO_RULES_H_
#define VORN_EXAMPLES_MINIMAL_HOST_NO_RULES_H_

#include "host/IBasicRules.h"

// The minimal host's rules object: the plug-in only keeps a reference to it
// and hands it on, so a host without rules of its own passes this.
class NoRules : public IBasicRules {};

#endif  // VORN_EXAMPLES_MINIMAL_HOST_NO_RULES_H_

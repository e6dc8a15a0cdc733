#ifndef VORN_INMEMORY_BASIC_RULES_H_
#define VORN_INMEMORY_BASIC_RULES_H_

#include "host/IBasicRules.h"

/// The in-memory host's rules object: it holds no rules.
class BasicRules final : public IBasicRules {};

#endif  // VORN_INMEMORY_BASIC_RULES_H_

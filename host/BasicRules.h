#ifndef VORN_HOST_BASIC_RULES_H_
#define VORN_HOST_BASIC_RULES_H_

#include "host/HostExport.h"
#include "host/IBasicRules.h"

// The in-memory host's rules object: it holds no rules.
class VORN_HOST_EXPORT BasicRules final : public IBasicRules {};

#endif  // VORN_HOST_BASIC_RULES_H_

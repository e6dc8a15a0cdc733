#ifndef VORN_HOST_I_BASIC_RULES_H_
#define VORN_HOST_I_BASIC_RULES_H_

#include "host/HostExport.h"

/// The host's rules object. Plug-ins keep references to it and hand them on;
/// the rules themselves are the host's affair.
class VORN_HOST_EXPORT IBasicRules {
 public:
  virtual ~IBasicRules();

 protected:
  IBasicRules() = default;
  IBasicRules(IBasicRules const&) = default;
  IBasicRules& operator=(IBasicRules const&) = default;
};

#endif  // VORN_HOST_I_BASIC_RULES_H_

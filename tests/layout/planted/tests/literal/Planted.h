// A breach planted for the include check to find: the literal model may not
// see the plug-in's code.
#include "agent/CallbackDependencyAgent.h"

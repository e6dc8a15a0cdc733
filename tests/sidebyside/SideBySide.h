#ifndef VORN_TESTS_SIDEBYSIDE_SIDE_BY_SIDE_H_
#define VORN_TESTS_SIDEBYSIDE_SIDE_BY_SIDE_H_

#include <string>

#include "sidebyside/Scenario.h"

// Runs `scenario` on two hosts built alike from it, one with the plug-in's
// agent made through CallbackAgentFactory, one with the literal model's,
// step by step, and compares what the two hosts saw after each step: every
// call into the host with its arguments and answer, every log line, every
// entry shown to a visitor with the visitor's answer, every result of the
// host's calls into the agent and its nodes, and what the agent and the
// host hold afterwards. Returns the empty text when they agree, else an
// account of the first step where they differ.
//
// Two things are left open to the agent, and the literal model follows the
// plug-in in both instead of comparing them (FollowTheLibrary):
// - the order of the per-object rounds of a walk over a set;
// - which of several equal paths with different rootTexts the change's
//   set of objects keeps.
std::string compareSideBySide(Scenario const& scenario);

#endif  // VORN_TESTS_SIDEBYSIDE_SIDE_BY_SIDE_H_

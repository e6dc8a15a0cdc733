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
// All of it is compared exactly but for two things that the agent's sets
// leave open, where the literal model takes the plug-in's choice and the
// comparison checks that it is one of the model's (FollowTheLibrary, in
// SideBySide.cpp, gives the reasons):
// - the order of the per-object rounds of a walk over a set, so the rounds
//   compare as a multiset;
// - which of several equal paths with different rootTexts the change's set
//   of objects keeps.
//
// The hosts record what reaches their virtual interfaces, the logger's sink
// and the results of their own calls. The host's value types (the copies,
// hashes and comparisons of ParameterPath, NodeInfo's type() and name(),
// getObjectPath() and getName()) and IUpdateable's base housekeeping are
// outside the record: every step that docs/design.md lists as left out
// makes only such calls, so none of them is compared.
std::string compareSideBySide(Scenario const& scenario);

#endif  // VORN_TESTS_SIDEBYSIDE_SIDE_BY_SIDE_H_

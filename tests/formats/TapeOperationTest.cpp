// Each operation a tape records has one name, and the name leads back to it.
#include "formats/TapeOperation.h"

#include <set>
#include <string>

#include <gtest/gtest.h>

namespace {

// Casts each number below kTapeOperationCount to an operation, so the enumerators have to run from
// zero without gaps. Each name must contain "::", be new to the set and lead back to its
// operation; a few names are then pinned in full.
TEST(TapeOperationTest, EveryOperationHasANameOfItsOwnThatLeadsBackToIt) {
  std::set<std::string> names;
  for (std::size_t at = 0; at < kTapeOperationCount; ++at) {
    TapeOperation const operation = static_cast<TapeOperation>(at);
    std::string const name = tapeOperationName(operation);
    SCOPED_TRACE(name);
    EXPECT_NE(name.find("::"), std::string::npos);
    EXPECT_TRUE(names.insert(name).second);
    EXPECT_EQ(tapeOperation(name), operation);
  }
  // The loop would still pass with two names swapped, so these tie names to their enumerators.
  EXPECT_STREQ(tapeOperationName(TapeOperation::kGetObject), "IModelData::getObject");
  EXPECT_STREQ(tapeOperationName(TapeOperation::kApply), "IModelEntries::apply");
  EXPECT_STREQ(tapeOperationName(TapeOperation::kApplyableApply), "IApplyable::apply");
  EXPECT_STREQ(tapeOperationName(TapeOperation::kNodeChanged), "INodeListener::nodeChanged");
  EXPECT_STREQ(tapeOperationName(TapeOperation::kDebugInfo), "IUpdateable::debugInfo");
}

TEST(TapeOperationTest, ANameOfNoOperationFindsNone) {
  // Neither the method alone nor the interface alone is enough, and case counts.
  for (char const* name : {"", "getObject", "IModelData::getobject", "IUpdateable::"})
    EXPECT_FALSE(tapeOperation(name)) << name;
}

}  // namespace

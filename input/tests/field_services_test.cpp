// The text of a load-bound field's button and the save status around the
// program's save hook.
#include "input/field_services.h"

#include <gtest/gtest.h>

#include <string>

namespace vx::input {
namespace {

TEST(FieldLoadReference, TextBySourceNumber) {
  struct Case {
    std::int32_t source;
    std::int32_t length;
    std::string text;
  };
  const Case cases[] = {
      {-12, 6, " \x9a" "12  "},
      {7, 6, " V7   "},
      {0, 4, " V0 "},
      {99999, 8, " V99999 "},
      {-100000, 8, " \x9a      "},
      {12345, 4, " V12"},  // cut to the text's length
  };
  for (const Case& c : cases) {
    fieldSourceNumber() = c.source;
    std::string t(static_cast<std::size_t>(c.length), '#');
    FormatFieldLoadReference(t, c.length, c.length);
    EXPECT_EQ(t, c.text) << c.source;
  }
  fieldSourceNumber() = 0;
}

TEST(SaveHook, StatusStaysNonzeroUnlessTheHookSaved) {
  saveStatus() = 0;
  SetSaveHook({});
  Ippa();
  EXPECT_NE(saveStatus(), 0);  // no hook: nothing was saved

  int calls = 0;
  SetSaveHook([&] { ++calls; });  // a hook that never reaches the save
  saveStatus() = 0;
  Ippa();
  EXPECT_EQ(calls, 1);
  EXPECT_NE(saveStatus(), 0);

  SetSaveHook([&] {
    ++calls;
    saveStatus() = 0;
  });
  Ippa();
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(saveStatus(), 0);
  SetSaveHook({});
}

}  // namespace
}  // namespace vx::input

// The small helpers of the menu: the wildcard and invalid-character tests
// of names and texts, the menu value of an action and back.
#include <gtest/gtest.h>

#include <string>

#include "project/menu/position_menu.h"

namespace vx::menu {
namespace {

TEST(MenuHelpers, WildcardAndInvalidCharacterPositions) {
  struct Case {
    std::string text;
    std::int32_t length, wildcard, invalid;
  };
  const Case cases[] = {
      {"WAND 1", 16, 0, 0},
      {"WAND?1", 16, 5, 0},
      {"W*ND?", 16, 2, 0},
      {"WAND *", 5, 0, 0},  // beyond the length
      {std::string("AB\x1f" "C"), 4, 0, 3},
      {std::string("\x9a" "BER\xfd"), 5, 0, 0},  // Ü and the last valid byte
      {std::string("OK\xfe"), 3, 0, 3},
      {std::string("OK\xff"), 2, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::int32_t at = -1;
    Posz(c.text, c.length, at);
    EXPECT_EQ(at, c.wildcard);
    Posuz(c.text, c.length, at);
    EXPECT_EQ(at, c.invalid);
  }
}

TEST(MenuHelpers, MenuValueAndActionMapBothWays) {
  struct Case {
    float value;
    std::int32_t action;
  };
  // Halves round away from zero.
  const Case toAction[] = {{1, 1}, {2, 3}, {3, 4}, {4, 7}, {5, 9}, {9, 13}, {99, 103}, {1.5f, 3}, {2.49f, 3}};
  for (const Case& c : toAction) EXPECT_EQ(ActionOfMenuValue(c.value), c.action) << c.value;
  const Case toValue[] = {{1, 1}, {2, 3}, {3, 4}, {4, 7}, {8, 12}, {1, 0}, {1, 2}, {1, 5}, {2, 6}};
  for (const Case& c : toValue) EXPECT_EQ(MenuValueOfAction(c.action), static_cast<std::int32_t>(c.value)) << c.action;
}

}  // namespace
}  // namespace vx::menu

// The launcher's string table: every text the launcher shows or uses as a
// file key, by number, in UTF-8.
#pragma once

#include <string_view>

namespace vx::launcher {

// The text of string `id`, or an empty view when the table has none.
std::string_view StringText(unsigned id);

// Numbers of the strings the launcher's code names.
enum StringId : unsigned {
  IDS_APP_TITLE = 128,        // "Tarvisco-Manager"
  IDS_ITEM_SECTION = 1013,    // "ITEM_%d"
  IDS_DESCRIPTION = 1014,
  IDS_COMMAND_LINE = 1015,
  IDS_WORKING_DIRECTORY = 1016,
  IDS_PARAMETER = 1017,
  IDS_ICON_FILE = 1018,
  IDS_ICON_NUMBER = 1019,
  IDS_FOCUS = 1020,
  IDS_RECTANGLE = 1021,
  IDS_PAGE = 1022,
  IDS_SIZE = 1023,
  IDS_TITLE = 1024,
  IDS_COLOR_TITLE = 1025,
  IDS_COLOR_PAGE = 1026,
  IDS_RUN = 1030,
  IDS_DISK_NONE = 1008,
  IDS_DISK_FREE = 1009,
  IDS_MEMORY = 1012,
  IDS_ABOUT_VERSION = 1028,
  IDS_COPYRIGHT = 1029,
  IDS_INDICATOR_CAPS = 59137,
  IDS_INDICATOR_NUM = 59138,
  IDS_INDICATOR_SCROLL = 59139,
  IDS_SELECT_ICON = 61446,
  IDS_NO_ICON = 61447,
  IDS_DELETE_ITEM = 61448,
  IDS_DELETE_CARD = 61451,
  IDS_WRONG_OLD_CODE = 61453,
  IDS_CONFIRM_DIFFERS = 61454,
  IDS_USER_FILE = 61455,
  IDS_NEED_DESCRIPTION = 61457,
  IDS_NEW_LOGIN = 61458,
  IDS_WRONG_CODE = 61459,
  IDS_LOGIN_FAILED = 61460,
  IDS_LOGIN_CAPTION = 61462,
  IDS_FILE_NOT_FOUND = 61463,
  IDS_NO_USER = 61464,
  IDS_USER_REFUSED = 61465,
  IDS_RIGHTS_WINDOW = 61466,
  IDS_CLOSE_RIGHTS = 61467,
  IDS_RESTORE_DEFAULTS = 61468,
  IDS_START_FAILED = 61469,
  IDS_CLOSE_FAILED = 61470,
  IDS_USER_FILE_LOCKED = 61471,
  IDS_CODE_DOES_NOT_FIT = 61472,
  IDS_USER_CHANGED = 61473,
  IDS_HELP_NOT_FOUND = 61474,
  IDS_HELP_NOT_SHOWN = 61475,
  // Our prompts for documents; each is followed by the file and the reason.
  IDS_OPEN_FAILED = 62001,
  IDS_SAVE_FAILED = 62002,
  IDS_CREATE_FAILED = 62003,
  IDS_INSTANCE_LOCK = 62010,
};

}  // namespace vx::launcher

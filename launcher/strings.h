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
  IDS_NEED_DESCRIPTION = 61457,
  IDS_LOGIN_CAPTION = 61462,
  IDS_FILE_NOT_FOUND = 61463,
  IDS_RESTORE_DEFAULTS = 61468,
  IDS_START_FAILED = 61469,
  IDS_CLOSE_FAILED = 61470,
  // Our prompts for documents; each is followed by the file and the reason.
  IDS_OPEN_FAILED = 62001,
  IDS_SAVE_FAILED = 62002,
  IDS_CREATE_FAILED = 62003,
};

}  // namespace vx::launcher

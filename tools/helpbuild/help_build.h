// helpbuild: turns a help source (UTF-8 text, one file per help key) into the
// help index file (28-character records) and the help text file
// (78-character records of code page 850) that the programs read.
//
// Source form:
//   # comment            (only before the first text)
//   @n                   starts text n (n not 0; -n is a message in a box)
//   box C R W H          optional: column, row, width, height on the 80 x 25 grid
//   picture NAME         optional: the metafile name of a picture record
//   text lines ...       up to the next "@" line; empty lines at a text's end
//                        are dropped
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vx::helpbuild {

struct HelpSet {
  std::string index;  // the ".num" file
  std::string text;   // the ".hlp" file
};

// Builds the two files from source (named sourceName in the findings).
// Each finding is "name:line: reason"; the set is valid only when there are none.
HelpSet BuildHelpSet(std::string_view source, std::string_view sourceName,
                     std::vector<std::string>& findings);

}  // namespace vx::helpbuild

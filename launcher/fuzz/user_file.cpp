// Reads arbitrary bytes as a user file: layout, records, offered names and a login.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "launcher/users/userfile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace vx::launcher::users;
  LoginTable table;
  if (!ParseLoginTable(std::string_view(reinterpret_cast<const char*>(data), size), table)) return 0;
  OfferedNames(table, {"MAX", "SysAdmin"});
  for (const UserEntry& e : table.users) (void)e.logName.size();
  MatchLogin(table, "MAX", "", nullptr);
  return 0;
}

// The stored form of an access code and the check value of a user record.
#include <sodium.h>
#include <zlib.h>

#include <string>

#include "launcher/users/userfile.h"

namespace vx::launcher::users {
namespace {

bool SodiumReady() {
  static const bool ready = sodium_init() >= 0;
  return ready;
}

}  // namespace

std::string ScrambleAccessCode(std::string_view code) {
  if (code.empty() || !SodiumReady()) return {};
  char out[crypto_pwhash_STRBYTES];
  if (crypto_pwhash_str(out, code.data(), code.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                        crypto_pwhash_MEMLIMIT_INTERACTIVE) != 0)
    return {};
  std::string form(out);
  sodium_memzero(out, sizeof out);
  return form;
}

bool VerifyAccessCode(std::string_view code, std::string_view stored) {
  if (stored.empty()) return code.empty();
  if (!SodiumReady() || stored.size() >= crypto_pwhash_STRBYTES) return false;
  std::string form(stored);  // the verifier wants a terminated text
  return crypto_pwhash_str_verify(form.c_str(), code.data(), code.size()) == 0;
}

std::string CheckValue(std::string_view text) {
  uLong crc = crc32(0L, Z_NULL, 0);
  crc = crc32(crc, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
  return std::to_string(static_cast<unsigned long>(crc & 0xFFFFFFFFul));
}

}  // namespace vx::launcher::users

// Helpers of the kernel tests: a fresh work directory and file contents.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <random>
#include <string>
#include <string_view>

namespace vx::masonry::test {

inline std::filesystem::path FreshDir() {
  static std::mt19937_64 rng{std::random_device{}()};
  auto dir = std::filesystem::temp_directory_path() /
             ("vx-kernel-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
              std::to_string(rng()));
  std::filesystem::create_directories(dir);
  return dir;
}

// A temporary work directory, removed at the end of the test.
struct WorkDir {
  std::filesystem::path path = FreshDir();
  ~WorkDir() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
  std::filesystem::path operator/(std::string_view name) const { return path / std::string(name); }
};

inline void WriteFile(const std::filesystem::path& p, std::string_view data) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out.write(data.data(), static_cast<std::streamsize>(data.size()));
}

inline std::string ReadFile(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Lines joined with the given ending (also after the last line).
inline std::string Lines(std::initializer_list<std::string_view> lines, std::string_view eol = "\n") {
  std::string s;
  for (auto l : lines) {
    s += l;
    s += eol;
  }
  return s;
}

}  // namespace vx::masonry::test

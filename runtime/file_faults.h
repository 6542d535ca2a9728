// The test seam of the run-time kit's file layer: failures on demand and
// pause points. Nothing here is armed in normal use; the tests arm it, in
// their own process through the functions below or in a program they start
// through two environment variables:
//
//   VENDRIX_TEST_FAULTS="NAME:STEP:N:ERRNO[,NAME:STEP:N:ERRNO...]"
//       the N-th (from 1) STEP on a file named NAME fails with ERRNO.
//       STEP is "open" (an open that may write or create the file), "read"
//       (an open for reading only) or "write" (a write of its bytes). ERRNO
//       is a number or one of EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EIO,
//       EMFILE, ENOENT.
//   VENDRIX_TEST_PAUSE="NAME:POINT"
//       the process stops itself (SIGSTOP) when it reaches pause point POINT
//       for a file named NAME, so that a test can kill it exactly there.
//
// NAME is the file's last path component, compared without regard to case
// ("*" for any file). The file layer consults the seam at these places:
//   WriteFileAtomic: "open" (the temporary file is made), "write" (the new
//     content is written); pause points "created" (the temporary file exists,
//     empty), "written" (it holds the new content, not yet flushed),
//     "flushed" (flushed to the disk, not yet renamed), "renamed" (the new
//     file is in place, the directory not yet flushed).
//   ReadFile: "read".
//   DirectFile::open: "open" or "read" by the access asked for;
//     DirectFile::write: "write".
//   Openan (project/units.cpp), for a sequential file it may write: "open"
//     at the open (the file itself is written at the close, through
//     WriteFileAtomic, which counts its own "open").
// Other layers that open or write files themselves call InjectedFault and
// PausePoint at their own steps in the same way.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace vx {

enum class FileStep { kOpen, kRead, kWrite };

// Makes the nth (from 1, counted from now) `step` on a file named `name` fail
// with errno `err`. Several faults may be armed at once.
void InjectFileFault(std::string_view name, FileStep step, int nth, int err);
// Arms a pause point: the process stops itself with SIGSTOP at `point` for a
// file named `name`.
void SetPausePoint(std::string_view name, std::string_view point);
// Disarms every fault and pause point (those of the environment as well).
void ClearFileFaults();

// For the file layer: the errno with which this `step` on `path` must fail,
// or 0. Counts the step.
int InjectedFault(const std::filesystem::path& path, FileStep step);
// For the file layer: stops the process when this pause point is armed.
void PausePoint(const std::filesystem::path& path, std::string_view point);

}  // namespace vx

// The SIGBUS handler of mapped files beside a handler that was there
// before it, as a sanitizer's is.
#include "platform/file_mapping.h"

#include <signal.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/file_memory.h"
#include "tests/support/temp_dir.h"

namespace plaxit {
namespace {

using testing::TempDir;
using testing::writeFile;

constexpr std::size_t kSize = 64 * 1024;

extern "C" void handlerFoundBefore(int, siginfo_t*, void*) { ::_exit(7); }

// How the SIGBUS comes.
enum class Fault {
  kReadInGuarded,    // a read of the guarded mapping past its shrunk file's end
  kReadInUnguarded,  // the same in a mapping that is not guarded
  kSentFromOutside,  // sent by another program (kill -BUS), with an address
                     // field that falls in the guarded mapping
};

// Maps the files "guarded" (guarded) and "unguarded" of `dir` under a
// SIGBUS handler set before, and makes the SIGBUS as `fault` says.
void faultIn(const TempDir& dir, Fault fault) {
  struct sigaction before = {};
  before.sa_sigaction = handlerFoundBefore;
  before.sa_flags = SA_SIGINFO;
  ::sigaction(SIGBUS, &before, nullptr);
  File guarded_file;
  File unguarded_file;
  FileFacts facts;
  SystemError error;
  if (!openForReading(dir.file("guarded"), &guarded_file, &facts, &error) ||
      !openForReading(dir.file("unguarded"), &unguarded_file, &facts, &error))
    ::_exit(10);
  const FileMemory guarded = FileMemory::mapFile(guarded_file, kSize, false, "guarded\n", 3, &error);
  unsigned char* unguarded = mapFile(unguarded_file, kSize, false, &error);
  if (!guarded || unguarded == nullptr) ::_exit(10);
  if (fault == Fault::kSentFromOutside) {
    // As kill() sends it, but for the address field, which shares its
    // bytes with the sender's process and user number.
    siginfo_t info = {};
    info.si_signo = SIGBUS;
    info.si_code = SI_USER;
    info.si_addr = guarded.get() + kSize - 1;
    ::syscall(SYS_rt_sigqueueinfo, ::getpid(), SIGBUS, &info);
    ::_exit(12);
  }
  const bool in_guarded = fault == Fault::kReadInGuarded;
  std::filesystem::resize_file(dir.file(in_guarded ? "guarded" : "unguarded"), 0);
  volatile unsigned char read = in_guarded ? guarded.get()[kSize - 1] : unguarded[kSize - 1];
  (void)read;
  ::_exit(11);
}

TEST(FileMappingDeathTest, OnlyAFaultInAGuardedMappingIsTakenTheRestGoOnToTheHandlerBefore) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  TempDir dir;
  static const struct {
    const char* label;
    Fault fault;
    int status;
  } cases[] = {
      {"the guarded mapping: its message and status", Fault::kReadInGuarded, 3},
      {"another mapping: the handler found before", Fault::kReadInUnguarded, 7},
      {"sent from outside: the handler found before", Fault::kSentFromOutside, 7},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.label);
    writeFile(dir.file("guarded"), std::string(kSize, 'g'));
    writeFile(dir.file("unguarded"), std::string(kSize, 'u'));
    EXPECT_EXIT(faultIn(dir, c.fault), ::testing::ExitedWithCode(c.status),
                c.fault == Fault::kReadInGuarded ? "^guarded\n$" : "");
  }
}

}  // namespace
}  // namespace plaxit

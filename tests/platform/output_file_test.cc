// The output file and the careful save on it: a new file that appears only
// when committed and replaces an older one whole, the checks before a save,
// and the texts of a save that failed.
#include "platform/save/careful_save.h"

#include <filesystem>
#include <string>

#include <gtest/gtest.h>

#include "platform/save/output_file.h"
#include "tests/support/temp_dir.h"

namespace plaxit {
namespace {

using testing::readFile;
using testing::TempDir;
using testing::writeFile;

// The text of a failed save or check, as the error line shows it.
std::string failureOf(const SaveResult& result) {
  return result.outcome == CommitResult::kSaved ? std::string() : saveFailureText(result);
}

std::string checkFailureOf(const std::filesystem::path& path, std::int64_t size) {
  SystemError error;
  std::uint64_t links = 0;
  return checkCanSave(path, OutputName::kTyped, size, nullptr, nullptr, &links, &error)
             ? std::string()
             : checkFailureText(error);
}

TEST(OutputFileTest, AppearsOnlyWhenCommitted) {
  TempDir dir;
  writeFile(dir.file("out"), "older");
  const unsigned char bytes[] = {'F', 'H', 'O', 'U'};
  const auto permissions = std::filesystem::perms::owner_all;
  SystemError err;
  {
    OutputFile dropped;
    ASSERT_TRUE(dropped.create(dir.path() / "out", permissions, &err)) << err.reason;
    ASSERT_TRUE(dropped.write(bytes, sizeof bytes, &err)) << err.reason;
  }
  EXPECT_EQ("out\n", dir.listing());
  EXPECT_EQ("older", readFile(dir.file("out")));
  for (const char* name : {"out", "new"}) {
    OutputFile file;
    ASSERT_TRUE(file.create(dir.path() / name, permissions, &err)) << err.reason;
    ASSERT_TRUE(file.write(bytes, sizeof bytes, &err)) << err.reason;
    EXPECT_EQ(CommitResult::kSaved, file.commit(nullptr, &err)) << name << ": " << err.reason;
    EXPECT_EQ("FHOU", readFile(dir.file(name))) << name;
  }
  EXPECT_EQ("new\nout\n", dir.listing());
}

TEST(OutputFileTest, ACommitThatMayReplaceNothingNamesTheFileOnlyWhereNoneStands) {
  // What stands at the output when the commit comes: the save that found
  // no file there when it took its lock creates the output, and never
  // replaces a file that another program created meanwhile.
  enum class There { kNothing, kFile, kLinkToNothing };
  static const struct {
    There there;
    CommitResult outcome;
    const char* left;  // what the output holds afterwards
  } cases[] = {
      {There::kNothing, CommitResult::kSaved, "FHOU new"},
      {There::kFile, CommitResult::kNotSaved, "theirs"},
      // A link to nothing holds no file: it is replaced.
      {There::kLinkToNothing, CommitResult::kSaved, "FHOU new"},
  };
  for (const auto& c : cases) {
    TempDir dir;
    const std::filesystem::path output = dir.path() / "in.level.plaxed";
    SystemError err;
    OutputFile file;
    ASSERT_TRUE(file.create(output, std::filesystem::perms::owner_all, &err)) << err.reason;
    ASSERT_TRUE(file.write(reinterpret_cast<const unsigned char*>("FHOU new"), 8, &err));
    if (c.there == There::kFile) writeFile(output.string(), "theirs");
    if (c.there == There::kLinkToNothing) {
      std::error_code link_error;
      std::filesystem::create_symlink("gone", output, link_error);
      if (link_error) continue;  // no symbolic links here
    }
    LockedFile nothing_there;
    nothing_there.path = output;
    nothing_there.replaces = Replaces::kNothing;
    const CommitResult outcome = file.commit(&nothing_there, &err);
    EXPECT_EQ(c.outcome, outcome) << c.left << ": " << err.reason;
    if (outcome == CommitResult::kNotSaved) {
      EXPECT_EQ(ErrorKind::kChanged, err.kind);
      EXPECT_EQ("another program created it while this one worked", err.reason);
    }
    EXPECT_FALSE(std::filesystem::is_symlink(output));
    EXPECT_EQ(c.left, readFile(output.string()));
    EXPECT_EQ("in.level.plaxed\n", dir.listing());
  }
}

TEST(OutputFileTest, SavesAndReplacesAnOlderFileWhole) {
  TempDir dir;
  SaveResult saved = saveBytes("FHOU first", dir.path() / "out", OutputName::kTyped);
  ASSERT_EQ("", failureOf(saved));
  EXPECT_FALSE(saved.facts.replaced_older);
  EXPECT_EQ("FHOU first", readFile(dir.file("out")));
  writeFile(dir.file("out"), std::string(1000, 'x'));
  saved = saveBytes(std::string("FHOU\0\r\n", 7), dir.path() / "out", OutputName::kTyped);
  ASSERT_EQ("", failureOf(saved));
  EXPECT_TRUE(saved.facts.replaced_older);
  EXPECT_EQ(std::string("FHOU\0\r\n", 7), readFile(dir.file("out")));
  EXPECT_EQ("out\n", dir.listing());
}

TEST(OutputFileTest, FailedSaveLeavesNothingBehind) {
  TempDir dir;
  // A directory at the output path cannot be replaced by a file.
  std::filesystem::create_directory(dir.file("out.plaxed"));
  writeFile(dir.file("out.plaxed/inside"), "keep");
  SaveResult saved = saveBytes("FHOU", dir.path() / "out.plaxed", OutputName::kTyped);
  EXPECT_FALSE(saved.written());
  EXPECT_EQ(0u, failureOf(saved).find("cannot be written: ")) << failureOf(saved);
  EXPECT_EQ("out.plaxed\n", dir.listing());
  EXPECT_EQ("keep", readFile(dir.file("out.plaxed/inside")));

  // A directory that does not exist cannot take the new file.
  saved = saveBytes("FHOU", dir.path() / "no/such/dir/out", OutputName::kTyped);
  EXPECT_FALSE(saved.written());
  EXPECT_EQ(ErrorKind::kNotFound, saved.error.kind);
  EXPECT_EQ(0u, failureOf(saved).find("cannot be written: ")) << failureOf(saved);
  EXPECT_EQ("out.plaxed\n", dir.listing());
}

TEST(OutputFileTest, ALinkAtATypedNameStaysAndOneAtADerivedNameIsReplaced) {
  static const struct {
    OutputName name;
    bool link_stays;
  } cases[] = {
      {OutputName::kTyped, true},
      {OutputName::kDerived, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.link_stays ? "typed" : "derived");
    TempDir dir;
    std::filesystem::create_directory(dir.file("maps"));
    writeFile(dir.file("maps/in.level.plaxed"), "FHOU older");
    std::error_code link_error;
    std::filesystem::create_symlink("maps/in.level.plaxed", dir.file("in.level.plaxed"),
                                    link_error);
    if (link_error) GTEST_SKIP() << "no symbolic links here";
    const SaveResult saved = saveBytes("FHOU edited", dir.path() / "in.level.plaxed", c.name);
    ASSERT_EQ("", failureOf(saved));
    EXPECT_EQ(!c.link_stays, saved.facts.replaced_link);
    EXPECT_EQ(c.link_stays, std::filesystem::is_symlink(dir.file("in.level.plaxed")));
    EXPECT_EQ("FHOU edited", readFile(dir.file("in.level.plaxed")));
    EXPECT_EQ(c.link_stays ? "FHOU edited" : "FHOU older",
              readFile(dir.file("maps/in.level.plaxed")));
    // No temporary name left in either folder.
    EXPECT_EQ("in.level.plaxed\nmaps\n", dir.listing());
    EXPECT_EQ(1, std::distance(std::filesystem::directory_iterator(dir.file("maps")),
                               std::filesystem::directory_iterator()));
  }
}

TEST(OutputFileTest, SavesUnderTheLongestNameTheFileSystemTakes) {
  TempDir dir;
  // Temporary names are shorter than any output name, so an output of 255
  // characters, the usual limit of a name, saves.
  const std::string name = std::string(255 - 7, 'n') + ".plaxed";
  ASSERT_EQ("", checkFailureOf(dir.path() / name, 4));
  ASSERT_EQ("", failureOf(saveBytes("FHOU", dir.path() / name, OutputName::kTyped)));
  EXPECT_EQ(name + "\n", dir.listing());
}

TEST(OutputFileTest, CheckCanSaveCreatesNothing) {
  TempDir dir;
  EXPECT_EQ("", checkFailureOf(dir.path() / "out.plaxed", 4));
  EXPECT_EQ("", dir.listing());
  // An older output file may stand there: it will be replaced.
  writeFile(dir.file("out.plaxed"), "older");
  EXPECT_EQ("", checkFailureOf(dir.path() / "out.plaxed", 4));
  EXPECT_EQ("out.plaxed\n", dir.listing());
}

TEST(OutputFileTest, CheckCanSaveRefusesWhatTheSaveWouldFailAt) {
  TempDir dir;
  std::filesystem::create_directory(dir.file("folder.plaxed"));
  static const struct {
    std::string name;
    std::int64_t size;
    const char* reason;
  } cases[] = {
      {"folder.plaxed", 4, "cannot be written: it is a directory"},
      {"folder.plaxed/", 4, "cannot be written: it names no file"},
      {"no/such/dir/out.plaxed", 4, "cannot be written: "},
      // One byte beyond the usual limit of a name.
      {std::string(256 - 7, 'n') + ".plaxed", 4, "cannot be written: its name is too long"},
      // More than any disk here holds.
      {"big.plaxed", std::int64_t{1} << 60, "cannot be written: the disk is too full: "
                                             "the copy needs 1152921504606846976 bytes"},
  };
  for (const auto& c : cases) {
    const std::string err = checkFailureOf(dir.path() / c.name, c.size);
    EXPECT_EQ(0u, err.find(c.reason)) << c.name << ": " << err;
  }
  EXPECT_EQ("folder.plaxed\n", dir.listing());
}

TEST(OutputFileTest, AFileInPlaceButNotDurableMentionsAnOlderFileOnlyWhenThereWasOne) {
  static const struct {
    bool replaced_older;
    const char* text;
  } cases[] = {
      {true, "was written, but its folder could not be flushed to the disk, so a crash may "
             "still bring back the older file: Input/output error"},
      {false, "was written, but its folder could not be flushed to the disk, so a crash may "
              "still lose it: Input/output error"},
  };
  for (const auto& c : cases) {
    SaveResult result;
    result.outcome = CommitResult::kSavedNotDurable;
    result.error = {ErrorKind::kOther, 5, "Input/output error"};
    result.facts.replaced_older = c.replaced_older;
    EXPECT_EQ(c.text, saveFailureText(result));
  }
}

}  // namespace
}  // namespace plaxit

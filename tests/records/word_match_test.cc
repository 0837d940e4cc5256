#include "records/word_match.h"

#include <string>

#include <gtest/gtest.h>

namespace plaxit {
namespace {

TEST(WordMatchTest, FindsAWordWithoutCaseForAsciiLetters) {
  static const struct {
    const char* word;
    std::string text;
    bool found;
  } cases[] = {
      {"jeep", "jeep_2", true},
      {"JEEP", "a_Jeep", true},
      {"", "anything", true},
      {"", "", true},
      {"jeep", "", false},
      {"jeeps", "jeep", false},
      {"aab", "aaab", true},        // a match that starts inside a partial one
      {"abab", "abaabab", true},
      {"abab", "abaaba", false},
      {"\xc3\xa9", "Caf\xc3\xa9", true},   // other bytes compare as they are
      {"\xc3\x89", "Caf\xc3\xa9", false},  // no case folding beyond ASCII
      {"a", std::string("x\0a", 3), true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(c.found, WordMatcher(c.word).foundIn(c.text)) << c.word << " in " << c.text;
}

TEST(WordMatchTest, LongRepetitiveWordsAndTexts) {
  // The shape that makes a naive search quadratic: it must still answer
  // right (the benchmark shows it answers in one pass).
  const std::string text(1 << 16, 'a');
  EXPECT_FALSE(WordMatcher(std::string(1 << 12, 'a') + "b").foundIn(text));
  EXPECT_TRUE(WordMatcher(std::string(1 << 12, 'a') + "b").foundIn(text + "b"));
}

}  // namespace
}  // namespace plaxit

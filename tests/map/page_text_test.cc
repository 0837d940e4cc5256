// Tests of a level's text as it reaches the page (map/page_text.h).
#include "map/page_text.h"

#include <string>

#include <gtest/gtest.h>

namespace plaxit {
namespace {

// Level texts reach the page as JSON strings inside an HTML element: none
// may end the element, act as markup, or break the script that reads them.
TEST(PageJsonText, EscapesWhatCouldEndTheElementOrTheString) {
  const struct {
    std::string text;
    std::string json;
  } cases[] = {
      {"jeep_2", "\"jeep_2\""},
      {"</script><script>", "\"\\u003c/script\\u003e\\u003cscript\\u003e\""},
      {"a&b", "\"a\\u0026b\""},
      {"say \"hi\"", "\"say \\\"hi\\\"\""},
      {"C:\\levels", "\"C:\\\\levels\""},  // one backslash, escaped once
      {"caf\xE9", "\"caf\\\\xE9\""},        // not UTF-8: shown as \xE9
      {std::string("\x01\x1b\x7f\n", 4), "\"\\u0001\\u001b\\u007f\\u000a\""},
      {"a\xE2\x80\xA8" "b\xE2\x80\xA9", "\"a\\u2028b\\u2029\""},
      {"\xE2\x80\xAE" "evil", "\"\xE2\x80\xAE" "evil\""},  // shown as text, isolated by the page
  };
  for (const auto& c : cases) EXPECT_EQ(pageJsonText(c.text), c.json) << c.text;
}

// What the page shows of a text: no character in it may reorder or break
// what stands around it, and none may pass unseen.
TEST(PageText, ShowsControlsAndBidirectionalMarksAsEscapes) {
  const struct {
    std::string text;
    std::string shown;
  } cases[] = {
      {"jeep_2", "jeep_2"},
      {"\xE2\x80\xAE" "evil", "\\u202Eevil"},              // right-to-left override
      {"a\xE2\x81\xA6" "b\xE2\x81\xA9", "a\\u2066b\\u2069"},  // isolates
      {"\xE2\x80\x8F" "x\xD8\x9C", "\\u200Fx\\u061C"},          // marks RLM, ALM
      {std::string("\x01\x1b\x7f\n", 4), "\\u0001\\u001B\\u007F\\u000A"},
      {"\xC2\x85" "next", "\\u0085next"},                 // a C1 control
      {"a\xE2\x80\xA8" "b", "a\\u2028b"},                // line separator
      {"caf\xE9", "caf\\xE9"},                          // not UTF-8
      {"caf\xC3\xA9 \xE2\x80\x8D", "caf\xC3\xA9 \xE2\x80\x8D"},  // letters and a joiner stay
  };
  for (const auto& c : cases) EXPECT_EQ(pageText(c.text, kPageTextColumns), c.shown) << c.text;
}

}  // namespace
}  // namespace plaxit

// Tests of writing plaxit-map's page (map/page_map.h).
#include "map/page_map.h"

#include <string>

#include <gtest/gtest.h>

#include "level/level_image.h"

namespace plaxit {
namespace {

// The title and the file names carry markup, and the page is searched as a whole, so a raw tag
// fails the test wherever it was written.
TEST(PageMap, ThePolicyNamesTheHashesAndTheDataCannotRun) {
  MapDocument map;
  map.title = "<b>t</b>";
  map.across_axis = "x";
  map.up_axis = "z";
  std::string html;
  const LevelImage image;
  writePageMap(map, {}, image,
               {"it's <img src=x>.level", "/l/it's <img src=x>.level",
                "/l/it's <img src=x>.level.plaxed", "", "y", "0-0"},
               &html);
  EXPECT_NE(html.find("default-src 'none'; script-src 'sha256-"), std::string::npos);
  // With this keyword a browser could accept inline code or styles that no hash names.
  EXPECT_EQ(html.find("unsafe-inline"), std::string::npos);
  // The title element must show the name as text, apostrophe included.
  EXPECT_NE(html.find("<title>it&apos;s &lt;img src=x&gt;.level - plaxit-map</title>"),
            std::string::npos);
  EXPECT_EQ(html.find("<img"), std::string::npos);
  EXPECT_EQ(html.find("<b>"), std::string::npos);
}

}  // namespace
}  // namespace plaxit

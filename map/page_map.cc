// Writing plaxit-map's page, one HTML file around its data; more in
// page_map.h.
#include "map/page_map.h"

#include <string_view>

#include "map/page_assets.h"
#include "map/page_text.h"
#include "text/markup_text.h"

namespace plaxit {

namespace {

// The longest level name the page's title shows, in columns.
constexpr std::size_t kTitleColumns = 80;

// The array's length is deduced as N, so the pieces are joined in order, whatever their count,
// with nothing put between them.
template <std::size_t N>
void addParts(const std::string_view (&parts)[N], std::string* html) {
  for (std::string_view part : parts) *html += part;
}

}  // namespace

// The browser hashes all that stands between the style tags and between the script tags and
// compares it with the policy. Even one line break added around those parts would make it refuse
// them.
void writePageMap(const MapDocument& map, std::span<const FoundRecord> records,
                  const LevelImage& image, const PageLevel& level, std::string* html) {
  *html +=
      "<!DOCTYPE html>\n<html lang=\"en\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; script-src '";
  *html += page_assets::kScriptHash;
  *html += "'; style-src '";
  *html += page_assets::kStyleHash;
  *html += "'; base-uri 'none'; form-action 'none'\">\n";
  *html += "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n<title>";
  // The name is cut before it is escaped, so the cut cannot fall inside an escape.
  appendMarkupText(pageText(level.name, kTitleColumns), html);
  *html += " - plaxit-map</title>\n<style>";
  addParts(page_assets::kStyle, html);
  *html += "</style>\n</head>\n<body>\n";
  // The body and the data come before the script, which runs as soon as it is parsed and can then
  // find both.
  addParts(page_assets::kBody, html);
  *html += "<script type=\"application/json\" id=\"level-data\">";
  *html += pageData(map, records, image, level);
  *html += "</script>\n<script>";
  addParts(page_assets::kScript, html);
  *html += "</script>\n</body>\n</html>\n";
}

}  // namespace plaxit

// Text escaped for markup: what XML and HTML would read as markup written
// as an entity, so that a text stands in an element or an attribute value
// as text only. The map's SVG and the page's HTML both escape this way.
#ifndef PLAXIT_TEXT_MARKUP_TEXT_H_
#define PLAXIT_TEXT_MARKUP_TEXT_H_

#include <string>
#include <string_view>

namespace plaxit {

// True for the characters that markup escapes: & < > " and '.
constexpr bool isMarkupCharacter(char c) {
  return c == '&' || c == '<' || c == '>' || c == '"' || c == '\'';
}

// Appends `text` to `*out` with & < > " ' as &amp; &lt; &gt; &quot; &apos;
// (entities that XML and HTML5 both know, in text and in quoted attribute
// values alike); every other byte as it is.
void appendMarkupText(std::string_view text, std::string* out);

// `text` as appendMarkupText() writes it.
std::string markupText(std::string_view text);

}  // namespace plaxit

#endif  // PLAXIT_TEXT_MARKUP_TEXT_H_

// plaxit-set's guard for chains of calls: the edited copy LEVEL.plaxed that
// an earlier call wrote may hold edits that the level itself has not, and
// a call that writes LEVEL.plaxed anew from LEVEL would drop them without
// a word. Before such a call writes, the old copy is compared with the
// level; where they differ in a byte that this call does not write, the
// call stops and names the objects that hold the difference.
#ifndef PLAXIT_PROGRAMS_OUTPUT_CHAIN_H_
#define PLAXIT_PROGRAMS_OUTPUT_CHAIN_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "level/level_image.h"
#include "level/record_scan.h"

namespace plaxit {

// What the old output holds that the call would drop: empty when nothing;
// else "its length is 120 bytes, the level's 96", or "objects 2 and 5
// differ from the level", naming bytes outside every object by offset.
// `records` are every object of `level` as loaded, in walk order; `written`
// the bytes the call writes, which may differ freely.
std::string droppedChanges(const LevelImage& level, std::string_view old_output,
                           const std::vector<FoundRecord>& records,
                           const std::vector<ByteSpan>& written);

}  // namespace plaxit

#endif  // PLAXIT_PROGRAMS_OUTPUT_CHAIN_H_

// The planes a map of a level is drawn in: which position fields go
// across and up, and which one the map is seen along.
#ifndef PLAXIT_MAP_LEVEL_PLANE_H_
#define PLAXIT_MAP_LEVEL_PLANE_H_

#include <string_view>

namespace plaxit {

struct Plane {
  std::string_view name;
  std::string_view across;
  std::string_view up;
  std::string_view along;
};
inline constexpr Plane kPlanes[] = {
    {"xz", "x", "z", "y"},  // from above: the default
    {"xy", "x", "y", "z"},
    {"zy", "z", "y", "x"},
};

// The plane of that name, or nullptr.
inline const Plane* planeNamed(std::string_view name) {
  for (const Plane& plane : kPlanes)
    if (plane.name == name) return &plane;
  return nullptr;
}

}  // namespace plaxit

#endif  // PLAXIT_MAP_LEVEL_PLANE_H_

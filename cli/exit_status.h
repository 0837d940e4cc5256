// The exit statuses of plaxit and its companions, in one place.
//
// plaxit, plaxit-set and plaxit-map end with 0 on success, 1 when a file
// cannot be read or written (or standard output fails), and 2 for a wrong
// call. plaxit-list follows grep: 0 when it lists a record, 1 when a WORD
// matches none, 2 for every error.
#ifndef PLAXIT_CLI_EXIT_STATUS_H_
#define PLAXIT_CLI_EXIT_STATUS_H_

namespace plaxit {

inline constexpr int kExitSuccess = 0;
inline constexpr int kExitFailure = 1;
inline constexpr int kExitUsage = 2;

inline constexpr int kExitNoMatch = 1;    // plaxit-list
inline constexpr int kExitListError = 2;  // plaxit-list

}  // namespace plaxit

#endif  // PLAXIT_CLI_EXIT_STATUS_H_

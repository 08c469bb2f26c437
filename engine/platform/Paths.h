#pragma once
// The per-user folders of the program, following the XDG base directories:
//   data   $XDG_DATA_HOME   (default HOME/.local/share)
//   config $XDG_CONFIG_HOME (default HOME/.config)
//   cache  $XDG_CACHE_HOME  (default HOME/.cache)
// each followed by the application folder.  A variable that is unset, empty or not absolute
// counts as unset.  HOME is $HOME, or when that is unset the account's home folder from the
// password database; without either (or when it is "/") the result is empty, the failure
// value, so that no folder is made at the file-system root.  The folders are computed on
// every call (from the environment at that moment) and are not created here.  Results have no
// trailing "/".
#include <string>
#include <sys/types.h>

namespace engine {
namespace platform {

// The application's folder name inside each base directory.
constexpr const char kAppFolderName[] = "game-client";

// Where the account's home folder comes from when $HOME is unset: the password database
// (getpwuid_r), or a replacement installed for tests (null puts the database back).  Returns
// the previous lookup.
using HomeLookup = std::string (*)();
HomeLookup setAccountHomeLookup(HomeLookup lookup);

std::string userDataDir();
std::string userConfigDir();
std::string userCacheDir();

// Creates `path` and any missing parents, each new folder with `mode`.  True when the path
// is (now) a directory.
bool makeDirectories(const std::string& path, mode_t mode);

}  // namespace platform
}  // namespace engine

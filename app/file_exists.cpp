/*
 * Answers false for every name, without looking at the disk.
 */
#include "app/file_exists.h"
namespace app {
bool FileExists(const std::string&) { return false; }
}  // namespace app

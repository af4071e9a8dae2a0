// Text the program prints instead of editing (--help, --version): written whole, or a line on
// stderr that says why not.
#pragma once

#include <cstdio>
#include <string>

namespace app {

// Writes text to out and flushes it; 0 when it all went out, otherwise 1 after one line on
// stderr naming the reason ("plv-edit: cannot write to standard output: No space left...").
int PrintText(const std::string& text, std::FILE* out = stdout);

}  // namespace app

#pragma once

#include <istream>
#include <ostream>

namespace kivo::cli {

// The whole of kivo-colour: reads the arguments and the colours, writes the converted colours
// to `out` at once at the end, or every refused colour to `err` and nothing to `out`.
// 0 on success, 1 when any colour is refused or the output cannot be written, 2 for a usage
// error.
int Run(int argc, const char* const* argv, std::istream& in, std::ostream& out, std::ostream& err);

}  // namespace kivo::cli

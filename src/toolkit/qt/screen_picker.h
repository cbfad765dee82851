#pragma once

// The toolkit's side of screen picking. Private to the toolkit.

namespace kivo::toolkit::detail {

// ToolkitStop ends a pick under way, lets go of every grab and forgets the pickers.
void ForgetScreenPick();

}  // namespace kivo::toolkit::detail

#pragma once

// A pick reads the screen only once the program's own menus and tooltips have left it: the
// pixels a menu covered show what lies under it again only after the window below has painted
// them anew.

#include <QWidget>
#include <functional>

namespace kivo::toolkit::detail {

// Runs `then` from the event loop once no menu or tooltip of the program is shown, after
// `window` has painted itself anew; never when `window` goes first.
void AfterPopupsGone(QWidget* window, std::function<void()> then);

}  // namespace kivo::toolkit::detail

#pragma once

namespace kivo::ui {

// Steps of the program's life, apart so that tests can drive the window between them.
// OpenMainWindow starts nothing: the caller has started the toolkit. It gives false when the
// window could not be opened, in which case no control exists.
bool OpenMainWindow();
void RunMainLoop();

// Starts the toolkit, opens the window, waits for its close event, stops the toolkit. Always 0.
int RunColourChooser();

}  // namespace kivo::ui

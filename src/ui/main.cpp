#include "ui/colour_chooser.h"

int main() {
    return kivo::ui::RunColourChooser();
}

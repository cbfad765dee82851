#include "model/colour_state.h"

#include <ostream>

namespace kivo::model {

ColourState& CurrentColour() {
    static ColourState colour;
    return colour;
}

std::ostream& operator<<(std::ostream& out, const ColourState& colour) {
    return out << '(' << colour.red << ", " << colour.green << ", " << colour.blue << ')';
}

}  // namespace kivo::model

#pragma once
// The flash of a gold label: green when gold rose, red when it was spent, a quick swell of the
// label, then white again.

namespace engine {
class Text;
}

namespace Rovanta {

// Colours the label pure green (isAdd) or pure red, scales it to 1.3 and back to 1 over 0.2 s
// each, then turns it white. Every call plays its own sequence; calls may overlap.
void GoldTextAction(engine::Text* text, bool isAdd);

}  // namespace Rovanta

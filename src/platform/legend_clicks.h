// Clicks on the function-key legend of rows 24 and 25: a click on a key's label is that key.
// One table of label places; a label counts only while its text is on the screen, so a click
// on the same cells while something else is shown there stays an ordinary click.
#pragma once

#include <string>

namespace gp {

class TextScreen;

// The two-character key of the label under (row, col), or "" when the cell holds no label.
// On "F3/F4=WHITE/BLACK" the F3 half is "F3/" and "WHITE/", the F4 half "F4=" and "BLACK";
// on "F7/F8=LEVEL (n)" the F7 half is "F7/" and the F8 half "F8=".
std::string legend_key_at(const TextScreen& screen, int row, int col);

}  // namespace gp

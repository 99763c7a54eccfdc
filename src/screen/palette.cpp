/*
 * Starts from the colour defaults and overwrites them only for monochrome, where yellow stays
 * bright as 15.
 */
#include "screen/palette.h"

namespace gp {

Palette Palette::for_display(bool colour_display) {
  Palette p;
  if (colour_display) return p;
  p.green = p.cyan = p.red = p.magenta = p.brown = p.white = 7;
  p.yellow = 15;
  p.grey = 7;
  return p;
}

}  // namespace gp

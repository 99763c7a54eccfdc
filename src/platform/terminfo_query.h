// Questions to the terminal description (terminfo), kept apart because the terminfo header
// defines a macro for every capability name.
#pragma once

namespace gp {

// Loads the description of term for output fd; false when the type is unknown.
bool load_terminal_description(const char* term, int fd);
// Frees the description loaded by load_terminal_description.
void release_terminal_description();
// A string capability of the current description ("kf1", "cup"...), or nullptr when absent.
const char* terminal_string(const char* name);

}  // namespace gp

// The name of a step of the undo history, from the two states it lies between:
// "Delete Frame 'Ans1'", "Basic Parameters", ... for the Undo and Redo items.
#pragma once

#include <string>

#include "app/project_content.h"

namespace orna {

// Empty when the two hold the same project.
std::string ChangeName(const ProjectContent& before, const ProjectContent& after);

}  // namespace orna

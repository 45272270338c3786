// Renders the main window holding a frame file into a PNG (the project's
// screenshot), without settings file, type dialog or message boxes.
#pragma once

#include <string>

namespace orna {

// 0 when the picture was written; messages go to stderr.
int SaveScreenshot(const std::string& projectFile, const std::string& pngFile);

}  // namespace orna

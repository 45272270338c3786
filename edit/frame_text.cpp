#include "edit/frame_text.h"

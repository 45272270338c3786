#include "edit/segment_codec.h"

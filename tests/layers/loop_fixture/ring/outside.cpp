#include "ring/first.h"

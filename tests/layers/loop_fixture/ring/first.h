#pragma once
#include "ring/second.h"

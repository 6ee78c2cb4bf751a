#include "xskeyref.h"

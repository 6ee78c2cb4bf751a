#include "xselement.h"

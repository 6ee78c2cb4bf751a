#include "xsrestriction.h"

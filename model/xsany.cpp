#include "xsany.h"

#include "xsall.h"

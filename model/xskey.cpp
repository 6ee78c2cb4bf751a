#include "xskey.h"

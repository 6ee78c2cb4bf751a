#include "xsattrib.h"

#include "xsunique.h"

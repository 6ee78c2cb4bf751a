#include "xschoice.h"

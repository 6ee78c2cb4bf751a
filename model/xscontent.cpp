#include "xscontent.h"

#include "xssequence.h"

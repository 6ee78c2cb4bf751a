#include "xsanyattribute.h"

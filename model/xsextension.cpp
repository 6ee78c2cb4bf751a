#include "xsextension.h"

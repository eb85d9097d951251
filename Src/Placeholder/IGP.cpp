// Stands in for the promotion catalogue until it exists.
#include "IGP.h"

bool g_justQuitFromIGP = false;

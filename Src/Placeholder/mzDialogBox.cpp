// Stands in for the dialog box until the level runtime exists.
#include "mzDialogBox.h"

mzDialogBox g_HelpDialog;

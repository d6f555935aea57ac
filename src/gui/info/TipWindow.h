// TipWindow is declared with the other information windows.
#pragma once

#include "InfoWindows.h"

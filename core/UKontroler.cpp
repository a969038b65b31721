#include "core/UKontroler.h"

// Everything of the base is in its header: the wrappers are templates.

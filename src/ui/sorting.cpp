#include "ui/sorting.h"

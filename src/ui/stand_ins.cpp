#include "ui/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".

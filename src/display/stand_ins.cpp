#include "display/joints.h"

#include "formats/dome_config.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".

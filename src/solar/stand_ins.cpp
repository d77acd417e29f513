#include "solar/joints.h"

// Their owners are not built yet: each does nothing and answers "none", "off" or "empty".
[[gnu::weak]] void rebuild_small_object_name_labels() {}

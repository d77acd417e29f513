#include "scene/shift_key.h"

// Written by the key and focus handlers on the main thread, read by the timer thread and the views; atomic.
std::atomic<bool> shift_held{false};

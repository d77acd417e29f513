#include "shell_fakes_impl.h"

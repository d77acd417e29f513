#include "script/command_handlers.h"

// Constant-initialised empty, so that a registration at start-up can never be overwritten by it.
constinit command_handler_tables command_handlers{};

/*
 * Loads the fuzz input as a command definition file into the program slot, then empties that
 * slot's sets and sequences for the next input.
 */
#include "script/command_def_file.h"
#include "fuzz_input.h"
#include "script/command_set_tables.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    read_command_def_file(write_scratch_file("input.kvd", data, size), PROGRAM_SLOT);
    clear_command_set_slot(PROGRAM_SLOT);
    clear_sequence_slot(PROGRAM_SLOT);
    return 0;
}

/*
 * Forwards each host query to the platform function for the same fact, adding nothing.
 */
#include "app/host_facts.h"

#include "platform/system.h"

std::string host_computer_name() {
    return computer_name();
}
std::string host_language_code() {
    return user_language_code();
}
int host_processor_count() {
    return processor_count();
}
void raise_host_priority() {
    raise_process_priority();
}

/*
 * Fills the start-up facts of the machine: processor count, x86 feature bits, host name and
 * language code. system_info_read records that read_system_info has run and filled system_info and
 * cpu_features.
 */
#include "app/system_info.h"

#if defined(__i386__) || defined(__x86_64__)
#include <cpuid.h>
#endif

#include "formats/settings_file.h"
#include "platform/system.h"

system_facts system_info;
cpu_feature_set cpu_features;
bool system_info_read = false;
bool thread_pool_available = true;

void read_system_info() {
    system_info.processor_count = processor_count();
    cpu_features = cpu_feature_flags();
    system_info_read = true;
}

cpu_feature_set cpu_feature_flags() {
    cpu_feature_set features;
#if defined(__i386__) || defined(__x86_64__)
    unsigned eax = 0, ebx = 0, ecx = 0, edx = 0;
    // Leaf 1 EDX bits 23, 25 and 26 are MMX, SSE and SSE2; on other processors every flag stays
    // false.
    if (__get_cpuid(1, &eax, &ebx, &ecx, &edx)) {
        features.cpuid_read = true;
        features.mmx = (edx >> 23) & 1;
        features.sse = (edx >> 25) & 1;
        features.sse2 = (edx >> 26) & 1;
    }
#endif
    return features;
}

void read_computer_name() {
    computer_name = host_computer_name();
}

void read_user_language() {
    user_language_code = host_language_code();
}

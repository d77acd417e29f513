#pragma once
// Facts about the machine taken at start-up, before any other thread of the program runs.
struct cpu_feature_set {
    bool cpuid_read = false;
    bool mmx = false;
    bool sse = false;
    bool sse2 = false;
};

struct system_facts {
    int processor_count = 1;
};

extern system_facts system_info;
extern cpu_feature_set cpu_features;
extern bool system_info_read;
// The fork-join pool of the platform exists on every system this runs on.
extern bool thread_pool_available;

void read_system_info();
// CPUID leaf 1 where the processor has it; all false elsewhere.
cpu_feature_set cpu_feature_flags();
// The host name (at most 15 characters) into computer_name, for "%M" in settings file names.
void read_computer_name();
// The ISO 639 code of the user's locale into user_language_code, for the language "Default".
void read_user_language();

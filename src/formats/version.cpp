/*
 * Fills version_title from the product name and version number, truncated at 255 bytes.
 */
#include "formats/version.h"

#include <cstdio>

std::string version_title;

void format_version_title() {
    char buffer[256];
    std::snprintf(buffer, sizeof buffer, "%s  Ver.%s", product_name, version_number);
    version_title = buffer;
}

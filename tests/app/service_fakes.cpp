/*
 * Hands install_service_fakes to install_around_each_test during static initialization.
 */
#include "support/service_fakes.h"
#include "support/seam_fakes.h"

namespace {
const bool installed = install_around_each_test(install_service_fakes);
}  // namespace

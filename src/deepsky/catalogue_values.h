#pragma once
// Numbers of the deep-sky text catalogues: a value counts only when its whole text is one finite
// number (formats/number_reader.h), so that a damaged record is skipped instead of stopping the
// loading. The carriage return a CRLF file leaves on a record's last value is a blank around it.
#include <string>

std::string catalogue_text(const std::string& text);

bool parse_catalogue_double(const std::string& text, double& value);
bool parse_catalogue_float(const std::string& text, float& value);
bool parse_catalogue_int(const std::string& text, int& value);

#pragma once
// The loading of the nine major bodies' records (core/planet_records.h) from the built-in table.

// For each row of the planet table: the record with its ring, its rotation entry, its scene object
// and its name label.
void load_planets();

#pragma once
// The space view's name labels of the minor bodies, whose set follows the UI language.

void rebuild_small_object_name_labels();

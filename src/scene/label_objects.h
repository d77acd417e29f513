#pragma once
// Label objects (kind 20) removed when the labels of a kind of body are rebuilt. The removed labels
// and their table entries stay in place as tombstones and new ones are appended, so that no index
// held elsewhere (label owners, targets, the pointed object) ever shifts.

// Erases every label, and its entry in the scene-object table, whose object is of kind `kind`.
void remove_labels_of_kind(int kind);

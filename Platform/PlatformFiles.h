#pragma once

// Safe replacement of the player's files in the documents folder: a new content is written to a
// temporary file next to the target first, then committed here, so a failed or interrupted save
// never loses the previous one.

//! Makes the freshly written file `temp` the new content of `target`: checks that it holds
//! exactly expectedSize bytes, flushes it to disk, renames it over target and flushes the
//! folder. On any failure temp is removed and target is left as it was; answers whether target
//! now holds the new content.
bool Platform_CommitFile(const char* temp, const char* target, unsigned long expectedSize);

//! Removes a temporary file that will not be committed; a missing file is no error.
void Platform_DiscardFile(const char* temp);

#include <string>

//! Creates a folder and every folder above it that is missing (as mkdir -p); false when one
//! cannot be made.
bool Platform_MakeFolders(const std::string& path);

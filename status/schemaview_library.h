#pragma once
// Deliverable schemaview: registers its windows and global functions by name.
namespace schemaview {
void registerLibrary();
}

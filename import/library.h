#pragma once
// Deliverable dataload: registers its windows and global functions by name.
namespace dataload {
void registerLibrary();
}

#pragma once
// Deliverable statusview: registers its windows and global functions by name.
namespace statusview {
void registerLibrary();
}

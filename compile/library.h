#pragma once
// Deliverable rollup: registers its windows and global functions by name.
namespace rollup {
void registerLibrary();
}

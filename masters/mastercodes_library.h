#pragma once
// Deliverable mastercodes: registers its windows and global functions by name.
namespace mastercodes {
void registerLibrary();
}

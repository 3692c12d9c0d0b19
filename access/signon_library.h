#pragma once
// Deliverable signon: registers its windows and global functions by name.
namespace signon {
void registerLibrary();
}

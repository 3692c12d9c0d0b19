#pragma once
// Text files by number, as the 4GL's scripts use them: open a file and get
// its number, write lines to the number, close it.
//
// Line mode writes each line followed by a carriage return and a line feed,
// in the system's 8-bit encoding.

#include <QString>

namespace rt::files {

enum class Mode { Append, Replace };

// Opens `path` for writing lines. Returns the file's number (> 0), or -1 when
// it cannot be opened (the folder is missing or not writable, ...).
int open(const QString& path, Mode mode = Mode::Append);
// Writes one line. Returns the bytes written, -1 when `number` is not open
// or the write failed.
int writeLine(int number, const QString& line);
// Closes the file. 1 closed, -1 when `number` was not open.
int close(int number);
bool isOpen(int number);

}  // namespace rt::files

// What the program wanted of a file, for a message that says why it could
// not: List is a directory to search, Erase a file to delete from its
// directory.
#pragma once

enum class FileUse { Read, Write, Create, List, Erase };

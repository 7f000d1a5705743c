// The data directory. The system spells its file names in upper case 8.3 form; the files on
// disk may be spelt in any case, so names are looked up without regard to case. Only bare
// names are accepted (no directory part, no "..", no control characters): names typed by the
// user or read from files can never reach outside the data directory.
#pragma once

#include <cstddef>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// False when dir is not a directory.
bool SetDataDirectory(const std::string& dir);
const std::string& DataDirectory();

bool IsBareFileName(std::string_view name);
// The path of the existing file that matches name without regard to case (an exact match
// first); empty when there is none or the name is not bare.
std::string FindDataFile(std::string_view name);
bool DataFileExists(std::string_view name);
// Opens a data file. Reading modes need an existing file; writing modes reuse the spelling of
// an existing file and otherwise create name as given. nullptr when refused or failed.
std::FILE* OpenDataFile(std::string_view name, const char* mode);
// Names of the regular files whose extension is ext (without the dot), without regard to
// case, sorted without regard to case, as spelt on disk.
std::vector<std::string> ListDataFiles(std::string_view ext);

// Reads up to size bytes; got = bytes read. True only when all size bytes came.
bool ReadBlock(std::FILE* f, void* data, std::size_t size, std::size_t* got = nullptr);
// One text line without its line end (LF or CR LF), at most keep bytes of it (the rest of a
// longer line is read and dropped). False at the end of the file.
bool ReadTextLine(std::FILE* f, std::string& line, std::size_t keep = std::string::npos);

// Writes a whole output file: write fills a temporary file beside path, which then takes
// path's place by a rename, so that a failed or killed run never leaves half a file. A path
// that exists and is not a regular file (a FIFO, a device, a directory) is refused, never
// opened. False with error = "cannot write 'PATH': reason" when refused or when any write or
// the close fails; write answers false for a failure of its own (errno tells why).
bool WriteWholeFile(const std::string& path, const std::function<bool(std::FILE*)>& write,
                    std::string& error);

}  // namespace platform

namespace platform {

// Writes a whole data file atomically: the bytes go to a temporary file in the data directory,
// which then replaces name. On failure the old file is left as it was. False with a reason.
bool WriteDataFileAtomic(std::string_view name, const void* data, std::size_t size,
                         std::string* error = nullptr);
// The whole of an existing data file; false when it is missing or cannot be read.
bool ReadDataFile(std::string_view name, std::vector<unsigned char>& bytes);
bool RemoveDataFile(std::string_view name);
// Renames a data file; refuses when the new name exists already (in any spelling).
bool RenameDataFile(std::string_view from, std::string_view to);

// Opens a file named by the user for reading, only when it is a regular file (a FIFO is
// refused rather than waited on, a device or a directory is never read). nullptr with the
// reason (the name escaped) otherwise.
std::FILE* OpenRegularFile(const std::string& path, std::string& error);

}  // namespace platform

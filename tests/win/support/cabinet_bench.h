// Cabinets for the extraction tests, made with the builder's writer (the
// system's cabinet library), and the files around them.
#pragma once
#include "tools/qxpack/payload_plan.h"

#include <windows.h>

#include <string>
#include <vector>

namespace cabbench {

// An empty folder of its own below the temporary folder (trailing backslash).
std::string FreshFolder(const std::string& name);
void RemoveTree(const std::string& folder);

std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);
// Bytes that do not compress, so a set spans cabinets at a small size.
std::string RandomBytes(std::size_t size, unsigned seed);

struct CabEntry {
    std::string name;     // the name stored in the cabinet
    std::string content;
    int attributes = -1;  // stored bits; -1 takes the file's
    FILETIME time = {};   // last-write time of the source (UTC); zero keeps "now"
};

// file1.cab in `folder` holding the entries.
void MakeCabinet(const std::string& folder, const std::vector<CabEntry>& entries);
// file1.cab, file2.cab, ... in `folder`, each at most `room` bytes; the count.
int MakeCabinetSet(const std::string& folder, const std::vector<CabEntry>& entries, unsigned room);

// A UTC file time from calendar fields.
FILETIME UtcTime(int year, int month, int day, int hour, int minute, int second);
// A local calendar moment as the UTC file time the extraction should give it.
FILETIME FromLocal(int year, int month, int day, int hour, int minute, int second);

std::string BuildPath(const std::string& relative);

}  // namespace cabbench

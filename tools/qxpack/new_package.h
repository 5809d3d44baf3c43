// qxpack new: a plain package folder to start from, which the checker passes
// clean, the builder builds and setup installs: the script with a fresh
// product code and the standard pages, a file list of one sample entry, a
// neutral theme, the English texts, a placeholder licence and payload\ with
// a read-me that says what goes where.
#pragma once
#include <filesystem>
#include <map>
#include <string>

namespace qx {

// Longest product and maker name taken: both end up in one script value
// (the default folder) that setup reads into 254 characters.
inline constexpr std::size_t kMaxNewName = 80;

// The files of a new package by relative path (forward slashes), with the
// product and maker filled in. False with a message for a name setup could
// not carry (empty, too long, control characters, path-variable brackets).
bool NewPackageFiles(const std::string& name, const std::string& maker, const std::string& productCode,
                     std::map<std::string, std::string>* files, std::string* error);

// A product code "{8-4-4-4-12}" made of the 16 bytes given (a version 4
// GUID: the version and variant bits are set).
std::string ProductCodeFrom(const unsigned char bytes[16]);
// One made of the system's random source.
std::string FreshProductCode();

// Writes a new package into folder, which must not exist or be empty; files
// are created exclusively, so nothing of the author's is overwritten.
bool WriteNewPackage(const std::filesystem::path& folder, const std::string& name, const std::string& maker,
                     std::string* error);

}  // namespace qx

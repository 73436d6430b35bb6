#pragma once

// Command groups of q350ctl. Each group lives in its own cmd_<group>.cpp and gets the words that
// follow its name; it returns the process exit status (0 success, 1 failure, 2 bad usage).
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "base/file_io.h"

namespace q350::cli {

using Args = std::vector<std::string>;

int RunProfile(const Args& args);  // profile new|show|apply
int RunDevice(const Args& args);   // device info|dump|virtual
int RunMacro(const Args& args);    // macro list|show|export|import
int RunLang(const Args& args);     // lang check
int RunXml(const Args& args);      // xml FILE [GROUP KEY]
int RunUpdate(const Args& args);   // update sign|verify

// Prints "q350ctl: <message>" to standard error and returns 1.
int Fail(const std::string& message);
// Prints a usage line to standard error and returns 2.
int Usage(const std::string& usage);

// Reads the words of a command that names one file among its options, from args[first] on.
// option(i) takes the option at args[i], advancing i over its value, and returns true; false for a
// word that is not one of its options or has a bad value. Another word that does not start with
// "--" names the file, once. False for any other word, or when no file is named: the caller prints
// its usage.
bool ReadFileAndOptions(const Args& args, std::size_t first, std::string& file,
                        const std::function<bool(std::size_t& i)>& option);

// What follows "cannot read FILE" or "cannot write FILE": ": no such file or folder",
// ": permission denied" or nothing.
std::string FileErrorText(FileError error);
// Reads an input file of at most maxBytes, or one byte more so that the caller sees a larger file.
// False, with "cannot read PATH..." in problem, when it cannot be read (error, if given, says why).
bool ReadInputFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& problem, FileError* error = nullptr);

}  // namespace q350::cli

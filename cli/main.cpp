// q350ctl: command-line access to Q350 profiles, macros, language files and the mouse itself.
#include <cstdio>
#include <iostream>
#include <string>
#include <string_view>

#include "cli/commands.h"
#include "q350_version.h"

namespace q350::cli {

int Fail(const std::string& message) {
    std::cerr << "q350ctl: " << message << "\n";
    return 1;
}

int Usage(const std::string& usage) {
    std::cerr << "usage: q350ctl " << usage << "\n";
    return 2;
}

// Each word goes to option first; only a word it rejects can name the file. Example: {"p.bin",
// "--dry-run"} sets file to "p.bin" and succeeds, while a second file name or an unknown "--x"
// returns false at once.
bool ReadFileAndOptions(const Args& args, std::size_t first, std::string& file,
                        const std::function<bool(std::size_t& i)>& option) {
    for (std::size_t i = first; i < args.size(); ++i) {
        if (option(i)) {
            continue;
        }
        // rfind with position 0 checks only whether the word starts with "--".
        if (!file.empty() || args[i].rfind("--", 0) == 0) {
            return false;
        }
        file = args[i];
    }
    return !file.empty();
}

std::string FileErrorText(FileError error) {
    switch (error) {
        case FileError::NotFound:
            return ": no such file or folder";
        case FileError::AccessDenied:
            return ": permission denied";
        // Any other error adds nothing, so the message is just "cannot read PATH".
        default:
            return "";
    }
}

bool ReadInputFile(const std::string& path, std::size_t maxBytes, std::vector<std::uint8_t>& bytes,
                   std::string& problem, FileError* error) {
    FileError why = FileError::None;
    // Reading one byte past maxBytes lets the caller tell an oversized file by its size being
    // larger than maxBytes.
    if (!ReadFileBytes(path, bytes, &why, maxBytes + 1)) {
        problem = "cannot read " + path + FileErrorText(why);
        if (error) {
            *error = why;
        }
        return false;
    }
    return true;
}

namespace {

// name is matched against the first argument; run gets only the words after it.
struct Group {
    std::string_view name;
    std::string_view summary;
    int (*run)(const Args&);
};

// The order here is the order of the help list and of the search in main.
constexpr Group kGroups[] = {
    {"profile", "create, show and apply profile files", RunProfile},
    {"device", "read the mouse, or create and inspect a simulated one", RunDevice},
    {"macro", "list, show, export and import the macros of Macro.cfg", RunMacro},
    {"lang", "check language files", RunLang},
    {"xml", "show how the XML reader sees a file", RunXml},
    {"update", "sign update files and verify their signatures", RunUpdate},
};

void PrintHelp() {
    std::cout << "q350ctl " Q350_VERSION_STRING " - Quorv Q350 gaming mouse configuration tool\n\n"
                 "usage: q350ctl [--help | --version] <command> [arguments]\n\ncommands:\n";
    for (const Group& g : kGroups) {
        // The .* precision prints each string_view by its length, as it need not end in a null;
        // the name is padded to 9 columns.
        std::printf("  %-9.*s %.*s\n", static_cast<int>(g.name.size()), g.name.data(),
                    static_cast<int>(g.summary.size()), g.summary.data());
    }
    std::cout << "\n'q350ctl <command> --help' describes a command.\n";
}

}  // namespace
}  // namespace q350::cli

int main(int argc, char** argv) {
    using namespace q350::cli;
    // With no arguments the help is printed, but the status is 2 as for bad usage.
    if (argc < 2) {
        PrintHelp();
        return 2;
    }
    const std::string_view first = argv[1];
    if (first == "--help" || first == "-h" || first == "help") {
        PrintHelp();
        return 0;
    }
    if (first == "--version") {
        std::cout << "q350ctl " Q350_VERSION_STRING "\n";
        return 0;
    }
    for (const Group& g : kGroups) {
        if (g.name == first) {
            // The group sees neither the program name nor its own name.
            const Args rest(argv + 2, argv + argc);
            return g.run(rest);
        }
    }
    return Fail("unknown command '" + std::string(first) + "' (see q350ctl --help)");
}

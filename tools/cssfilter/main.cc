// cssfilter: a command-line host for the filter library. It loads the library at run time exactly as a
// word-processing host does and drives its entry points.
#include <cstdio>
#include <cstring>
#include <exception>
#include <string>
#include <vector>

#include "command_support.h"
#include "export_command.h"
#include "filter_library.h"
#include "import_command.h"

namespace {

using cssfilter::host::Fail;

constexpr const char* Usage =
    "usage: cssfilter [--library PATH] COMMAND\n"
    "\n"
    "commands:\n"
    "  info                          print the filter description (GetFilterInfo)\n"
    "  import STYLE.css [-o OUT.bin] convert a CSS file (QL_Import) and print the record block's dump,\n"
    "                                or write the block's bytes to OUT.bin; the CSS is UTF-8, or UTF-16\n"
    "                                with a byte-order mark\n"
    "  export STYLEDATA [-o OUT.css] convert a style-data file (QL_Export) and print the CSS, or write it\n"
    "                                to OUT.css through a file handle\n"
    "\n"
    "options:\n"
    "  --library PATH   the filter library to load (default: the one beside this program)\n";

int RunInfo(const cssfilter::host::FilterLibrary& library) {
    // The structure starts zeroed and carries its own size into the call, so a field the library
    // leaves alone still prints a defined value.
    FilterInfo info{};
    info.Size = sizeof info;
    library.getFilterInfo(&info);
    std::printf("Size: %u\nMinVersion: %u\nMaxVersion: %u\nFlags: %u\nFormatCode: %u\n", info.Size,
                info.MinVersion, info.MaxVersion, info.Flags, static_cast<unsigned>(info.FormatCode));
    return 0;
}

// Takes its own copy of the words, because a leading option is erased to bring the command to
// index 0.
int Run(std::vector<std::string> args) {
    std::string libraryPath;
    // The option counts only as the first word and with a path behind it; a lone "--library" falls
    // through and is reported as an unknown command.
    if (args.size() >= 2 && args[0] == "--library") {
        libraryPath = args[1];
        args.erase(args.begin(), args.begin() + 2);
    }
    if (args.empty() || args[0] == "--help" || args[0] == "-h") {
        // Asked-for help goes to stdout with status 0; an empty command line is a usage error, so
        // the same text goes to stderr with status 2.
        std::fputs(Usage, args.empty() ? stderr : stdout);
        return args.empty() ? 2 : 0;
    }
    // This refers into `args`, which must stay unchanged from here on.
    const std::string& command = args[0];
    // The command is checked before loading, so a mistyped one is reported even where the library
    // cannot be loaded.
    if (command != "info" && command != "import" && command != "export") {
        return Fail("unknown command '" + command + "' (try --help)");
    }
    if (command == "info" && args.size() != 1) {
        return Fail("'info' takes no arguments");
    }
    // The entry points are null until loading, so a command may run only once Load has returned
    // true.
    cssfilter::host::FilterLibrary library;
    std::string error;
    if (!library.Load(libraryPath, error)) {
        return Fail(error);
    }
    if (command == "import") {
        return cssfilter::host::RunImport(library, std::vector<std::string>(args.begin() + 1, args.end()));
    }
    if (command == "export") {
        return cssfilter::host::RunExport(library, std::vector<std::string>(args.begin() + 1, args.end()));
    }
    return RunInfo(library);
}

}  // namespace

int main(int argc, char** argv) {
    // Whatever goes wrong, the program answers with a message and an exit status; it never aborts.
    try {
        // Skips the program's own name: "cssfilter import a.css" arrives as {"import", "a.css"}.
        return Run(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::exception& error) {
        return Fail(std::string("unexpected failure: ") + error.what());
    } catch (...) {
        return Fail("unexpected failure");
    }
}

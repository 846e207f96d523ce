// What the host program's commands share: status names, error exits, reading a whole file, binary output.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace cssfilter::host {

// The name of a FilterStatus ("InvalidInput"), or "unknown status".
const char* StatusName(std::uint16_t status);

// Says "cssfilter: MESSAGE" on standard error; returns 2, the exit code of a usage or file error.
int Fail(const std::string& message);

// Says "cssfilter: COMMAND failed: NAME (CODE)" on standard error; returns 1, the exit code of a refusal.
int ReportStatus(const char* command, std::uint16_t status);

// Reads a command's "INPUT [-o OUTPUT]": one input file and at most one "-o" file, in any order. On a mistake
// returns false with a one-line `error` naming the command ("'import' needs a CSS file").
bool ParseFileArguments(const std::vector<std::string>& args, const std::string& command,
                        const std::string& inputName, const std::string& outputName, std::string& input,
                        std::string& output, std::string& error);

// The bytes of a file, exactly as stored; false when it cannot be read.
bool ReadWholeFile(const std::string& path, std::vector<char>& bytes);

// Standard output in binary mode on Windows, so that the bytes written are the bytes that arrive: text mode
// would turn every line feed into CR LF.
void SetBinaryStdout();

}  // namespace cssfilter::host

#pragma once
// What the subcommands write: standard output checked to its last byte, files written whole or
// not at all, and text from the input shown so that it stays on its line.

#include <string>
#include <string_view>

class QImage;

namespace vesk::tool {

/// Text with every control character written as an escape: \n, \r, \t, \x1b for the others
/// below 32 and DEL, \u0085 for U+0080..U+009F, \u2028 and \u2029 for the line and paragraph
/// separators, \xNN for a byte that is no UTF-8. What comes out holds no line break and nothing
/// a terminal acts on.
std::string OneLine(std::string_view Text);

/// Text between Quote characters, escaped as OneLine does and with Quote and the backslash
/// escaped too: how a line of output shows text that came from the input.
std::string Quoted(std::string_view Text, char Quote = '\'');

/// Prints Text made one line, then a line end, on standard error.
void Report(std::string_view Text);

/// Writes Text to standard output. The first failure is kept for FinishOutput.
void WriteOut(std::string_view Text);
/// Hands what was written so far on (a trace read as it happens); a failure is kept too.
void FlushOut();
/// True once a write to standard output has failed.
bool OutputFailed();
/// Flushes and closes standard output. When that or an earlier write failed, prints
/// "standard output: cannot write: REASON" on standard error and returns false.
bool FinishOutput();

/// Writes Bytes to the file Path, made or emptied first. On failure prints
/// "PATH: cannot write: REASON", removes what it wrote of a regular file and returns false.
bool WriteFile(const std::string& Path, std::string_view Bytes);
/// Writes Image to Path as PNG, as WriteFile does.
bool WritePng(const std::string& Path, const QImage& Image);

}  // namespace vesk::tool

#include "Output.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QImageWriter>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vesk::tool {

namespace {

// The length of the UTF-8 sequence at Text[I] and its code point; 0 for a byte that starts none.
size_t Utf8Sequence(std::string_view Text, size_t I, uint32_t& Code) {
  const auto Byte = [&](size_t K) { return static_cast<unsigned char>(Text[K]); };
  const unsigned char Lead = Byte(I);
  size_t Length = 0;
  uint32_t Min = 0;
  if (Lead < 0x80) return Code = Lead, 1;
  if (Lead >= 0xC2 && Lead <= 0xDF) Length = 2, Code = Lead & 0x1F, Min = 0x80;
  else if (Lead >= 0xE0 && Lead <= 0xEF) Length = 3, Code = Lead & 0x0F, Min = 0x800;
  else if (Lead >= 0xF0 && Lead <= 0xF4) Length = 4, Code = Lead & 0x07, Min = 0x10000;
  else return 0;
  if (I + Length > Text.size()) return 0;
  for (size_t K = 1; K < Length; ++K) {
    if ((Byte(I + K) & 0xC0) != 0x80) return 0;
    Code = Code << 6 | (Byte(I + K) & 0x3F);
  }
  if (Code < Min || Code > 0x10FFFF || (Code >= 0xD800 && Code <= 0xDFFF)) return 0;
  return Length;
}

void AppendEscaped(std::string& Out, std::string_view Text, char Quote) {
  char Buf[12];
  for (size_t I = 0; I < Text.size();) {
    uint32_t Code = 0;
    const size_t Length = Utf8Sequence(Text, I, Code);
    if (Length == 0) {
      std::snprintf(Buf, sizeof Buf, "\\x%02x", static_cast<unsigned>(static_cast<unsigned char>(Text[I])));
      Out += Buf;
      ++I;
      continue;
    }
    if (Code == '\n') Out += "\\n";
    else if (Code == '\r') Out += "\\r";
    else if (Code == '\t') Out += "\\t";
    else if (Code < 0x20 || Code == 0x7F) std::snprintf(Buf, sizeof Buf, "\\x%02x", Code), Out += Buf;
    else if ((Code >= 0x80 && Code <= 0x9F) || Code == 0x2028 || Code == 0x2029)
      std::snprintf(Buf, sizeof Buf, "\\u%04x", Code), Out += Buf;
    else if (Quote && (Code == static_cast<unsigned char>(Quote) || Code == '\\')) Out += '\\', Out += static_cast<char>(Code);
    else Out.append(Text.substr(I, Length));
    I += Length;
  }
}

// The first failure of a write to standard output (an errno value), 0 while there was none.
int OutputError = 0;

bool CannotWrite(const std::string& Where, int Error) {
  Report(Where + ": cannot write: " + std::strerror(Error));
  return false;
}

}  // namespace

std::string OneLine(std::string_view Text) {
  std::string Out;
  Out.reserve(Text.size());
  AppendEscaped(Out, Text, 0);
  return Out;
}

std::string Quoted(std::string_view Text, char Quote) {
  std::string Out(1, Quote);
  AppendEscaped(Out, Text, Quote);
  return Out += Quote;
}

void Report(std::string_view Text) {
  const std::string Line = OneLine(Text) + '\n';
  std::fwrite(Line.data(), 1, Line.size(), stderr);
}

void WriteOut(std::string_view Text) {
  if (Text.empty() || OutputError) return;
  if (std::fwrite(Text.data(), 1, Text.size(), stdout) != Text.size()) OutputError = errno ? errno : EIO;
}

void FlushOut() {
  if (!OutputError && std::fflush(stdout) != 0) OutputError = errno ? errno : EIO;
}

bool OutputFailed() { return OutputError != 0; }

bool FinishOutput() {
  errno = 0;
  // Closing reports what a file system keeps back until then; nothing writes afterwards.
  const bool Flushed = std::fflush(stdout) == 0 && !std::ferror(stdout);
  if (!Flushed && !OutputError) OutputError = errno ? errno : EIO;
  errno = 0;
  if (std::fclose(stdout) != 0 && !OutputError && errno != EBADF) OutputError = errno ? errno : EIO;
  if (!OutputError) return true;
  return CannotWrite("standard output", OutputError);
}

bool WriteFile(const std::string& Path, std::string_view Bytes) {
  const int Fd = ::open(Path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (Fd < 0) return CannotWrite(Path, errno);
  // Only a file made here is removed again: never a device or a pipe the picture was sent to.
  struct stat Info {};
  const bool Regular = ::fstat(Fd, &Info) == 0 && S_ISREG(Info.st_mode);
  int Error = 0;
  for (size_t Done = 0; Done < Bytes.size();) {
    const ssize_t Written = ::write(Fd, Bytes.data() + Done, Bytes.size() - Done);
    if (Written < 0 && errno == EINTR) continue;
    if (Written <= 0) {
      Error = Written < 0 ? errno : EIO;
      break;
    }
    Done += static_cast<size_t>(Written);
  }
  if (::close(Fd) != 0 && !Error) Error = errno;
  if (!Error) return true;
  if (Regular) ::unlink(Path.c_str());
  return CannotWrite(Path, Error);
}

bool WritePng(const std::string& Path, const QImage& Image) {
  QByteArray Bytes;
  QBuffer Buffer(&Bytes);
  Buffer.open(QIODevice::WriteOnly);
  QImageWriter Writer(&Buffer, "PNG");
  if (Image.isNull() || !Writer.write(Image)) {
    Report(Path + ": cannot write: the picture cannot be encoded as PNG (" +
           (Image.isNull() ? std::string("it is empty") : Writer.errorString().toStdString()) + ")");
    return false;
  }
  return WriteFile(Path, std::string_view(Bytes.constData(), static_cast<size_t>(Bytes.size())));
}

}  // namespace vesk::tool

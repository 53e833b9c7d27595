// veskribbon: a tool for developers who write ribbon descriptions.

#include "Command.h"
#include "Output.h"
#include <VeskRibbon/Platform.h>

#include <QApplication>

int main(int argc, char** argv) {
  using namespace vesk::tool;
  vesk::PrepareQtEnvironment();
  if (argc < 2 || !HasCommand(argv[1])) {
    PrintUsage();
    return 2;
  }
  QApplication App(argc, argv);
  const int Status = RunCommand(argv[1], TArgs(argv + 2, argv + argc));
  // What a command printed counts only once it has all reached its file.
  if (!FinishOutput()) return Status ? Status : 1;
  return Status;
}

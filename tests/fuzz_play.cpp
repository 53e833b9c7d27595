// libFuzzer target: an input is a `veskribbon play` script, played on the demo's description
// (demo/QuorvelMainWin.vrd) as the tool plays it. A first line "# --width W --tab I" sets the
// width and tab (1000 and 0 otherwise); only the first 256 lines play. The script either plays
// to its end, every menu and popup closed, or is refused as a bad script; once the window is
// freed, no window of the suite stays on screen.
//   bash scripts/fuzz.sh fuzz_play [SECONDS]
// An input that fails plays again with the tool:
//   veskribbon play demo/QuorvelMainWin.vrd --width W --tab I < INPUT

#include "FuzzTarget.h"

#include "Command.h"

#include <QWidget>

#include <iostream>
#include <sstream>

#ifndef VESK_DEMO_DESCRIPTION
#error "VESK_DEMO_DESCRIPTION must name the demo's description"
#endif

namespace {

constexpr int MaxLines = 256;

/// The script's first MaxLines lines, and the width and tab its first line asks for.
std::string Script(std::string_view Text, std::string& Width, std::string& Tab) {
  Width = "1000";
  Tab = "0";
  const std::string_view Header = "# --width ";
  if (Text.starts_with(Header)) {
    std::istringstream Line(std::string(Text.substr(Header.size(), Text.find('\n') - Header.size())));
    std::string W, TabOption, T;
    // A header the tool would not take leaves the defaults.
    if (Line >> W && W.size() <= 5 && W.find_first_not_of("0123456789") == std::string::npos && W != "0" &&
        std::stoi(W) <= 10000) {
      Width = W;
      if (Line >> TabOption >> T && TabOption == "--tab" && T.size() <= 2 &&
          T.find_first_not_of("0123456789") == std::string::npos)
        Tab = T;
    }
  }
  size_t End = 0;
  for (int Lines = 0; End < Text.size() && Lines < MaxLines; ++Lines) {
    const size_t Break = Text.find('\n', End);
    End = Break == std::string_view::npos ? Text.size() : Break + 1;
  }
  return std::string(Text.substr(0, End));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  // What play prints is the tool's output, not the fuzzer's.
  if (!std::freopen("/dev/null", "w", stdout)) fuzz::Violation("cannot send standard output to /dev/null");
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
  using namespace fuzz;
  StartApplication();
  std::string Width, Tab;
  std::stringbuf Input(Script({reinterpret_cast<const char*>(Data), Size}, Width, Tab));
  std::streambuf* const Stdin = std::cin.rdbuf(&Input);
  std::cin.clear();
  const int Exit = tool::RunCommand("play", {VESK_DEMO_DESCRIPTION, "--width", Width, "--tab", Tab});
  std::cin.rdbuf(Stdin);
  // 2: a line the script language does not have; play says which and plays nothing.
  if (Exit != 0 && Exit != 2) Violation("play ended with " + std::to_string(Exit));
  // What play's windows left to delete later goes now, as the event loop would take it.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  QCoreApplication::processEvents();
  if (QWidget* Popup = QApplication::activePopupWidget())
    Violation("a popup stays open after play: " + Popup->objectName().toStdString() + " " +
              Popup->metaObject()->className());
  for (QWidget* W : QApplication::topLevelWidgets())
    if (W->isVisible())
      Violation(std::string("a window stays on screen after its form is freed: ") + W->metaObject()->className());
  return 0;
}

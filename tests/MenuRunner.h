#pragma once
// Runs a popup menu's modal loop with a test script inside it.

#include <VeskRibbon/Forms.h>
#include <VeskRibbon/TBXPopup.h>

#include <QCoreApplication>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace fixture {

/// A rectangle near the top-left corner of the work area to open menus against.
inline vesk::TRect DefaultOpener() {
  const vesk::TRect A = vesk::MonitorWorkArea({0, 0});
  return vesk::Bounds(A.Left + 20, A.Top + 20, 60, 22);
}

/// Runs Open, which opens Menu (a click that pops it up, a call of Popup) and returns once it
/// has closed, with Script inside the menu's modal loop once its first window is exposed. A
/// script that leaves the menu open (a failed check) has it closed, so that the test goes on.
inline void RunOpened(vesk::TTBXPopupMenu* Menu, const std::function<void()>& Open, std::function<void()> Script) {
  // The timer goes with this call, so that a menu that never opens leaves no script behind.
  // It looks again while Open runs events of its own before the menu is up.
  QTimer Start;
  Start.setSingleShot(true);
  QObject::connect(&Start, &QTimer::timeout, [Menu, Script, &Start] {
    vesk::TTBPopupChain* Chain = Menu->ActiveChain();
    if (!Chain) return Start.start(10);
    if (QTest::qWaitForWindowExposed(Chain->Windows(0))) Script();
    if (Menu->ActiveChain() && Menu->ActiveChain()->IsOpen()) Menu->ActiveChain()->CloseAll(nullptr);
  });
  Start.start(0);
  Open();
  // Closed windows go now rather than in a later test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

/// Pops Menu up against Opener and runs Script inside its modal loop (see RunOpened); returns
/// what PopupEx returns.
inline vesk::TTBCustomItem* RunMenu(vesk::TTBXPopupMenu* Menu, const vesk::TRect& Opener,
                                    std::function<void()> Script) {
  vesk::TTBCustomItem* Result = nullptr;
  RunOpened(Menu, [&] { Result = Menu->PopupEx(Opener); }, std::move(Script));
  return Result;
}

inline vesk::TTBCustomItem* RunMenu(vesk::TTBXPopupMenu* Menu, std::function<void()> Script) {
  return RunMenu(Menu, DefaultOpener(), std::move(Script));
}

}  // namespace fixture

// Quorvel: the demo window of the ribbon suite.

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QPixmap>
#include <QWidget>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  const bool NoDisplay = !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY");
  if (NoDisplay && !std::getenv("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication App(argc, argv);
  QStringList Args = App.arguments();
  auto Option = [&](const QString& Name) {
    int I = Args.indexOf(Name);
    return I >= 0 && I + 1 < Args.size() ? Args[I + 1] : QString();
  };
  QWidget Window;
  Window.setWindowTitle(QStringLiteral("VeskRibbon Quorvel"));
  const int Width = Option("--width").isEmpty() ? 709 : Option("--width").toInt();
  const int Height = Option("--height").isEmpty() ? 490 : Option("--height").toInt();
  Window.resize(Width, Height);
  QString Shot = Option("--screenshot");
  if (Shot.isEmpty() && QGuiApplication::platformName() == "offscreen")
    Shot = QDir::temp().filePath("quorvel.png");
  if (!Shot.isEmpty()) {
    Window.show();
    if (!Window.grab().save(Shot)) {
      std::fprintf(stderr, "quorvel: cannot write %s\n", qPrintable(Shot));
      return 1;
    }
    std::printf("%s\n", qPrintable(Shot));
    return 0;
  }
  Window.show();
  return App.exec();
}

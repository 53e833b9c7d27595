// Quorvel: the demo program of the ribbon suite.
//
//   quorvel [--width W] [--height H] [--tab I] [--screenshot FILE] [--scale F]
//
// Without a display the window is rendered to a PNG in the temporary directory, whose path
// is printed. --scale renders that picture as a screen of F device pixels per pixel shows the
// window. Bad options exit with status 2.

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/Platform.h>
#include "QuorvelMainWin.h"
#include <VeskRibbon/VeskRibbon.h>

#include <QApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QSettings>
#include <QTemporaryFile>

#include <cstdio>
#include <optional>

namespace {

using vesk::TQuorvelMainWin;

enum { MaxSide = 10000, ExitBadOption = 2 };

const char* const Usage =
    "usage: quorvel [--width W] [--height H] [--tab I] [--screenshot FILE] [--scale F]\n"
    "  --width W, --height H  client size in pixels (1 to 10000)\n"
    "  --tab I                select ribbon tab I (0 is the first)\n"
    "  --screenshot FILE      render the window to a PNG file and exit\n"
    "  --scale F              render that picture at F device pixels per pixel (1 to 8, such as 1.5)\n";

struct TOptions {
  std::optional<int> Width;
  std::optional<int> Height;
  std::optional<int> Tab;
  std::optional<double> Scale;
  QString Screenshot;
  bool Help = false;
};

// Parses the arguments Qt left over; false with Error set on a bad one.
bool ParseOptions(const QStringList& Args, TOptions& Options, QString& Error) {
  for (int I = 1; I < Args.size(); ++I) {
    QString Name = Args[I], Value;
    bool HasValue = false;
    if (const int Eq = Name.indexOf('='); Name.startsWith("--") && Eq > 0) {
      Value = Name.mid(Eq + 1);
      Name = Name.left(Eq);
      HasValue = true;
    }
    if (Name == "--help" || Name == "-h") {
      Options.Help = true;
      continue;
    }
    if (Name != "--width" && Name != "--height" && Name != "--tab" && Name != "--screenshot" && Name != "--scale") {
      Error = Name.startsWith('-') ? QString("unknown option %1").arg(Name) : QString("unexpected argument %1").arg(Name);
      return false;
    }
    if (!HasValue) {
      if (I + 1 >= Args.size()) {
        Error = QString("%1 needs a value").arg(Name);
        return false;
      }
      Value = Args[++I];
    }
    if (Name == "--screenshot") {
      if (Value.isEmpty()) {
        Error = "--screenshot needs a file name";
        return false;
      }
      Options.Screenshot = Value;
      continue;
    }
    bool Ok = false;
    if (Name == "--scale") {
      const double Ratio = Value.toDouble(&Ok);
      if (!Ok || !(Ratio >= vesk::MinPictureRatio && Ratio <= vesk::MaxPictureRatio)) {
        Error = QString("--scale needs a pixel ratio from %1 to %2, not '%3'")
                    .arg(vesk::MinPictureRatio)
                    .arg(vesk::MaxPictureRatio)
                    .arg(Value);
        return false;
      }
      Options.Scale = Ratio;
      continue;
    }
    const int Number = Value.toInt(&Ok);
    if (Name == "--tab") {
      if (!Ok || Number < 0) {
        Error = QString("--tab needs a tab index (0 or more), not '%1'").arg(Value);
        return false;
      }
      Options.Tab = Number;
      continue;
    }
    if (!Ok || Number < 1 || Number > MaxSide) {
      Error = QString("%1 needs a whole number of pixels from 1 to %2, not '%3'").arg(Name).arg(MaxSide).arg(Value);
      return false;
    }
    (Name == "--width" ? Options.Width : Options.Height) = Number;
  }
  return true;
}

int BadOption(const QString& Error) {
  std::fprintf(stderr, "quorvel: %s\n%s", qPrintable(Error), Usage);
  return ExitBadOption;
}

// Frees the window when main returns.
struct TWindowGuard {
  TQuorvelMainWin* Window = nullptr;
  ~TWindowGuard() {
    if (Window) Window->Free();
  }
};

}  // namespace

int main(int argc, char** argv) {
  // The suite's start-up comes first; it needs no application object.
  vesk::InitializeRibbonSuite();
  // Without a display Qt renders offscreen, and the window becomes a picture below.
  vesk::PrepareQtEnvironment();
  QApplication App(argc, argv);
  // The description's fonts are Windows fonts: use the free ones with their widths.
  vesk::InstallFontSubstitutes();

  TOptions Options;
  QString Error;
  if (!ParseOptions(App.arguments(), Options, Error)) return BadOption(Error);
  if (Options.Help) {
    std::fputs(Usage, stdout);
    return 0;
  }

  TWindowGuard Guard;
  try {
    Guard.Window = TQuorvelMainWin::CreateFromDescription();
  } catch (const std::exception& E) {
    std::fprintf(stderr, "quorvel: %s\n", E.what());
    return 1;
  }
  TQuorvelMainWin* Window = Guard.Window;
  vesk::Application()->SetMainForm(Window);

  // Without a screen to show the window on, a picture of it is the next best thing.
  const bool Offscreen = QGuiApplication::platformName() == QLatin1String("offscreen");
  const bool Interactive = Options.Screenshot.isEmpty() && !Offscreen;
  // Shown on a screen, the window comes back as the user left it (the options given still
  // win); a picture shows the window as designed.
  QSettings Settings(QSettings::IniFormat, QSettings::UserScope, QStringLiteral("VeskRibbon"), QStringLiteral("Quorvel"));
  if (Interactive) Window->RestoreRibbonState(Settings);

  if (Options.Width) Window->SetClientWidth(*Options.Width);
  if (Options.Height) Window->SetClientHeight(*Options.Height);
  if (Options.Tab) {
    vesk::TVeskRibbon* Ribbon = Window->Ribbon();
    const int Count = Ribbon->Tabs() ? Ribbon->Tabs()->ChildCount() : 0;
    if (!Ribbon->IsValidTabIndex(*Options.Tab))
      return BadOption(QString("--tab %1: the ribbon's tabs are 0 to %2").arg(*Options.Tab).arg(Count - 1));
    Ribbon->SetTabIndex(*Options.Tab);
    if (Ribbon->TabIndex() != *Options.Tab) return BadOption(QString("--tab %1: that tab is hidden").arg(*Options.Tab));
  }

  if (Interactive) {
    if (Options.Scale) return BadOption("--scale is for the picture: give --screenshot FILE too");
    Window->Show();
    // A window manager activates a new window; on a bare X server the window asks for the
    // keys itself.
    Window->activateWindow();
    const int Exit = vesk::Application()->Run();
    Window->SaveRibbonState(Settings);
    return Exit;
  }

  Window->Show();
  QCoreApplication::processEvents();
  const QImage Picture = Options.Scale ? vesk::GrabAtRatio(Window, *Options.Scale) : Window->grab().toImage();
  bool Saved = false;
  QString Path = Options.Screenshot;
  if (!Path.isEmpty()) {
    Saved = Picture.save(Path, "PNG");
  } else {
    // A fresh file of our own, never a fixed name someone else may have planted.
    QTemporaryFile File(QDir::temp().filePath("quorvel-XXXXXX.png"));
    File.setAutoRemove(false);
    if (File.open()) {
      Path = File.fileName();
      Saved = Picture.save(&File, "PNG");
    }
  }
  if (!Saved) {
    std::fprintf(stderr, "quorvel: cannot write the screenshot %s\n",
                 qPrintable(Path.isEmpty() ? QDir::temp().filePath("quorvel-XXXXXX.png") : Path));
    return 1;
  }
  std::printf("%s\n", qPrintable(Path));
  return 0;
}

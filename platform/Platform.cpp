#include <VeskRibbon/Platform.h>

#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QStandardPaths>
#include <QStringList>
#include <QFile>

#include <unistd.h>

namespace vesk {

void PrepareQtEnvironment() {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString Dir = QDir::temp().filePath(QStringLiteral("runtime-%1").arg(getuid()));
    if (QDir().mkpath(Dir) &&
        QFile::setPermissions(Dir, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner))
      qputenv("XDG_RUNTIME_DIR", Dir.toLocal8Bit());
  }
}


void RegisterPlatformClasses() {
  for (const TClassInfo* C :
       {&TControl::StaticClass(), &TCustomControl::StaticClass(), &TForm::StaticClass(), &TButton::StaticClass(),
        &TCheckBox::StaticClass(), &TEdit::StaticClass(), &TLabel::StaticClass(), &TPanel::StaticClass(),
        &TImageList::StaticClass(), &TPopupMenu::StaticClass(), &TMenuItem::StaticClass()})
    RegisterClass(*C);
}

void UseInstalledIconTheme() {
  // Without a desktop's platform theme Qt searches no system folder for icons.
  QStringList Paths = QIcon::themeSearchPaths();
  const QStringList System =
      QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"), QStandardPaths::LocateDirectory);
  bool Added = false;
  for (const QString& Dir : System)
    if (!Paths.contains(Dir)) {
      Paths << Dir;
      Added = true;
    }
  if (Added) QIcon::setThemeSearchPaths(Paths);
  const QString Current = QIcon::themeName();
  if (!Current.isEmpty() && Current != QLatin1String("hicolor")) return;
  // Full themes of the common desktops, most complete first.
  for (const char* Theme : {"Adwaita", "breeze", "oxygen", "Tango", "gnome"})
    for (const QString& Dir : Paths)
      if (QFileInfo::exists(Dir + QLatin1Char('/') + QLatin1String(Theme) + QLatin1String("/index.theme"))) {
        QIcon::setThemeName(QLatin1String(Theme));
        return;
      }
}

}  // namespace vesk

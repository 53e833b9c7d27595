#include <VeskRibbon/Platform.h>

#include <QByteArray>
#include <QDir>
#include <QFile>

#include <unistd.h>

namespace vesk {

void PrepareQtEnvironment() {
  // A variable set to an empty string counts as missing, so DISPLAY="" without the other two still
  // selects offscreen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY") &&
      qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  if (qEnvironmentVariableIsEmpty("XDG_RUNTIME_DIR")) {
    const QString Dir = QDir::temp().filePath(QStringLiteral("runtime-%1").arg(getuid()));
    // mkpath also succeeds on an existing directory, so the owner-only mode is applied again each
    // run; if either call fails, the variable stays unset.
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

}  // namespace vesk

#pragma once
// Icons by freedesktop name without touching the program's icon theme: where the program's
// theme is no full theme (none at all on the offscreen platform, hicolor under a bare window
// manager), the suite reads an installed full theme itself, as Qt's loader would read it. The
// program's QIcon::themeName() and QIcon::themeSearchPaths() stay as they are.

#include <VeskRibbon/VeskExport.h>

#include <QIcon>
#include <QString>
#include <QStringList>

namespace vesk {

/// The folders searched for icon themes: QIcon::themeSearchPaths(), then the system's icons
/// folders (XDG data folders) that are not among them.
VESK_PLATFORM_EXPORT QStringList IconThemeFolders();

/// The themes the suite reads names from, most preferred first: empty when the program's icon
/// theme is a full one (QIcon::fromTheme answers); else the first installed full theme of the
/// common desktops (Adwaita, breeze, oxygen, Tango, gnome) followed by the themes it inherits
/// and hicolor, or empty when none is installed.
VESK_PLATFORM_EXPORT QStringList FallbackIconThemes();

/// The icon named Name: QIcon::fromTheme(Name) when the program's icon theme is a full one,
/// else the fallback themes' icon, which picks and scales its pictures as Qt's loader does
/// (the closest size, never scaled up). A null icon when Name is empty or no theme has it.
VESK_PLATFORM_EXPORT QIcon FindThemeIcon(const QString& Name);

}  // namespace vesk

#pragma once
// The platform layer in one include, and the registration of its classes for descriptions.

#include <VeskRibbon/Classes.h>
#include <VeskRibbon/Controls.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/IconTheme.h>
#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/Menus.h>
#include <VeskRibbon/StdCtrls.h>
#include <VeskRibbon/Types.h>
#include <VeskRibbon/VeskExport.h>

namespace vesk {

/// Registers the platform's component classes (controls, forms, image lists, menus) so that
/// descriptions can name them. Safe to call more than once.
VESK_PLATFORM_EXPORT void RegisterPlatformClasses();

/// Prepares the process for Qt before the application object exists: without a display it
/// selects the offscreen platform, and it gives Qt a private runtime directory when the
/// session has none. Call first thing in main.
VESK_PLATFORM_EXPORT void PrepareQtEnvironment();


}  // namespace vesk

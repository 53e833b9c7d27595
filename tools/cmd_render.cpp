// veskribbon render FILE --width W [--height H] [--tab I] [--hover NAME] [--press NAME]
// [--check NAME] [--popup NAME] [--hint NAME] [--keytips] [--drop NAME] [--scale F] -o OUT.png: lays the
// description's ribbon out and paints it offscreen (the whole form when the description's root
// is a form), with the named items put in the hot, pressed or checked state first, a collapsed
// chunk's popup open under it, an item's super tooltip under the ribbon, the first level of key
// tips over it and an item's drop-down menu open below it, and writes the picture as PNG; the
// picture grows to hold the popup, the tooltip and the menu. With --scale F everything is
// painted as a screen of F device pixels per logical pixel shows it: the layout is the same,
// the picture F times as wide and high.
//
// Sections: options · image placeholders · states · popup and tooltip · command.

#include "Command.h"
#include "Load.h"
#include "Output.h"

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/TBXVeskRibbonTheme.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonEditItems.h>
#include <VeskRibbon/VeskRibbonDropMenu.h>
#include <VeskRibbon/VeskRibbonChunkPopup.h>
#include <VeskRibbon/VeskSuperTooltips.h>
#include <VeskRibbon/VeskRibbonKeyTips.h>

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPalette>
#include <QPixmap>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace vesk::tool {
namespace {

// ---------------------------------------------------------------------------
// Options
// ---------------------------------------------------------------------------

// Widths and heights beyond what a window system gives a window.
enum { MaxSize = 32767 };
// The largest picture written: 64 megapixels (256 MB while it is painted).
constexpr int64_t MaxPicturePixels = int64_t(64) << 20;
// Placeholders are made for image indices below this, and no more than fit in the pixel budget
// below across all lists; items asking for more show no image.
enum { MaxPlaceholders = 1024 };
constexpr int64_t MaxPlaceholderPixels = int64_t(16) << 20;  // 64 MB

struct TRenderOptions {
  std::string File;
  std::string Out;
  int Width = 0;
  int Height = -1;
  int Tab = -1;
  bool KeyTips = false;
  bool Dark = false;
  std::string Drop;
  std::vector<std::string> Check, Hover, Press;
  std::string Popup, Hint;
  double Scale = 0;  // device pixels per logical pixel of the picture; 0 for the screen's
};

/// A picture of the widget at the options' scale; at its screen's, the widget's own grab.
QImage Grab(QWidget* Widget, const TRenderOptions& Options) {
  return Options.Scale == Widget->devicePixelRatio() ? Widget->grab().toImage() : GrabAtRatio(Widget, Options.Scale);
}

/// An empty picture of Size logical pixels at the options' scale.
QImage Blank(QSize Size, const TRenderOptions& Options) {
  QImage Image((QSizeF(Size) * Options.Scale).toSize(), QImage::Format_ARGB32_Premultiplied);
  Image.setDevicePixelRatio(Options.Scale);
  Image.fill(Qt::transparent);
  return Image;
}

bool ParseSize(const std::string& Text, int& Value) { return ParseInt(Text, Value) && Value >= 1 && Value <= MaxSize; }

/// Whether a picture of Size logical pixels at the options' scale stays within
/// MaxPicturePixels; else prints that What would be too large and returns false.
bool WithinPictureCap(QSize Size, const TRenderOptions& Options, const std::string& What) {
  const QSize Device = (QSizeF(Size) * Options.Scale).toSize();
  if (int64_t(Device.width()) * Device.height() <= MaxPicturePixels) return true;
  Report(Options.File + ": " + What + " would be " + std::to_string(Device.width()) + " x " +
         std::to_string(Device.height()) + " pixels; at most " + std::to_string(MaxPicturePixels) + " pixels are rendered");
  return false;
}

/// A pixel ratio: a plain decimal number ("2", "1.25") from MinPictureRatio to MaxPictureRatio.
bool ParseScale(const std::string& Text, double& Value) {
  if (Text.empty() || Text.size() > 16 || Text.find_first_not_of("0123456789.") != std::string::npos) return false;
  char* End = nullptr;
  const double V = std::strtod(Text.c_str(), &End);
  if (*End != '\0' || !std::isfinite(V) || V < MinPictureRatio || V > MaxPictureRatio) return false;
  Value = V;
  return true;
}

/// Reads the arguments into Options; returns 0 or the usage error's exit code.
int ParseRenderArgs(const TArgs& Args, TRenderOptions& Options) {
  const std::set<std::string> Single = {"--width", "--height", "--tab", "--popup", "--hint", "--drop", "--scale", "-o"};
  const std::set<std::string> Repeated = {"--hover", "--press", "--check"};
  std::set<std::string> Seen;
  for (size_t I = 0; I < Args.size(); ++I) {
    const std::string& A = Args[I];
    if (Single.count(A) || Repeated.count(A)) {
      if (Single.count(A) && !Seen.insert(A).second) return UsageError("render: " + A + " given twice");
      if (++I >= Args.size()) return UsageError("render: " + A + " needs a value");
      const std::string& V = Args[I];
      if (A == "--hover") Options.Hover.push_back(V);
      else if (A == "--press") Options.Press.push_back(V);
      else if (A == "--check") Options.Check.push_back(V);
      else if (A == "--drop") Options.Drop = V;
      else if (A == "-o") Options.Out = V;
      else if (A == "--popup") Options.Popup = V;
      else if (A == "--hint") Options.Hint = V;
    } else if (A == "--keytips") {
      Options.KeyTips = true;
    } else if (A == "--dark") {
      if (!Seen.insert(A).second) return UsageError("render: --dark given twice");
      Options.Dark = true;
    } else if (A.size() > 1 && A[0] == '-') {
      return UsageError("render: unknown option '" + A + "'");
    } else if (!Options.File.empty()) {
      return UsageError("render takes one FILE, not also '" + A + "'");
    } else {
      Options.File = A;
    }
  }
  if (Options.File.empty()) return UsageError("render: FILE is missing");
  if (!Seen.count("--width")) return UsageError("render: --width W is required");
  if (Options.Out.empty()) return UsageError("render: -o OUT.png is required");
  const std::string Range = " wants a whole number of pixels from 1 to " + std::to_string(MaxSize);
  if (!ParseSize(OptionValue(Args, "--width"), Options.Width))
    return UsageError("render: --width" + Range + ", not '" + OptionValue(Args, "--width") + "'");
  if (Seen.count("--height") && !ParseSize(OptionValue(Args, "--height"), Options.Height))
    return UsageError("render: --height" + Range + ", not '" + OptionValue(Args, "--height") + "'");
  if (Seen.count("--tab") && (!ParseInt(OptionValue(Args, "--tab"), Options.Tab) || Options.Tab < 0))
    return UsageError("render: --tab wants a tab index from 0, not '" + OptionValue(Args, "--tab") + "'");
  if (Seen.count("--scale") && !ParseScale(OptionValue(Args, "--scale"), Options.Scale))
    return UsageError("render: --scale wants a pixel ratio from " + std::to_string(int(MinPictureRatio)) + " to " +
                      std::to_string(int(MaxPictureRatio)) + " (such as 1.5 or 2), not '" + OptionValue(Args, "--scale") +
                      "'");
  return 0;
}

TVeskRibbon* FindRibbon(TComponent* Root) {
  if (auto* R = As<TVeskRibbon>(Root)) return R;
  for (int K = 0; K < Root->ComponentCount(); ++K)
    if (auto* R = As<TVeskRibbon>(Root->Components(K))) return R;
  return nullptr;
}

/// The component named Name among Root's components (and the components they own).
TComponent* FindNamed(TComponent* Root, const WideString& Name) {
  if (Root->Name() == Name) return Root;
  for (int K = 0; K < Root->ComponentCount(); ++K)
    if (TComponent* Found = FindNamed(Root->Components(K), Name)) return Found;
  return nullptr;
}

// ---------------------------------------------------------------------------
// Image placeholders
// ---------------------------------------------------------------------------

// Image lists get their pictures from program code, so a description alone has none. Lists
// left empty get neutral placeholders, enough for every index the items use, so that the
// picture shows where images go and how they sit.

/// Drawn for a device of Ratio pixels per pixel: Width x Height times Ratio pixels.
QImage PlaceholderPicture(int Width, int Height, int Index, int Ratio) {
  QImage Image(Width * Ratio, Height * Ratio, QImage::Format_ARGB32_Premultiplied);
  Image.setDevicePixelRatio(Ratio);
  Image.fill(Qt::transparent);
  QPainter P(&Image);
  P.setRenderHint(QPainter::Antialiasing);
  const QColor Base = QColor::fromHsv((200 + Index * 37) % 360, 90, 200);
  QLinearGradient Fill(0, 0, 0, Height);
  Fill.setColorAt(0, Base.lighter(135));
  Fill.setColorAt(1, Base.darker(115));
  const QRectF Box(0.5, 0.5, Width - 1.0, Height - 1.0);
  const double Radius = Width >= 24 ? 4 : 2.5;
  P.setPen(QPen(Base.darker(150), 1));
  P.setBrush(Fill);
  P.drawRoundedRect(Box.adjusted(1, 1, -1, -1), Radius, Radius);
  // a light bar, as a picture's subject
  P.setPen(Qt::NoPen);
  P.setBrush(QColor(255, 255, 255, 190));
  P.drawRoundedRect(QRectF(Width * 0.28, Height * 0.42, Width * 0.44, Height * 0.16), 1, 1);
  P.end();
  Image.setDevicePixelRatio(1);  // an icon tells its sizes apart by their pixels
  return Image;
}

/// Returns whether any list got pictures.
bool FillEmptyImageLists(TComponent* Root) {
  // The highest index each empty list is asked for.
  std::vector<std::pair<TImageList*, int>> Lists;
  auto Need = [&](TImageList* List, int Index) {
    if (!List || List->Count() > 0 || Index < 0) return;
    for (auto& [L, Max] : Lists)
      if (L == List) {
        Max = std::max(Max, Index);
        return;
      }
    Lists.push_back({List, Index});
  };
  std::vector<TComponent*> Pending{Root};
  while (!Pending.empty()) {
    TComponent* C = Pending.back();
    Pending.pop_back();
    if (auto* Item = As<TVeskCustomRibbonItem>(C)) {
      Need(Item->Images(), Item->ImageIndex());
      Need(Item->SmallImages(), Item->SmallImageIndex());
    }
    for (int K = 0; K < C->ComponentCount(); ++K) Pending.push_back(C->Components(K));
  }
  // As icons with larger sizes, so that a dense picture (--scale) shows them sharp; a list of
  // the largest images asked for its last index would otherwise take gigabytes.
  constexpr int Ratios[] = {1, 2, 3};
  int64_t Budget = MaxPlaceholderPixels;
  bool Filled = false;
  for (auto& [List, Max] : Lists) {
    int64_t Each = 0;
    for (int Ratio : Ratios) Each += int64_t(List->Width()) * List->Height() * Ratio * Ratio;
    Each = std::max<int64_t>(1, Each);
    const int64_t Count = std::min<int64_t>({int64_t(Max) + 1, MaxPlaceholders, Budget / Each});
    for (int I = 0; I < Count; ++I) {
      QIcon Icon;
      for (int Ratio : Ratios)
        Icon.addPixmap(QPixmap::fromImage(PlaceholderPicture(List->Width(), List->Height(), I, Ratio)));
      List->AddIcon(Icon);
    }
    Budget -= Count * Each;
    Filled = Filled || Count > 0;
  }
  return Filled;
}

// ---------------------------------------------------------------------------
// States
// ---------------------------------------------------------------------------

enum class TAsked { Check, Hover, Press };

/// Puts the item named by Target ("NAME", or "NAME:drop" for a split button's drop part or a
/// chunk's dialog launcher) in the state asked for; prints why not and returns false.
bool ApplyState(TComponent* Root, const std::string& File, const std::string& Target, TAsked Asked) {
  std::string Name = Target;
  bool Drop = false;
  if (const size_t Colon = Target.rfind(':'); Colon != std::string::npos && Target.substr(Colon) == ":drop") {
    Name = Target.substr(0, Colon);
    Drop = true;
  }
  auto* Item = As<TVeskCustomRibbonItem>(FindNamed(Root, Utf8ToWide(Name)));
  if (!Item) {
    Report(File + ": no ribbon item is named " + Quoted(Name));
    return false;
  }
  if (Asked == TAsked::Check) {
    Item->SetChecked(true);
    if (!Item->Checked()) {
      Report(File + ": " + Name + " cannot be checked");
      return false;
    }
    return true;
  }
  using enum TRibbonItemState;
  const bool Checked = Item->Checked();
  TRibbonItemState S;
  if (Asked == TAsked::Hover) S = Drop ? (Checked ? risCheckedComboHot : risComboHot) : (Checked ? risCheckedHot : risHot);
  else S = Drop ? (Checked ? risCheckedComboPressed : risComboPressed) : (Checked ? risCheckedPressed : risPressed);
  Item->Events()->SetState(S);
  if (Item->Events()->State != S) {
    Report(File + ": " + Name + " (" + WideToUtf8(Item->ClassName()) + ") does not take the state " +
           TEnumTraits<TRibbonItemState>::Info().Names[static_cast<size_t>(S)]);
    return false;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Popup and tooltip
// ---------------------------------------------------------------------------

/// A window drawn over the picture: its image and its place in ribbon client pixels.
struct TOverlay {
  QImage Image;
  QPoint At;
};

/// The popup of the collapsed chunk named Name, open under the chunk as the screen shows it
/// (the chunk's button pressed). Prints why not and returns false.
bool OpenPopup(TComponent* Root, const std::string& File, const std::string& Name, TVeskRibbon* Ribbon,
               const TRenderOptions& Options, std::vector<TOverlay>& Overlays) {
  auto* Chunk = As<TVeskCustomRibbonChunk>(FindNamed(Root, Utf8ToWide(Name)));
  if (!Chunk || Chunk->GetRibbon() != Ribbon || !Chunk->Collapsed) {
    Report(File + ": " + Quoted(Name) + " is no collapsed chunk of the current tab");
    return false;
  }
  TVeskRibbonChunkPopup* Popup = TVeskRibbonChunkPopup::Create(Ribbon, Chunk);
  Popup->SetOwnerControl(Ribbon);
  Chunk->Events()->DroppedDown = true;
  Chunk->PopupControl = Popup;
  const TVeskCustomRibbonItemMetrics* M = Chunk->Metrics();
  const QPoint At(M->Left, M->Top + TVeskRibbonChunkPopup::PopupHeight);
  const TPoint Screen = Ribbon->ClientToScreen({At.x(), At.y()});
  Popup->SetBounds(Screen.X, Screen.Y, Popup->Width(), Popup->Height());
  if (!WithinPictureCap(Popup->size(), Options, "the chunk popup")) return false;
  Overlays.push_back({Grab(Popup, Options), At});
  return true;
}

/// The super tooltip of the item named Target ("NAME", or "NAME:drop" for a split button's
/// drop part) as the ribbon shows it. Prints why not and returns false.
bool ShowTooltip(TComponent* Root, const std::string& File, const std::string& Target, TVeskRibbon* Ribbon,
                 const TRenderOptions& Options, std::vector<TOverlay>& Overlays) {
  const bool Drop = Target.size() > 5 && Target.substr(Target.size() - 5) == ":drop";
  const std::string Name = Drop ? Target.substr(0, Target.size() - 5) : Target;
  auto* Item = As<TVeskCustomRibbonItem>(FindNamed(Root, Utf8ToWide(Name)));
  if (!Item || Item->GetRibbon() != Ribbon) {
    Report(File + ": no ribbon item is named " + Quoted(Name));
    return false;
  }
  TVeskSuperTooltip* Tooltip = Drop ? Item->ComboSuperTooltip() : Item->SuperTooltip();
  Tooltip->Control = Ribbon;
  auto* Window = TVeskSuperTooltipWindow::Create(nullptr);
  const TRect R = Window->CalcHintRect(0, Item->Caption(), Tooltip);
  if (Window->IsEmpty()) {
    // The ribbon shows no tooltip for it: the picture has none.
    Report(File + ": " + Target + " shows no tooltip");
    Window->Free();
    return true;
  }
  Window->SetBounds(0, 0, R.Width(), R.Height());
  if (!WithinPictureCap(Window->size(), Options, "the super tooltip")) {
    Window->Free();
    return false;
  }
  // Under the ribbon (or the open popup, or the toolbar item), from the left edge of what it
  // describes.
  const TPoint Origin = Ribbon->ClientToScreen({0, 0});
  int X = Window->AnchorX() - Origin.X;
  int Y = Window->AnchorY() - Origin.Y;
  if (auto* Chunk = As<TVeskCustomRibbonChunk>(Item->ParentItem()); Chunk && Chunk->PopupControl)
    Y += TVeskRibbonChunkPopup::PopupHeight;
  Overlays.push_back({Grab(Window, Options), {X, Y}});
  Window->Free();
  return true;
}

/// Presses the item named Name as its open drop-down does and opens its drop-down menu below it
/// as an overlay; prints why not and returns false.
bool OpenDropDown(TComponent* Root, TVeskRibbon* Ribbon, const std::string& File, const std::string& Name,
                  const TRenderOptions& Options, std::vector<TOverlay>& Overlays) {
  auto* Item = As<TVeskCustomRibbonItem>(FindNamed(Root, Utf8ToWide(Name)));
  if (!Item) {
    Report(File + ": no ribbon item is named " + Quoted(Name));
    return false;
  }
  auto* Group = As<TTBCustomItem>(Item->DropDownMenu());
  if (!Item->DropDown() || !Group) {
    Report(File + ": " + Name + " has no drop-down menu of menu items");
    return false;
  }
  Ribbon->HandleNeeded();
  auto* Menu = As<TVeskRibbonDropMenu>(Ribbon->DropMenu());
  if (!Menu) return false;
  // A combo's list is filled from its rows as it opens.
  if (auto* Combo = As<TVeskCustomRibbonComboItem>(Item)) Combo->PrepareList();
  // The item looks as it does while its menu is open.
  using enum TRibbonItemState;
  const bool Checked = Item->Checked();
  Item->Events()->SetState(Item->ComboPart() ? (Checked ? risCheckedComboPressed : risComboPressed)
                                             : (Checked ? risCheckedPressed : risPressed));
  Menu->SetLinkSubitems(Group);
  Menu->SetOpener(Item);
  std::unique_ptr<TTBXPopupWindow> Window = Menu->Items()->GetPopupWindowClass()(nullptr, Menu->Items(), nullptr);
  Window->UpdateSize({});
  if (!WithinPictureCap(Window->size(), Options, "the drop-down menu")) {
    Menu->SetLinkSubitems(nullptr);
    return false;
  }
  const QImage MenuPicture = Grab(Window.get(), Options);
  const QRegion Outline = Window->mask().isEmpty() ? QRegion(Window->rect()) : Window->mask();
  QImage Shape = Blank(Window->size(), Options);
  QPainter P(&Shape);
  P.setClipRegion(Outline);
  P.drawImage(0, 0, MenuPicture);
  P.end();
  // The menu opens at the item's bottom-left corner, one pixel in and one below.
  const TRect R = Item->Events()->GetItemRect();
  Overlays.push_back({Shape, QPoint(R.Left + 1, R.Bottom + 1)});
  Menu->SetLinkSubitems(nullptr);
  return true;
}

/// What a picture of Size with the overlays drawn over it covers: it grows to hold them.
/// Origin: the ribbon's top-left corner in the picture; places and sizes are logical pixels.
QRect ComposedArea(QSize Size, QPoint Origin, const std::vector<TOverlay>& Overlays) {
  QRect All(QPoint(0, 0), Size);
  for (const TOverlay& O : Overlays) All |= QRect(Origin + O.At, O.Image.deviceIndependentSize().toSize());
  return All;
}

/// Picture with the overlays drawn over it, All being their ComposedArea.
QImage Compose(const QImage& Picture, QPoint Origin, const QRect& All, const std::vector<TOverlay>& Overlays,
               const TRenderOptions& Options) {
  QImage Result = Blank(All.size(), Options);
  QPainter P(&Result);
  P.drawImage(-All.topLeft(), Picture);
  for (const TOverlay& O : Overlays) P.drawImage(Origin + O.At - All.topLeft(), O.Image);
  return Result;
}

// The offscreen platform notes that it cannot cut or raise windows; the tips are drawn anyway.
void QuietHandler(QtMsgType Type, const QMessageLogContext&, const QString& Message) {
  if (Message.startsWith("This plugin does not support")) return;
  if (Type != QtDebugMsg) Report(Message.toStdString());
}

/// The first level of key tips: each tip is a window of its own over the ribbon, taken in its
/// cut-corner shape where it shows.
void ShowKeyTips(TVeskRibbon* Ribbon, const TRenderOptions& Options, std::vector<TOverlay>& Overlays) {
  qInstallMessageHandler(QuietHandler);
  Ribbon->NextKeyTipLevel();
  for (TVeskRibbonKeyTip* Tip : Ribbon->ShownKeyTips()) {
    const TPoint At = Ribbon->ScreenToClient({Tip->Left(), Tip->Top()});
    QImage Shape = Blank(Tip->size(), Options);
    QPainter P(&Shape);
    P.setClipRegion(Tip->mask());
    P.drawImage(0, 0, Grab(Tip, Options));
    P.end();
    Overlays.push_back({Shape, QPoint(At.X, At.Y)});
  }
  Ribbon->ExitKeyTips();
}

// ---------------------------------------------------------------------------
// Command
// ---------------------------------------------------------------------------

/// The palette of a dark desktop: dark window, base and buttons, light text.
QPalette DarkDesktopPalette() {
  QPalette P = QGuiApplication::palette();
  const QColor Window(45, 45, 48), Base(30, 30, 32), Button(55, 55, 58), Text(230, 230, 230);
  for (const QPalette::ColorGroup G : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
    P.setColor(G, QPalette::Window, Window);
    P.setColor(G, QPalette::Base, Base);
    P.setColor(G, QPalette::AlternateBase, Window);
    P.setColor(G, QPalette::Button, Button);
    P.setColor(G, QPalette::ToolTipBase, Window);
    const QColor Ink = G == QPalette::Disabled ? QColor(128, 128, 128) : Text;
    for (const QPalette::ColorRole R : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText, QPalette::ToolTipText})
      P.setColor(G, R, Ink);
    P.setColor(G, QPalette::Highlight, QColor(61, 142, 201));
    P.setColor(G, QPalette::HighlightedText, Qt::white);
  }
  return P;
}

int RunRender(const TArgs& Args) {
  TRenderOptions O;
  if (const int Error = ParseRenderArgs(Args, O)) return Error;

  // The demo's stand-ins for the Windows fonts, as the program installs them before its window
  // is read: they touch only fonts of those names, so a form naming others draws as before,
  // and one naming them gets captions that fit as in the program.
  InitializeRibbonSuite();
  InstallFontSubstitutes();
  // before the description is read, so that a ribbon following the palette starts dark
  if (O.Dark) QApplication::setPalette(DarkDesktopPalette());
  auto Loaded = LoadDescription(O.File);
  if (!Loaded) return 1;
  TVeskRibbon* Ribbon = FindRibbon(Loaded->Root);
  if (!Ribbon) {
    Report(O.File + ": the description has no TVeskRibbon");
    return 1;
  }
  try {
    // The ribbon's faces and images are the menu theme's.
    if (!CurrentTheme()) TBXSetTheme(VeskRibbonThemeName);
    if (FillEmptyImageLists(Loaded->Root)) {
      // Toolbars measured their items without the pictures; selecting the theme again makes
      // every view measure anew, as the program's start-up does once its pictures are in.
      TBXSetTheme(VeskRibbonThemeName);
    }

    auto* Form = As<TForm>(Loaded->Root);
    TControl* Target = Form ? static_cast<TControl*>(Form) : Ribbon;
    if (Form && O.Dark && (Form->Color() & clSystemColor) == clSystemColor) {
      // the window's own background is the desktop's too
      QPalette P = Form->palette();
      P.setColor(Form->backgroundRole(), QGuiApplication::palette().color(QPalette::Window));
      Form->setPalette(P);
    }
    if (Form) {
      Form->SetClientWidth(O.Width);
      if (O.Height > 0) Form->SetClientHeight(O.Height);
    } else {
      // An aligned ribbon takes its parent's width; here the width given is the one to paint at.
      Ribbon->SetAlign(TAlign::alNone);
      Ribbon->SetBounds(0, 0, O.Width, O.Height < 0 ? Ribbon->Height() : O.Height);
    }
    // A form of no height (or width) gives no picture: say why rather than fail to write one.
    for (const auto& [Name, Size] :
         {std::pair{"ClientWidth", Target->ClientWidth()}, std::pair{"ClientHeight", Target->ClientHeight()}})
      if (Size <= 0) {
        Report(O.File + ": the " + (Form ? "form" : "ribbon") + " has no area: " + Name + " = " + std::to_string(Size));
        return 1;
      }
    if (O.Tab >= 0) {
      const int Count = Ribbon->Tabs() ? Ribbon->Tabs()->ChildCount() : 0;
      if (O.Tab >= Count)
        return UsageError("render: --tab " + std::to_string(O.Tab) + " names no tab; " + O.File + " has " +
                          std::to_string(Count) + (Count == 1 ? " tab" : " tabs"));
      Ribbon->SetTabIndex(O.Tab);
      if (Ribbon->TabIndex() != O.Tab)
        return UsageError("render: --tab " + std::to_string(O.Tab) + " is the hidden tab " +
                          Quoted(WideToUtf8(Ribbon->Tabs()->GetItem(O.Tab)->Caption())));
    }
    Ribbon->Relayout();
    // Checking comes first, so that hot and pressed states take their checked forms.
    for (const std::string& N : O.Check)
      if (!ApplyState(Loaded->Root, O.File, N, TAsked::Check)) return 1;
    for (const std::string& N : O.Hover)
      if (!ApplyState(Loaded->Root, O.File, N, TAsked::Hover)) return 1;
    for (const std::string& N : O.Press)
      if (!ApplyState(Loaded->Root, O.File, N, TAsked::Press)) return 1;

    if (O.Scale == 0) O.Scale = Target->devicePixelRatio();
    // A description may give its form any size a window can have; a picture of that is gigabytes.
    if (!WithinPictureCap(Target->size(), O, "the picture")) return 1;
    std::vector<TOverlay> Overlays;
    if (!O.Popup.empty() && !OpenPopup(Loaded->Root, O.File, O.Popup, Ribbon, O, Overlays)) return 1;
    if (!O.Hint.empty() && !ShowTooltip(Loaded->Root, O.File, O.Hint, Ribbon, O, Overlays)) return 1;
    if (O.KeyTips) ShowKeyTips(Ribbon, O, Overlays);
    if (!O.Drop.empty() && !OpenDropDown(Loaded->Root, Ribbon, O.File, O.Drop, O, Overlays)) return 1;
    // The cap holds for the whole picture, which grows to hold what is drawn over it.
    const QPoint Origin = Ribbon->mapTo(Target, QPoint(0, 0));
    const QRect Area = ComposedArea(Target->size(), Origin, Overlays);
    if (!WithinPictureCap(Area.size(), O, "the picture")) return 1;
    // A partly written file is removed again.
    if (!WritePng(O.Out, Compose(Grab(Target, O), Origin, Area, Overlays, O))) return 1;
  } catch (const std::exception& E) {
    Report(O.File + ": " + E.what());
    return 1;
  }
  return 0;
}

const TCommandRegistration Registration(
    "render",
    "FILE --width W [--height H] [--tab I] [--hover NAME[:drop]] [--press NAME[:drop]] [--check NAME] "
    "[--popup CHUNK] [--hint NAME[:drop]] [--keytips] [--drop NAME] [--scale F] [--dark] -o OUT.png   paint the ribbon (or the "
    "whole form) to a PNG, F device pixels per pixel",
    RunRender);

}  // namespace
}  // namespace vesk::tool

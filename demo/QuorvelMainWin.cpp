#include "QuorvelMainWin.h"

#include "DemoColors.h"
#include "DemoControls.h"
#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/FormStream.h>
#include "Icons.h"
#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/StdCtrls.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/TBXPopup.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonApplicationMenu.h>
#include <VeskRibbon/VeskRibbonEvents.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>
#include <VeskRibbon/vskTBXItems.h>

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QMessageBox>
#include <QSettings>
#include <QToolBox>

namespace vesk {

VESK_IMPLEMENT_COMPONENT(TQuorvelMainWin, TForm, nullptr)

void TQuorvelMainWin::RegisterClasses() {
  RegisterClass(TQuorvelMainWin::StaticClass());
  demo::RegisterDemoControlClasses();
}

// The resource is opened and read before the window is created, so a missing resource throws with
// nothing to free. Registration comes first because the reader has to know the classes that the
// description names.
TQuorvelMainWin* TQuorvelMainWin::CreateFromDescription(TComponent* AOwner) {
  RegisterClasses();
  QFile File(QString::fromLatin1(DescriptionResource));
  if (!File.open(QIODevice::ReadOnly))
    throw Exception(u"The window description " + Utf8ToWide(DescriptionResource) + u" is not among the program's resources");
  const QByteArray Text = File.readAll();

  auto* Window = TQuorvelMainWin::Create(AOwner);
  try {
    // The string view does not own its characters, so Text has to stay alive for the whole call.
    // The length is passed explicitly rather than found from a terminator.
    ReadComponentDescription(std::string_view(Text.constData(), static_cast<size_t>(Text.size())), Window);
    // The creation event comes after reading, so FormCreate finds the components and properties of
    // the description in place.
    Window->DoCreate();
  } catch (...) {
    // The caller has no pointer yet when reading or DoCreate throws, so the half-built window is
    // freed here before the exception goes on.
    Window->Free();
    throw;
  }
  return Window;
}

// Each string is the name by which the description refers to a handler. Renaming a C++ method is
// harmless as long as its string stays the same; changing a string breaks the link to the
// description.
TQuorvelMainWin::TQuorvelMainWin(TComponent* AOwner) : TForm(AOwner) {
  PublishMethod(u"FormCreate", this, &TQuorvelMainWin::FormCreate);
  PublishMethod(u"OpenDialog", this, &TQuorvelMainWin::OpenDialog);
  PublishMethod(u"VeskRibbonItem4Click", this, &TQuorvelMainWin::VeskRibbonItem4Click);
  PublishMethod(u"ShowTabsClick", this, &TQuorvelMainWin::ShowTabsClick);
  PublishMethod(u"ShowToolbarClick", this, &TQuorvelMainWin::ShowToolbarClick);
  PublishMethod(u"Button1Click", this, &TQuorvelMainWin::Button1Click);
  PublishMethod(u"Button2Click", this, &TQuorvelMainWin::Button2Click);
  PublishMethod(u"Button3Click", this, &TQuorvelMainWin::Button3Click);
  PublishMethod(u"StandardColorsGetColorInfo", this, &TQuorvelMainWin::StandardColorsGetColorInfo);
  PublishMethod(u"ThemeColorsGetColorInfo", this, &TQuorvelMainWin::ThemeColorsGetColorInfo);
  PublishMethod(u"HighlightSetGetColorInfo", this, &TQuorvelMainWin::HighlightSetGetColorInfo);
  PublishMethod(u"vskResizeList1DrawItem", this, &TQuorvelMainWin::vskResizeList1DrawItem);
  PublishMethod(u"vskResizeList2DrawItem", this, &TQuorvelMainWin::vskResizeList2DrawItem);
  PublishMethod(u"vskTableSizeSelector1CellClick", this, &TQuorvelMainWin::vskTableSizeSelector1CellClick);
  PublishMethod(u"vskTableSizeSelector1SizeChanged", this, &TQuorvelMainWin::vskTableSizeSelector1SizeChanged);
}

TQuorvelMainWin::~TQuorvelMainWin() { Application()->UnwatchPalette(this); }

void TQuorvelMainWin::PaletteChanged() {
  QPalette P = palette();
  P.setColor(backgroundRole(), demo::DesktopColor(Color(), QPalette::Window));
  setPalette(P);
}

// Finds a component by name and checks its class. A missing component and one of another class end
// in the same exception, so callers use the result without a null test.
template <class T>
T* TQuorvelMainWin::Need(const WideString& ComponentName) const {
  if (auto* Found = As<T>(FindComponent(ComponentName))) return Found;
  throw Exception(Name() + u" has no component " + ComponentName + u" of class " + T::StaticClass().ClassName());
}

// ---------------------------------------------------------------------------
// Components
// ---------------------------------------------------------------------------

TVeskRibbon* TQuorvelMainWin::Ribbon() const { return Need<TVeskRibbon>(u"VeskRibbon1"); }

TVeskRibbonCoolColors* TQuorvelMainWin::CoolColors() const {
  return Need<TVeskRibbonCoolColors>(u"VeskRibbonCoolColors1");
}

demo::TSLHColorPicker* TQuorvelMainWin::ColorPicker() const { return Need<demo::TSLHColorPicker>(u"SLHColorPicker1"); }

// Null until CreateExtraControls has run, and null again if the panel is destroyed first, because
// the field is a QPointer.
demo::TFlipPanel* TQuorvelMainWin::FlipPanel() const { return FFlipPanel; }

TButton* TQuorvelMainWin::ThemedButton() const { return FThemedButton; }

TVeskRibbonApplicationMenu* TQuorvelMainWin::ApplicationMenu() const {
  return Need<TVeskRibbonApplicationMenu>(u"ApplicationMenu1");
}

void TQuorvelMainWin::Loaded() {
  FillImageLists();
  CreateExtraControls();
  TForm::Loaded();
}

void TQuorvelMainWin::FillImageLists() {
  // Icons rather than pictures: on a dense screen the ribbon, its menus and the toolbars draw
  // them from their larger sizes.
  QList<QIcon> Large, Small;
  demo::FillDemoIcons(Large, Small);
  auto Fill = [](TImageList* List, const QList<QIcon>& Icons) {
    List->Clear();
    for (const QIcon& Icon : Icons) List->AddIcon(Icon);
  };
  Fill(Need<TImageList>(u"LargeImages"), Large);
  Fill(Need<TImageList>(u"SmallImages"), Small);
}

void TQuorvelMainWin::CreateExtraControls() {
  // Places and sizes are those of the designed window (client size 709 x 490).
  auto* Picker = demo::TSLHColorPicker::Create(this);
  Picker->SetName(u"SLHColorPicker1");
  Picker->SetParent(this);
  Picker->SetBounds(384, 204, 249, 193);
  Picker->SetHueHintFormat(u"Hue: %h");
  Picker->SetSLHintFormat(u"S: %s L: %l\nHex: %hex");
  if (auto* Colors = As<TVeskRibbonCoolColors>(FindComponent(u"VeskRibbonCoolColors1")))
    Picker->SetSelectedColor(Colors->BaseColor());

  auto* Button = TButton::Create(this);
  Button->SetParent(this);
  Button->SetBounds(235, 363, 115, 23);
  Button->SetCaption(u"\u786E\u5B9A");
  FThemedButton = Button;

  // Along the left edge, between the dock above it and the status bar below it.
  auto* Panel = demo::TFlipPanel::Create(this);
  Panel->SetParent(this);
  Panel->SetBounds(0, 175, 200, 297);
  Panel->SetAlign(TAlign::alLeft);
  Panel->HeaderFont()->SetHeight(-11);
  Panel->HeaderFont()->SetName(u"Tahoma");
  enum { CategoryCount = 6, EntriesPerCategory = 5 };
  for (int C = 1; C <= CategoryCount; ++C) {
    QStringList Entries;
    for (int E = 1; E <= EntriesPerCategory; ++E) Entries << QStringLiteral("Entry %1.%2").arg(C).arg(E);
    Panel->AddCategory(QStringLiteral("Category %1").arg(C), Entries);
  }
  FFlipPanel = Panel;

  // The ribbon follows the desktop palette (its description says so); the window does too.
  Application()->WatchPalette(this, [this] { PaletteChanged(); });
  PaletteChanged();
}

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------

void TQuorvelMainWin::ShowMessage(const WideString& Text) {
  // A set callback replaces the message box entirely, so nothing blocks waiting for a click.
  if (OnShowMessage) {
    OnShowMessage(Text);
    return;
  }
  QMessageBox Box(QMessageBox::NoIcon, QCoreApplication::applicationName(), QString::fromStdU16String(Text),
                  QMessageBox::Ok, this);
  Box.exec();
}

void TQuorvelMainWin::FormCreate(TObject*) {
  // An unknown theme name changes nothing, so the ribbon's theme takes over once it exists.
  TBXSetTheme(MenuThemeName);
  if (!QFontDatabase::families().contains(QStringLiteral("Segoe UI"), Qt::CaseInsensitive))
    Font()->SetName(u"Tahoma");
  CreateApplicationMenu();
  WireQuickAccessMenu();
}

void TQuorvelMainWin::CreateApplicationMenu() {
  if (FindComponent(u"ApplicationMenu1")) return;
  auto* Menu = TVeskRibbonApplicationMenu::Create(this);
  Menu->SetName(u"ApplicationMenu1");
  Menu->SetImages(Need<TImageList>(u"SmallImages"));
  auto Chosen = [this](TObject* Sender) {
    auto* Item = As<TTBCustomItem>(static_cast<TComponent*>(Sender));
    ShowMessage(u"You chose \"" + (Item ? StripMnemonic(Item->Caption()) : WideString()) + u"\"");
  };
  auto Add = [&](TTBCustomItem* Parent, const char16_t* Caption, bool Submenu = false) {
    TTBCustomItem* Item = Submenu ? static_cast<TTBCustomItem*>(TTBXSubmenuItem::Create(this)) : TTBXItem::Create(this);
    Item->SetCaption(Caption);
    if (!Submenu) Item->OnClick = Chosen;
    Parent->Add(Item);
    return Item;
  };
  TTBCustomItem* Root = Menu->Items();
  Add(Root, u"&New");
  Add(Root, u"&Open...");
  Add(Root, u"&Save");
  TTBCustomItem* SaveAs = Add(Root, u"Save &As", true);
  Add(SaveAs, u"&Document");
  Add(SaveAs, u"Document &Template");
  Add(SaveAs, u"&Plain Text");
  TTBCustomItem* Print = Add(Root, u"&Print", true);
  Add(Print, u"&Print...");
  Add(Print, u"&Quick Print");
  Add(Print, u"Print Pre&view");
  Root->Add(TTBXSeparatorItem::Create(this));
  Add(Root, u"&Close");
  Menu->SetRecentItems({u"Quarterly Report.doc", u"Meeting Notes.doc", u"Letter to Quorvel.doc", u"Budget.doc"});
  Menu->SetRecentPinned(0, true);
  Menu->OnRecentClick = [this, Menu](TObject*, int Index) {
    const std::vector<WideString> Items = Menu->RecentItems();
    ShowMessage(u"You opened \"" + Items[size_t(Index)] + u"\"");
    Menu->AddRecentItem(Items[size_t(Index)]);
  };
  Menu->OnOptionsClick = [this](TObject*) { ShowMessage(u"Make your own Options dialog here :)"); };
  Menu->OnExitClick = [this](TObject*) { Close(); };
  TVeskRibbon* R = Ribbon();
  R->SetApplicationMenu(Menu);
  // The toolbar's "File" item drops the application menu down under itself.
  if (auto* File = As<TVeskCustomRibbonItem>(FindComponent(u"VeskRibbonToolItem2")))
    File->OnDropDown = [R, File](TObject*, bool& DropHandled) {
      DropHandled = true;
      if (TVeskRibbonApplicationMenu* M = R->ApplicationMenu())
        M->PopupBelow(File->Events()->GetDropDownScreenRect(), !File->Events()->LeftDown);
    };
}

void TQuorvelMainWin::WireQuickAccessMenu() {
  auto* Popup = As<TTBXPopupMenu>(FindComponent(u"CommonPopup"));
  auto* AddItem = As<TTBCustomItem>(FindComponent(u"QAAdd"));
  if (!Popup || !AddItem) return;
  // The item the menu was opened on: an item of a chunk, or a copy on the toolbar.
  auto Target = [this, Popup]() -> TVeskCustomRibbonItem* {
    auto* Item = As<TVeskCustomRibbonItem>(Popup->PopupComponent());
    TVeskRibbon* R = Ribbon();
    return Item && (R->CanAddToQuickAccess(Item) || R->QuickAccessOriginal(Item)) ? Item : nullptr;
  };
  Popup->OnPopup = [this, AddItem, Target](TObject*) {
    TVeskCustomRibbonItem* Item = Target();
    const bool On = Item && (Ribbon()->QuickAccessOriginal(Item) || Ribbon()->QuickAccessCopyOf(Item));
    AddItem->SetCaption(On ? u"Remove from Quick Access Toolbar" : u"Add to Quick Access Toolbar");
    AddItem->SetEnabled(Item != nullptr);
  };
  AddItem->OnClick = [this, Target](TObject*) {
    TVeskCustomRibbonItem* Item = Target();
    if (!Item) return;
    if (!Ribbon()->RemoveFromQuickAccess(Item)) Ribbon()->AddToQuickAccess(Item);
  };
}

void TQuorvelMainWin::OpenDialog(TObject* Sender) {
  auto* Chunk = CheckedCast<TVeskCustomRibbonItem>(Sender);
  ShowMessage(u"Make your own " + (Chunk ? Chunk->Caption() : WideString()) + u" dialog here :)");
}

void TQuorvelMainWin::VeskRibbonItem4Click(TObject* Sender) {
  auto* Item = CheckedCast<TVeskCustomRibbonItem>(Sender);
  ShowMessage(u"You clicked \"" + (Item ? Item->Caption() : WideString()) + u"\"");
}

// Copies the check box's state rather than toggling, so the ribbon and the box agree after every
// click.
void TQuorvelMainWin::ShowTabsClick(TObject*) { Ribbon()->SetShowTabs(Need<TCheckBox>(u"ShowTabs")->Checked()); }

void TQuorvelMainWin::ShowToolbarClick(TObject*) {
  Ribbon()->SetShowToolbar(Need<TCheckBox>(u"ShowToolbar")->Checked());
}

void TQuorvelMainWin::Button1Click(TObject*) {
  // A collapsed chunk opens as a popup on its tab; an expanded one shows nothing more.
  Need<TVeskCustomRibbonItem>(u"VeskRibbonChunk4")->ShowDropDown();
}

void TQuorvelMainWin::Button2Click(TObject*) {
  // Selects the item's tab and opens its drop-down (its chunk's popup when collapsed).
  Need<TVeskCustomRibbonItem>(u"VeskRibbonItem52")->ShowDropDown();
}

bool TQuorvelMainWin::RestoreRibbonState(const QSettings& Settings) {
  const QByteArray State = Settings.value(QLatin1String(RibbonStateKey)).toByteArray();
  if (State.isEmpty()) return false;
  const bool Whole = Ribbon()->RestoreState(TBytes(State.begin(), State.end()));
  // The colour restored shows in the picker, and the menus pick it up as after "Change Color".
  ColorPicker()->SetSelectedColor(CoolColors()->BaseColor());
  TBXSetTheme(MenuThemeName);
  return Whole;
}

void TQuorvelMainWin::SaveRibbonState(QSettings& Settings) const {
  const TBytes State = Ribbon()->SaveState();
  Settings.setValue(QLatin1String(RibbonStateKey),
                    QByteArray(reinterpret_cast<const char*>(State.data()), qsizetype(State.size())));
}

void TQuorvelMainWin::Button3Click(TObject*) {
  // The base colour has to be set before the theme is selected again, or the menus would pick up
  // the old colours.
  CoolColors()->SetBaseColor(ColorPicker()->SelectedColor());
  // Selecting the theme again makes the menus pick up the new colours.
  TBXSetTheme(MenuThemeName);
}

// ---------------------------------------------------------------------------
// Colour sets
// ---------------------------------------------------------------------------

void TQuorvelMainWin::StandardColorsGetColorInfo(TObject*, int Col, int, TColor& Color, WideString& Name) {
  // The row is ignored: a standard colour depends on its column alone.
  demo::StandardColorInfo(Col, Color, Name);
}

void TQuorvelMainWin::ThemeColorsGetColorInfo(TObject*, int Col, int Row, TColor& Color, WideString& Name) {
  demo::ThemeColorInfo(Col, Row, Color, Name);
}

void TQuorvelMainWin::HighlightSetGetColorInfo(TObject*, int Col, int Row, TColor& Color, WideString& Name) {
  demo::HighlightColorInfo(Col, Row, Color, Name);
}

// ---------------------------------------------------------------------------
// Owner-drawn lists
// ---------------------------------------------------------------------------

void TQuorvelMainWin::vskResizeList1DrawItem(TObject*, TCanvas* ACanvas, TRect ARect, int AIndex, int,
                                             bool& DrawDefault) {
  // Set before the early return, so default drawing is off even when nothing is painted here.
  DrawDefault = false;
  if (!ACanvas) return;
  ACanvas->Brush()->SetStyle(TBrushStyle::bsClear);
  ACanvas->Pen()->SetColor(clBlack);
  ACanvas->Pen()->SetStyle(TPenStyle::psSolid);
  // The middle row of the item: with Top 40 and Bottom 60, Mid is 50.
  const int Mid = ARect.Top + (ARect.Bottom - ARect.Top) / 2;
  const int X1 = ARect.Left + 9, X2 = ARect.Right - 12;
  auto Line = [&](int Y) {
    ACanvas->MoveTo(X1, Y);
    ACanvas->LineTo(X2, Y);
  };
  // One pixel: a line to the next column leaves its end point unset.
  auto Dots = [&](int From, int Step, int Y, int Width) {
    for (int X = From; X < X2; X += Step) {
      ACanvas->MoveTo(X, Y);
      ACanvas->LineTo(X + Width, Y);
    }
  };
  switch (AIndex) {
    case 0: Line(Mid); break;
    // Rows Mid - 1 and Mid + 1 leave one blank row between them, a double line; the next case uses
    // adjacent rows for a single line two pixels thick.
    case 1: Line(Mid - 1); Line(Mid + 1); break;
    case 2: Line(Mid - 1); Line(Mid); break;
    case 3: ACanvas->Pen()->SetStyle(TPenStyle::psDot); Line(Mid); break;
    case 4: ACanvas->Pen()->SetStyle(TPenStyle::psDash); Line(Mid); break;
    case 5: ACanvas->Pen()->SetStyle(TPenStyle::psDashDot); Line(Mid); break;
    case 6: ACanvas->Pen()->SetStyle(TPenStyle::psDashDotDot); Line(Mid); break;
    case 7:  // the wave: crests, slopes of two pixels, troughs
      // The pattern repeats every six columns. Counted from X1, column 0 is a crest, 1 and 2 slope
      // down, 3 is a trough, and 4 and 5 slope up to the next crest at 6. The slopes therefore
      // step by 3, the crests and troughs by 6.
      Dots(X1, 6, Mid - 1, 1);
      Dots(X1 + 1, 3, Mid, 2);
      Dots(X1 + 3, 6, Mid + 1, 1);
      break;
    default: break;  // an entry the samples do not cover stays blank
  }
}

void TQuorvelMainWin::vskResizeList2DrawItem(TObject* Sender, TCanvas* ACanvas, TRect ARect, int AIndex, int,
                                             bool& DrawDefault) {
  DrawDefault = false;
  auto* List = CheckedCast<TTBXStringList>(Sender);
  // AIndex is used below to read the list's strings, so an index outside them leaves the row
  // unpainted.
  if (!ACanvas || !List || AIndex < 0 || AIndex >= List->Strings()->Count()) return;
  enum { Swatch = 12, Pitch = 13, FirstSwatch = 6, TextLeft = 122 };
  ACanvas->Pen()->SetColor(clBtnShadow);
  ACanvas->Brush()->SetStyle(TBrushStyle::bsSolid);
  // Centres the swatches vertically: a row of height 22 with Top 44 puts them at Y 49.
  const int Y = ARect.Top + (ARect.Bottom - ARect.Top - Swatch) / 2;
  // A scheme beyond the table shows its name without swatches.
  if (AIndex < demo::SchemeCount) {
    const auto& Swatches = demo::SchemeSwatches(AIndex);
    for (int I = 0; I < demo::SchemeSwatchCount; ++I) {
      ACanvas->Brush()->SetColor(Swatches[size_t(I)]);
      // Swatches are 12 wide at a pitch of 13, which leaves a one-pixel gap: swatch 0 spans 6 to
      // 18 and swatch 1 starts at 19.
      ACanvas->Rectangle(FirstSwatch + Pitch * I, Y, FirstSwatch + Pitch * I + Swatch, Y + Swatch);
    }
  }
  // Without a current theme the row keeps its swatches but gets no text. The state is zeroed apart
  // from Enabled, so the name is drawn the same whether or not the row is hovered.
  if (TTBXTheme* Theme = CurrentTheme()) {
    TThemeItemState State{};
    State.Enabled = true;
    TRect Text = ARect;
    Text.Left = TextLeft;
    Theme->DrawItemText(ACanvas, Text, State, List->Strings()->Strings(AIndex), DT_SINGLELINE | DT_VCENTER, false);
  }
}

// ---------------------------------------------------------------------------
// Table size
// ---------------------------------------------------------------------------

void TQuorvelMainWin::vskTableSizeSelector1CellClick(TObject*, int& ACol, int& ARow, bool&) {
  // The title is reset before the message because the message box is modal; otherwise the last
  // hovered size would stay in the title while the box is open.
  Need<TvskTitleItem>(u"TableSIzeTitle")->SetCaption(u"Insert Table");
  // Cells count from 0 and the text from 1, so column 2, row 1 reads "Insert a 3x2 table".
  ShowMessage(u"Insert a " + IntToStr(ACol + 1) + u"x" + IntToStr(ARow + 1) + u" table");
}

void TQuorvelMainWin::vskTableSizeSelector1SizeChanged(TObject*, int ACol, int ARow) {
  auto* Title = Need<TvskTitleItem>(u"TableSIzeTitle");
  // A negative column or row means no size to show, so the plain title returns. Otherwise column
  // 3, row 0 gives "4x1 Table".
  if (ACol < 0 || ARow < 0) Title->SetCaption(u"Insert Table");
  else Title->SetCaption(IntToStr(ACol + 1) + u"x" + IntToStr(ARow + 1) + u" Table");
}

}  // namespace vesk

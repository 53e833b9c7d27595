#include "QuorvelMainWin.h"

#include "DemoControls.h"
#include "FormStream.h"
#include "Icons.h"
#include "ImgList.h"
#include "StdCtrls.h"
#include "TBXThemes.h"
#include "VeskRibbon.h"
#include "VeskRibbonColorsManager.h"

#include <QCoreApplication>
#include <QFile>
#include <QFontDatabase>
#include <QMessageBox>
#include <QToolBox>

namespace vesk {

VESK_IMPLEMENT_COMPONENT(TQuorvelMainWin, TForm, nullptr)

void TQuorvelMainWin::RegisterClasses() {
  RegisterClass(TQuorvelMainWin::StaticClass());
  demo::RegisterDemoControlClasses();
}

TQuorvelMainWin* TQuorvelMainWin::CreateFromDescription(TComponent* AOwner) {
  RegisterClasses();
  QFile File(QString::fromLatin1(DescriptionResource));
  if (!File.open(QIODevice::ReadOnly))
    throw Exception(u"The window description " + Utf8ToWide(DescriptionResource) + u" is not among the program's resources");
  const QByteArray Text = File.readAll();

  auto* Window = TQuorvelMainWin::Create(AOwner);
  try {
    ReadComponentDescription(std::string_view(Text.constData(), static_cast<size_t>(Text.size())), Window);
    Window->DoCreate();
  } catch (...) {
    Window->Free();
    throw;
  }
  return Window;
}

TQuorvelMainWin::TQuorvelMainWin(TComponent* AOwner) : TForm(AOwner) {
  PublishMethod(u"FormCreate", this, &TQuorvelMainWin::FormCreate);
  PublishMethod(u"OpenDialog", this, &TQuorvelMainWin::OpenDialog);
  PublishMethod(u"VeskRibbonItem4Click", this, &TQuorvelMainWin::VeskRibbonItem4Click);
  PublishMethod(u"ShowTabsClick", this, &TQuorvelMainWin::ShowTabsClick);
  PublishMethod(u"ShowToolbarClick", this, &TQuorvelMainWin::ShowToolbarClick);
  PublishMethod(u"Button1Click", this, &TQuorvelMainWin::Button1Click);
  PublishMethod(u"Button2Click", this, &TQuorvelMainWin::Button2Click);
  PublishMethod(u"Button3Click", this, &TQuorvelMainWin::Button3Click);
}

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

demo::TFlipPanel* TQuorvelMainWin::FlipPanel() const { return FFlipPanel; }

TButton* TQuorvelMainWin::ThemedButton() const { return FThemedButton; }

void TQuorvelMainWin::Loaded() {
  FillImageLists();
  CreateExtraControls();
  TForm::Loaded();
}

void TQuorvelMainWin::FillImageLists() {
  QList<QImage> Large, Small;
  demo::FillDemoImages(Large, Small);
  auto Fill = [](TImageList* List, const QList<QImage>& Pictures) {
    List->Clear();
    for (const QImage& Picture : Pictures) List->Add(Picture);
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

  // The panel keeps the place of the dock above it and of the status bar below it.
  auto* Panel = demo::TFlipPanel::Create(this);
  Panel->SetParent(this);
  Panel->SetBounds(0, 164, 200, 308);
  Panel->SetAnchors({TAnchorKind::akLeft, TAnchorKind::akTop, TAnchorKind::akBottom});
  Panel->HeaderFont()->SetHeight(-11);
  Panel->HeaderFont()->SetName(u"Tahoma");
  enum { CategoryCount = 6, EntriesPerCategory = 5 };
  for (int C = 1; C <= CategoryCount; ++C) {
    QStringList Entries;
    for (int E = 1; E <= EntriesPerCategory; ++E) Entries << QStringLiteral("Entry %1.%2").arg(C).arg(E);
    Panel->AddCategory(QStringLiteral("Category %1").arg(C), Entries);
  }
  FFlipPanel = Panel;
}

// ---------------------------------------------------------------------------
// Handlers
// ---------------------------------------------------------------------------

void TQuorvelMainWin::ShowMessage(const WideString& Text) {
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
}

void TQuorvelMainWin::OpenDialog(TObject* Sender) {
  auto* Chunk = CheckedCast<TVeskCustomRibbonItem>(Sender);
  ShowMessage(u"Make your own " + (Chunk ? Chunk->Caption() : WideString()) + u" dialog here :)");
}

void TQuorvelMainWin::VeskRibbonItem4Click(TObject* Sender) {
  auto* Item = CheckedCast<TVeskCustomRibbonItem>(Sender);
  ShowMessage(u"You clicked \"" + (Item ? Item->Caption() : WideString()) + u"\"");
}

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

void TQuorvelMainWin::Button3Click(TObject*) {
  CoolColors()->SetBaseColor(ColorPicker()->SelectedColor());
  // Selecting the theme again makes the menus pick up the new colours.
  TBXSetTheme(MenuThemeName);
}

}  // namespace vesk

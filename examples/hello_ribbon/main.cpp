// The smallest ribbon program: a main window whose ribbon has two tabs with large, small and
// split buttons and a check box, built in code; or the same ribbon read from hello.vrd.
//
//   hello_ribbon [--description FILE] [--screenshot FILE.png]

#include <VeskRibbon/FormStream.h>
#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/Platform.h>
#include <VeskRibbon/TBXItems.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonItems.h>

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QMainWindow>

#include <cstdio>

using namespace vesk;

namespace {

// Icons by freedesktop name, in image-list order; both ribbons below use these indexes.
const char* const IconNames[] = {"edit-paste", "edit-cut", "edit-copy", "format-text-bold",
                                 "format-text-italic", "document-open", "document-save"};

// Fills List with the icons in their list size; a theme without an icon leaves a transparent
// picture in its place, so that the indexes stay.
void FillFromTheme(TImageList* List) {
  for (const char* Name : IconNames) List->AddThemeIcon(QString::fromLatin1(Name));
}

TImageList* ThemeImages(TComponent* Owner, int Size) {
  TImageList* List = TImageList::Create(Owner);
  List->SetWidth(Size);
  List->SetHeight(Size);
  FillFromTheme(List);
  return List;
}

// Items are components of the ribbon, which frees them with itself.
template <class T>
T* AddItem(TVeskCustomRibbonItem* Parent, const char16_t* Caption, int Image = -1) {
  T* Item = T::Create(Parent->GetRibbon());
  Item->SetCaption(Caption);
  Item->SetImageIndex(Image);
  Parent->AddChild(Item);
  return Item;
}

// The ribbon built in code: Home (Clipboard, Font) and File (Document).
TVeskRibbon* BuildRibbon() {
  TVeskRibbon* Ribbon = TVeskRibbon::Create(nullptr);
  // light or dark with the desktop, as a RibbonWidget is by default
  Ribbon->SetFollowPalette(true);
  TImageList* Large = ThemeImages(Ribbon, 32);
  TImageList* Small = ThemeImages(Ribbon, 16);

  auto* Home = AddItem<TVeskRibbonTab>(Ribbon->Tabs(), u"Home");
  auto* Clipboard = AddItem<TVeskRibbonChunk>(Home, u"Clipboard");
  auto* Paste = AddItem<TVeskRibbonItem>(Clipboard, u"Paste", 0);
  Paste->SetImages(Large);
  Paste->SetLarge(true);
  Paste->SetName(u"Paste");
  // A split button: the upper part pastes, the lower part drops the paste menu down.
  auto* PasteMenu = TTBGroupItem::Create(Ribbon);
  auto* Special = TTBXItem::Create(Ribbon);
  Special->SetCaption(u"Paste &Special...");
  Special->SetName(u"PasteSpecial");
  PasteMenu->Add(Special);
  Paste->SetDropDown(true);
  Paste->SetComboPart(true);
  Paste->SetDropDownMenu(PasteMenu);
  AddItem<TVeskRibbonItem>(Clipboard, u"Cut", 1)->SetImages(Small);
  auto* Copy = AddItem<TVeskRibbonItem>(Clipboard, u"Copy", 2);
  Copy->SetImages(Small);
  Copy->SetRow(TItemRow::irSecond);

  auto* Font = AddItem<TVeskRibbonChunk>(Home, u"Font");
  AddItem<TVeskRibbonItem>(Font, u"Bold", 3)->SetImages(Small);
  auto* Italic = AddItem<TVeskRibbonItem>(Font, u"Italic", 4);
  Italic->SetImages(Small);
  Italic->SetRow(TItemRow::irSecond);
  auto* Ruler = AddItem<TVeskRibbonCheckBoxItem>(Font, u"Ruler");
  Ruler->SetName(u"Ruler");
  Ruler->SetRow(TItemRow::irThird);

  auto* File = AddItem<TVeskRibbonTab>(Ribbon->Tabs(), u"File");
  auto* Document = AddItem<TVeskRibbonChunk>(File, u"Document");
  for (auto [Caption, Image] : {std::pair{u"Open", 5}, std::pair{u"Save", 6}}) {
    auto* Item = AddItem<TVeskRibbonItem>(Document, Caption, Image);
    Item->SetImages(Large);
    Item->SetLarge(true);
  }
  return Ribbon;
}

// The same ribbon from a description; its image lists are filled from the icon theme after
// reading, since a description names image lists but this one carries no pictures.
TVeskRibbon* ReadRibbon(const QString& Path) {
  QFile In(Path);
  if (!In.open(QIODevice::ReadOnly)) throw Exception(u"cannot read " + Path.toStdU16String());
  const QByteArray Text = In.readAll();
  auto* Ribbon = static_cast<TVeskRibbon*>(
      ReadComponentDescription(std::string_view(Text.constData(), size_t(Text.size())), nullptr));
  for (const char16_t* Name : {u"LargeImages", u"SmallImages"})
    if (auto* List = dynamic_cast<TImageList*>(Ribbon->FindComponent(Name))) FillFromTheme(List);
  return Ribbon;
}

}  // namespace

int main(int argc, char** argv) {
  InitializeRibbonSuite();
  PrepareQtEnvironment();
  QApplication App(argc, argv);
  const QStringList Args = App.arguments();
  auto Option = [&](const char* Name) {
    const int At = Args.indexOf(QString::fromLatin1(Name));
    return At > 0 && At + 1 < Args.size() ? Args[At + 1] : QString();
  };

  QMainWindow Window;
  auto* Status = new QLabel(QStringLiteral("Click a button"));
  Window.setCentralWidget(Status);
  TVeskRibbon* Ribbon = nullptr;
  try {
    const QString Description = Option("--description");
    Ribbon = Description.isEmpty() ? BuildRibbon() : ReadRibbon(Description);
  } catch (const std::exception& E) {
    std::fprintf(stderr, "hello_ribbon: %s\n", E.what());
    return 1;
  }
  Window.setMenuWidget(Ribbon);  // the window owns the ribbon from here on

  if (auto* Paste = dynamic_cast<TVeskRibbonItem*>(Ribbon->FindComponent(u"Paste")))
    Paste->OnClick = [Status](TObject*) { Status->setText(QStringLiteral("Pasted")); };
  if (auto* Special = dynamic_cast<TTBCustomItem*>(Ribbon->FindComponent(u"PasteSpecial")))
    Special->OnClick = [Status](TObject*) { Status->setText(QStringLiteral("Pasted specially")); };
  if (auto* Ruler = dynamic_cast<TVeskRibbonCheckBoxItem*>(Ribbon->FindComponent(u"Ruler")))
    Ruler->OnClick = [Status, Ruler](TObject*) { Status->setText(Ruler->Checked() ? "Ruler on" : "Ruler off"); };

  Window.resize(640, 300);
  if (const QString Shot = Option("--screenshot"); !Shot.isEmpty()) {
    Window.show();
    return Window.grab().save(Shot) ? 0 : 1;
  }
  Window.show();
  return App.exec();
}

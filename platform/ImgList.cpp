#include <VeskRibbon/ImgList.h>

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/IconTheme.h>

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <iterator>

namespace vesk {

// ---------------------------------------------------------------------------
// TChangeLink
// ---------------------------------------------------------------------------

TChangeLink::~TChangeLink() {
  // Otherwise the list would keep a pointer to a dead link and call it at the next change.
  if (FSender) FSender->UnRegisterChanges(this);
}

void TChangeLink::Change() {
  if (FSender) OnChange(FSender);
}

// ---------------------------------------------------------------------------
// TImageList
// ---------------------------------------------------------------------------

namespace {
// Unnamed lists appear in error messages under their class name.
WideString ListName(const TImageList* List) { return List->Name().empty() ? List->ClassName() : List->Name(); }

// The pictures travel in descriptions side by side in one strip, as picture data.
std::string ImagesData(const TImageList* List) {
  if (List->Count() == 0) return {};
  // Three 16 x 16 pictures make a 48 x 16 strip, with picture 2 starting at x = 32.
  QImage Strip(List->Width() * List->Count(), List->Height(), QImage::Format_ARGB32);
  // QImage is null when the size is invalid or the memory cannot be had.
  if (Strip.isNull()) throw Exception(u"The images of image list " + ListName(List) + u" are too large to write");
  Strip.fill(Qt::transparent);
  QPainter Painter(&Strip);
  // Source mode copies pixels with their alpha instead of blending them onto the strip.
  Painter.setCompositionMode(QPainter::CompositionMode_Source);
  for (int I = 0; I < List->Count(); ++I) Painter.drawPixmap(I * List->Width(), 0, List->Pixmap(I));
  Painter.end();
  TPicture Picture;
  Picture.SetImage(Strip);
  return Picture.Data();
}

void SetImagesData(TImageList* List, const std::string& Data) {
  TPicture Picture;
  Picture.SetData(Data);
  // The old pictures go before the strip is checked, so a strip of the wrong size raises with the
  // list already empty. Empty picture data just leaves it empty.
  List->Clear();
  if (!Picture.HasGraphic()) return;
  if (Picture.Height() != List->Height() || Picture.Width() % List->Width() != 0)
    throw Exception(u"The images of image list " + ListName(List) + u" are a " + IntToStr(Picture.Width()) + u" x " +
                    IntToStr(Picture.Height()) + u" picture, not a strip of " + IntToStr(List->Width()) + u" x " +
                    IntToStr(List->Height()) + u" images");
  // Add cuts the strip into single pictures. Their icons are not in the data, so they come back as
  // plain pictures.
  List->Add(Picture.Image());
}
}  // namespace

static void DefineImageList(TPropList& L) {
  TPropBuilder<TImageList>(L)
      .Inherit(TComponent::StaticClass())
      .Ord("Height", &TImageList::Height, &TImageList::SetHeight, TImageList::DefaultSize)
      .Range(-TImageList::MaxSize, TImageList::MaxSize)
      .Ord("Width", &TImageList::Width, &TImageList::SetWidth, TImageList::DefaultSize)
      .Range(-TImageList::MaxSize, TImageList::MaxSize);
  // After the size, which clears the list when it changes.
  TPropInfo Images;
  Images.Name = "Bitmap";
  Images.Kind = TTypeKind::Binary;
  Images.GetBin = [](const TObject* O) { return ImagesData(static_cast<const TImageList*>(O)); };
  Images.SetBin = [](TObject* O, const std::string& Data) { SetImagesData(static_cast<TImageList*>(O), Data); };
  L.push_back(std::move(Images));
}
VESK_IMPLEMENT_COMPONENT(TImageList, TComponent, DefineImageList)

TImageList::~TImageList() {
  // Links go first, so nobody can reach the list through a link once its end is announced;
  // the announcement itself still finds the list whole.
  for (TChangeLink* Link : FLinks)
    if (Link) Link->FSender = nullptr;
  FLinks.clear();
  BeforeDestruction();
}

void TImageList::SetWidth(int Value) {
  // Values are clamped before the comparison: 0 or -5 becomes 1 and 5000 becomes 1024. Setting the
  // size it already has keeps the pictures.
  Value = std::clamp(Value, 1, static_cast<int>(MaxSize));
  if (Value == FWidth) return;
  FWidth = Value;
  FImages.clear();
  FIcons.clear();
  Change();
}

void TImageList::SetHeight(int Value) {
  Value = std::clamp(Value, 1, static_cast<int>(MaxSize));
  if (Value == FHeight) return;
  FHeight = Value;
  FImages.clear();
  FIcons.clear();
  Change();
}

// Stretches without keeping proportions: a 20 x 40 picture in a 16 x 16 list is squeezed to 16 x
// 16.
QPixmap TImageList::FitPicture(const QPixmap& Picture) const {
  if (Picture.width() == FWidth && Picture.height() == FHeight) return Picture;
  return Picture.scaled(FWidth, FHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// In a 16 x 16 list holding 5 pictures, a 48 x 16 picture adds indexes 5, 6 and 7 and returns 5. A
// 40 x 16 one is no whole strip and is scaled into a single picture.
int TImageList::Add(const QPixmap& Picture) {
  if (Picture.isNull())
    throw Exception(u"Cannot add an empty picture to image list " + ListName(this));
  const int First = Count();
  const int W = Picture.width(), H = Picture.height();
  if (H == FHeight && W > FWidth && W % FWidth == 0) {
    for (int X = 0; X < W; X += FWidth) FImages.push_back(Picture.copy(X, 0, FWidth, FHeight));
  } else {
    FImages.push_back(FitPicture(Picture));
  }
  // Gives the new pictures null icons, keeping both vectors the same length.
  FIcons.resize(FImages.size());
  Change();
  return First;
}

int TImageList::Add(const QImage& Picture) { return Add(QPixmap::fromImage(Picture)); }

namespace {
// The icon's picture at Size on a device of pixel ratio 1 (an icon without that size gives its
// nearest, which the list then scales).
QPixmap IconPicture(const QIcon& Icon, QSize Size, const WideString& ListName) {
  QPixmap Picture = Icon.isNull() ? QPixmap() : Icon.pixmap(Size, 1.0);
  if (Picture.isNull()) throw Exception(u"Cannot add an empty icon to image list " + ListName);
  // With ratio 1 the pixmap's width and height are plain pixels, which FitPicture compares with
  // the list's size.
  Picture.setDevicePixelRatio(1.0);
  return Picture;
}
}  // namespace

int TImageList::AddIcon(const QIcon& Icon) {
  // Fitted before either vector grows, so a null icon raises with the list unchanged.
  const QPixmap Picture = FitPicture(IconPicture(Icon, QSize(FWidth, FHeight), ListName(this)));
  FImages.push_back(Picture);
  FIcons.push_back(Icon);
  Change();
  return Count() - 1;
}

int TImageList::AddThemeIcon(const QString& Name) {
  const QIcon Icon = FindThemeIcon(Name);
  if (!Icon.isNull()) return AddIcon(Icon);
  QPixmap Blank(FWidth, FHeight);
  Blank.fill(Qt::transparent);
  return Add(Blank);
}

void TImageList::Replace(int Index, const QPixmap& Picture) {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
  if (Picture.isNull())
    throw Exception(u"Cannot add an empty picture to image list " + ListName(this));
  FImages[static_cast<size_t>(Index)] = FitPicture(Picture);
  // A leftover icon would still be drawn instead of the new picture on dense devices.
  FIcons[static_cast<size_t>(Index)] = QIcon();
  Change();
}

void TImageList::ReplaceIcon(int Index, const QIcon& Icon) {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
  FImages[static_cast<size_t>(Index)] = FitPicture(IconPicture(Icon, QSize(FWidth, FHeight), ListName(this)));
  FIcons[static_cast<size_t>(Index)] = Icon;
  Change();
}

QIcon TImageList::Icon(int Index) const {
  if (Index < 0 || Index >= Count()) return {};
  return FIcons[static_cast<size_t>(Index)];
}

// Later pictures move down by one. The grey cache is keyed by index, so it is valid again only
// after Change() has emptied it.
void TImageList::Delete(int Index) {
  if (Index < 0 || Index >= Count()) throw EListError(u"List index out of bounds (" + IntToStr(Index) + u")");
  FImages.erase(FImages.begin() + Index);
  FIcons.erase(FIcons.begin() + Index);
  Change();
}

void TImageList::Clear() {
  // An already empty list sends no notice.
  if (FImages.empty()) return;
  FImages.clear();
  FIcons.clear();
  Change();
}

QPixmap TImageList::Pixmap(int Index) const {
  if (Index < 0 || Index >= Count()) return {};
  return FImages[static_cast<size_t>(Index)];
}

// Does not check Index; Draw and DrawShape do so before calling.
QPixmap TImageList::DevicePixmap(TCanvas* Canvas, int Index) const {
  const QPixmap& Plain = FImages[static_cast<size_t>(Index)];
  const QIcon& FromIcon = FIcons[static_cast<size_t>(Index)];
  const qreal Ratio = Canvas->PixelRatio();
  if (FromIcon.isNull() || Ratio <= 1.0) return Plain;
  QPixmap Dense = FromIcon.pixmap(QSize(FWidth, FHeight), Ratio);
  if (Dense.isNull()) return Plain;
  // Exactly the list's size in device pixels, whatever sizes the icon has.
  const QSize DeviceSize = (QSizeF(FWidth, FHeight) * Ratio).toSize();
  if (Dense.size() != DeviceSize) Dense = Dense.scaled(DeviceSize, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
  Dense.setDevicePixelRatio(Ratio);
  return Dense;
}

QImage TImageList::GreyPicture(TCanvas* Canvas, int Index) const {
  // Pictures without an icon are the same at every ratio.
  const qreal Ratio = FIcons[static_cast<size_t>(Index)].isNull() ? 1.0 : std::max(Canvas->PixelRatio(), 1.0);
  const auto Key = std::make_pair(Index, Ratio);
  if (const auto It = FGrey.find(Key); It != FGrey.end()) return It->second;
  // Grey, at half strength.
  const QPixmap P = DevicePixmap(Canvas, Index);
  // This format keeps colour and alpha separate, so alpha can be halved without touching the grey
  // value.
  QImage Grey = P.toImage().convertToFormat(QImage::Format_ARGB32);
  Grey.setDevicePixelRatio(P.devicePixelRatio());
  for (int Row = 0; Row < Grey.height(); ++Row) {
    auto* Line = reinterpret_cast<QRgb*>(Grey.scanLine(Row));
    for (int Col = 0; Col < Grey.width(); ++Col) {
      // Opaque pure red (255, 0, 0) becomes grey 87 with alpha 127.
      const int G = qGray(Line[Col]);
      Line[Col] = qRgba(G, G, G, qAlpha(Line[Col]) / 2);
    }
  }
  const qint64 Pixels = qint64(Grey.width()) * Grey.height();
  // A picture larger than the whole budget is made anew at each call and never cached.
  if (Pixels > GreyBudget) return Grey;
  // The budget of 1048576 device pixels holds 4096 pictures of 16 x 16; one more empties the cache
  // and starts over.
  if (FGreyPixels + Pixels > GreyBudget) {
    FGrey.clear();
    FGreyPixels = 0;
  }
  FGreyPixels += Pixels;
  FGrey.emplace(Key, Grey);
  return Grey;
}

void TImageList::Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled) const {
  if (!Canvas || !Canvas->Painter() || Index < 0 || Index >= Count()) return;
  if (Enabled) Canvas->Painter()->drawPixmap(X, Y, DevicePixmap(Canvas, Index));
  else Canvas->Painter()->drawImage(X, Y, GreyPicture(Canvas, Index));
}

void TImageList::DrawShape(TCanvas* Canvas, int X, int Y, int Index, TColor Color) const {
  if (!Canvas || !Canvas->Painter() || Index < 0 || Index >= Count()) return;
  const QPixmap P = DevicePixmap(Canvas, Index);
  QImage Shape(P.size(), QImage::Format_ARGB32_Premultiplied);
  // Set before painting, so that logical coordinates cover the whole image at any ratio.
  Shape.setDevicePixelRatio(P.devicePixelRatio());
  Shape.fill(Qt::transparent);
  {
    QPainter Painter(&Shape);
    Painter.drawPixmap(0, 0, P);
    // SourceIn lays the colour on with the picture's own alpha, so soft edges stay soft and
    // transparent pixels stay transparent.
    Painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
    Painter.fillRect(QRectF(QPointF(0, 0), Shape.deviceIndependentSize()), ColorToQColor(Color));
  }
  Canvas->Painter()->drawImage(X, Y, Shape);
}

// A link belongs to one list at a time: it leaves its old list first, and registering it again
// here does nothing, so no link is called twice per change.
void TImageList::RegisterChanges(TChangeLink* Link) {
  if (!Link || Link->FSender == this) return;
  if (Link->FSender) Link->FSender->UnRegisterChanges(Link);
  Link->FSender = this;
  FLinks.push_back(Link);
}

void TImageList::UnRegisterChanges(TChangeLink* Link) {
  if (!Link) return;
  // Users mostly go in the reverse order of their coming, so the search starts at the end:
  // freeing thousands of them stays linear.
  const auto It = std::find(FLinks.rbegin(), FLinks.rend(), Link);
  // base() of a reverse iterator points one past its element, hence the extra step before erasing.
  if (It == FLinks.rend()) return;
  // While a change is being sent the list is walked by position: the link leaves a hole.
  if (FSending > 0) *It = nullptr;
  else FLinks.erase(std::next(It).base());
  Link->FSender = nullptr;
}

void TImageList::Change() {
  // Every change of the pictures comes here, also while loading, when nobody is told.
  FGrey.clear();
  FGreyPixels = 0;
  if (IsLoading() || IsDestroying()) return;
  // Handlers may unregister links (their own or others') and register new ones: those gone
  // leave holes, closed once the outermost send ends, and those added hear the next change.
  struct TSending {
    TImageList* List;
    // Counts nested sends, since a handler may change the list again. The destructor counts down
    // even when a handler throws.
    explicit TSending(TImageList* L) : List(L) { ++List->FSending; }
    ~TSending() {
      if (--List->FSending == 0) std::erase(List->FLinks, nullptr);
    }
  } Sending(this);
  // Fixed before the loop, so links added by handlers are not reached. With A, B, C registered, if
  // A's handler removes B and adds D, the walk calls A, skips the hole and calls C; afterwards the
  // list is A, C, D.
  const size_t Count = FLinks.size();
  for (size_t I = 0; I < Count; ++I)
    if (TChangeLink* Link = FLinks[I]) Link->Change();
  OnChange(this);
}

}  // namespace vesk

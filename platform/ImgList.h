#pragma once
// Image lists: numbered pictures of one size, with change links for those who show them.

#include <VeskRibbon/Classes.h>
#include <VeskRibbon/VeskExport.h>

#include <QIcon>
#include <QImage>
#include <QPixmap>

#include <map>
#include <utility>
#include <vector>

namespace vesk {

class TCanvas;
class TImageList;

/// A watcher's link to an image list: the list calls OnChange whenever its images change.
/// The watcher owns the link; destroying the link unregisters it, and a list that goes away
/// first leaves the link with a nil Sender.
class VESK_PLATFORM_EXPORT TChangeLink {
public:
  TChangeLink() = default;
  ~TChangeLink();
  TChangeLink(const TChangeLink&) = delete;
  TChangeLink& operator=(const TChangeLink&) = delete;

  /// The list this link is registered with, or nullptr.
  TImageList* Sender() const { return FSender; }
  /// Fires OnChange with the list.
  void Change();

  TNotifyEvent OnChange;

private:
  friend class TImageList;
  TImageList* FSender = nullptr;
};

/// A list of pictures of Width x Height pixels (16 x 16 unless set), added in code or read
/// from a description: published as Bitmap, the pictures side by side in one strip, streamed
/// as picture data (see TPicture). A picture added from an icon keeps the icon too: drawn on a
/// high-density device it comes from the icon's larger sizes, sharp at every pixel ratio.
class VESK_PLATFORM_EXPORT TImageList : public TComponent {
  VESK_COMPONENT(TImageList, TComponent)
public:
  enum { DefaultSize = 16 };
  /// The largest width and height of the images.
  enum { MaxSize = 1024 };
  ~TImageList() override;

  int Width() const { return FWidth; }
  /// Changing the size clears the list (its pictures no longer fit); values below 1 become 1.
  void SetWidth(int Value);
  int Height() const { return FHeight; }
  void SetHeight(int Value);

  int Count() const { return static_cast<int>(FImages.size()); }
  /// Appends a picture and returns its index. A picture exactly Count times as wide as the
  /// list adds Count pictures (a strip); any other size is scaled to fit. Raises Exception
  /// for an empty picture.
  int Add(const QPixmap& Picture);
  int Add(const QImage& Picture);
  /// Appends an icon and returns its index: its picture at the list's size, and the icon for
  /// high-density drawing. Raises Exception for a null icon.
  int AddIcon(const QIcon& Icon);
  /// Appends the icon Name of the icon theme (FindThemeIcon: the program's theme, else an
  /// installed full one) and returns its index. A name the theme lacks gets a transparent
  /// picture, so that the indexes of those after it stay.
  int AddThemeIcon(const QString& Name);
  /// Replaces the picture at Index with an icon; raises EListError outside the list and
  /// Exception for a null icon.
  void ReplaceIcon(int Index, const QIcon& Icon);
  /// The icon the picture at Index was made from, or a null icon (a plain picture, outside the
  /// list).
  QIcon Icon(int Index) const;
  /// Replaces the picture at Index; raises EListError outside the list.
  void Replace(int Index, const QPixmap& Picture);
  void Delete(int Index);
  void Clear();
  /// The picture at Index, or a null pixmap outside the list.
  QPixmap Pixmap(int Index) const;

  /// Draws picture Index with its top-left corner at (X, Y); disabled pictures are drawn grey
  /// and faded. An index outside the list (negative too) draws nothing. On a device with a
  /// pixel ratio above 1 a picture made from an icon is drawn from the icon at that ratio.
  void Draw(TCanvas* Canvas, int X, int Y, int Index, bool Enabled = true) const;
  /// Draws the shape of picture Index (its opaque pixels) in one colour, as disabled pictures
  /// look on a dark background. An index outside the list draws nothing.
  void DrawShape(TCanvas* Canvas, int X, int Y, int Index, TColor Color) const;

  void RegisterChanges(TChangeLink* Link);
  void UnRegisterChanges(TChangeLink* Link);
  /// Tells every registered link, then OnChange, that the pictures changed.
  void Change();

  TNotifyEvent OnChange;

protected:
  explicit TImageList(TComponent* AOwner) : TComponent(AOwner) {}

private:
  /// The picture Index at the pixel ratio of Canvas's device.
  QPixmap DevicePixmap(TCanvas* Canvas, int Index) const;
  /// The device picture Index greyed and faded, as disabled pictures are drawn; kept until
  /// the list changes.
  QImage GreyPicture(TCanvas* Canvas, int Index) const;
  QPixmap FitPicture(const QPixmap& Picture) const;

  std::vector<QPixmap> FImages;
  std::vector<QIcon> FIcons;  // beside FImages: the icon of each picture, or a null icon
  /// Disabled pictures by index and the pixel ratio they were drawn from, emptied by every
  /// change and whenever they would hold more than GreyBudget device pixels.
  enum { GreyBudget = 1 << 20 };
  mutable std::map<std::pair<int, qreal>, QImage> FGrey;
  mutable qint64 FGreyPixels = 0;
  std::vector<TChangeLink*> FLinks;  // nullptr where a link left while a change was sent
  int FSending = 0;                    // changes being sent, nested through handlers
  int FWidth = DefaultSize;
  int FHeight = DefaultSize;
};

}  // namespace vesk

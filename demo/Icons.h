#pragma once
// Pictures of the demo's two image lists: every image index the ribbon uses is mapped to a
// freedesktop icon name that fits the caption of the item showing it. Icons come from the
// system icon theme; where the theme lacks a name, a generated placeholder stands in.

#include <QIcon>
#include <QImage>
#include <QList>
#include <QString>

#include <vector>

namespace vesk::demo {

// One slot of an image list: the index the description refers to, the caption of (the first)
// item that shows it, and the icon names to try, best first, separated by blanks.
struct TDemoIcon {
  int Index;
  const char* Caption;
  const char* Names;
};

enum { LargeIconSize = 32, SmallIconSize = 16 };

// Where a picture came from.
enum class TIconSource { Theme, Symbolic, Placeholder };

const std::vector<TDemoIcon>& DemoLargeIcons();  // indices 0..46, 32 x 32
const std::vector<TDemoIcon>& DemoSmallIcons();  // indices 0..111, 16 x 16

// The picture for one slot, Size x Size, premultiplied ARGB; never null.
QImage DemoIconImage(const TDemoIcon& Icon, int Size, TIconSource* Source = nullptr);

// A rounded square with the caption's initial, coloured from the index.
QImage PlaceholderIcon(int Index, const QString& Caption, int Size);

// The slot's icon: its picture at Size, and at every other size the picture the theme (or the
// placeholder) has for that size, made when first asked for, so that a screen of more than
// one device pixel per pixel shows it sharp.
QIcon DemoIcon(const TDemoIcon& Icon, int Size);

struct TDemoImagesReport {
  int LargeFromTheme = 0;  // full-colour or symbolic theme icons among the large images
  int SmallFromTheme = 0;
};

// Replaces the contents of both lists with the pictures of every slot, in index order.
TDemoImagesReport FillDemoImages(QList<QImage>& Large, QList<QImage>& Small);
// The same with the slots' icons (DemoIcon); a slot no table entry names gets a placeholder.
void FillDemoIcons(QList<QIcon>& Large, QList<QIcon>& Small);

}  // namespace vesk::demo

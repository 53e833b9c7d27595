// Pictures of the demo's image lists.
//
// Sections: the two tables; the theme set-up and its file index; loading one picture;
// the placeholder; icons of every size; filling the lists.

#include "Icons.h"

#include <VeskRibbon/Platform.h>

#include <QColor>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QHash>
#include <QIcon>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QRegularExpression>
#include <QSettings>
#include <QSet>
#include <QStandardPaths>

#include <algorithm>
#include <map>

namespace vesk::demo {

// ---------------------------------------------------------------------------- tables

const std::vector<TDemoIcon>& DemoLargeIcons() {
  // Each row holds the list position, a caption and theme icon names separated by spaces, best
  // first. FillDemoImages stores the picture at the row's number, so changing a number changes
  // which picture its users get. The caption matters for the placeholder, which shows its first
  // letter or digit. The table is built on the first call and kept.
  static const std::vector<TDemoIcon> Table = {
      {0, "WordArt", "format-text-rich insert-text"},
      {1, "Blank Page", "document-new x-office-document"},
      {2, "Bookmark", "bookmark-new user-bookmarks"},
      {3, "Chart", "x-office-spreadsheet"},
      {4, "Clip Art", "image-x-generic applications-graphics"},
      {5, "Columns", "view-dual"},
      {6, "Cover Page", "x-office-document-template x-office-document"},
      {7, "Cross-reference", "go-jump"},
      {8, "Drop Cap", "insert-text"},
      {9, "Equation", "accessories-calculator"},
      {10, "Find", "edit-find"},
      {11, "Footer", "go-bottom"},
      {12, "Header", "go-top"},
      {13, "Hyperlink", "insert-link"},
      {14, "Margins", "document-page-setup"},
      {15, "Page Break", "view-paged"},
      {16, "Page Number", "view-list-ordered"},
      {17, "Orientation", "orientation-landscape object-rotate-right"},
      {18, "Paste", "edit-paste"},
      {19, "Picture", "insert-image image-x-generic"},
      {20, "Quick Parts", "insert-object package-x-generic"},
      {21, "Size", "zoom-fit-best"},
      {22, "SmartArt", "x-office-drawing"},
      {23, "Symbol", "accessories-character-map"},
      {24, "Table", "x-office-spreadsheet view-grid"},
      {25, "Text Box", "insert-text"},
      {26, "Themes", "preferences-desktop-theme preferences-desktop-appearance"},
      {27, "Change Styles", "preferences-desktop-font font-x-generic"},
      {28, "Date && Time", "x-office-calendar appointment-new"},
      {29, "Close Header and Footer", "window-close"},
      {30, "Go To Header", "go-top go-up"},
      {31, "Go To Footer", "go-bottom go-down"},
      {32, "Text Wrapping", "view-wrapped format-justify-fill"},
      {33, "Watermark", "x-office-document-template"},
      {34, "Align", "format-justify-center"},
      {35, "Bring to Front", "go-top go-up"},
      {36, "Group", "edit-select-all object-select"},
      {37, "Page Borders", "document-page-setup"},
      {38, "Page Color", "preferences-color color-select"},
      {39, "Position", "find-location mark-location"},
      {40, "Rotate", "object-rotate-right"},
      {41, "Send to Back", "go-bottom go-down"},
      {42, "Print Layout", "document-print-preview document-print"},
      {43, "Web Layout", "web-browser"},
      {44, "Draft", "accessories-text-editor document-edit"},
      {45, "Full Screen Reading", "view-fullscreen"},
      {46, "Outline", "view-list view-list-bullet"},
  };
  return Table;
}

const std::vector<TDemoIcon>& DemoSmallIcons() {
  // Has the same layout as the large table but its own numbering: "Bookmark" is 4 here and 2
  // there. Several rows may share a theme name, as "Footer" and "Bottom Border" do with
  // "go-bottom"; each still gets its own picture in the list.
  static const std::vector<TDemoIcon> Table = {
      {0, "Align Left", "format-justify-left"},
      {1, "Align Right", "format-justify-right"},
      {2, "Blank Page", "document-new"},
      {3, "Bold", "format-text-bold"},
      {4, "Bookmark", "bookmark-new user-bookmarks"},
      {5, "Borders", "view-grid"},
      {6, "Breaks", "view-paged"},
      {7, "Bullets", "view-list-bullet"},
      {8, "Center", "format-justify-center"},
      {9, "Chart", "x-office-spreadsheet"},
      {10, "Clip Art", "image-x-generic applications-graphics"},
      {11, "Copy", "edit-copy"},
      {12, "Cover Page", "x-office-document"},
      {13, "Cross-reference", "go-jump"},
      {14, "Cut", "edit-cut"},
      {15, "Date && Time", "x-office-calendar appointment-new"},
      {16, "Increase Indent", "format-indent-more"},
      {17, "Shrink Font", "zoom-out"},
      {18, "Drop Cap", "insert-text"},
      {19, "Equation", "accessories-calculator"},
      {20, "Clear Formatting", "edit-clear"},
      {21, "Shading", "color-select preferences-color"},
      {22, "Editing", "document-edit accessories-text-editor"},
      {23, "Font", "preferences-desktop-font font-x-generic"},
      {24, "Footer", "go-bottom"},
      {25, "Header", "go-top"},
      {26, "Help", "help-browser help-contents system-help"},
      {27, "Text Highlight Color", "color-select"},
      {28, "Hyperlink", "insert-link"},
      {29, "Hyphenation", "tools-check-spelling"},
      {30, "Grow Font", "zoom-in"},
      {31, "Decrease Indent", "format-indent-less"},
      {32, "Right", "format-indent-less"},
      {33, "Italic", "format-text-italic"},
      {34, "Justify", "format-justify-fill"},
      {35, "Line Spacing", "view-continuous format-justify-fill"},
      {36, "Line Numbers", "view-list-ordered"},
      {37, "Multilevel List", "view-list"},
      {38, "Numbering", "view-list-ordered"},
      {39, "Object", "insert-object"},
      {40, "Orientation", "orientation-landscape object-rotate-right"},
      {41, "Page Borders", "document-page-setup"},
      {42, "Page Color", "preferences-color"},
      {43, "Columns", "view-dual"},
      {44, "Page Number", "view-list-ordered"},
      {45, "Size", "zoom-fit-best"},
      {46, "Spare", ""},  // no item shows it
      {47, "Show/Hide", "view-reveal view-conceal"},
      {48, "Format Painter", "applications-graphics"},
      {49, "Quick Parts", "insert-object package-x-generic"},
      {50, "Select", "edit-select-all edit-select"},
      {51, "Signature Line", "mail-signed document-edit"},
      {52, "SmartArt", "x-office-drawing"},
      {53, "Sort", "view-sort-ascending"},
      {54, "After", "go-down"},
      {55, "Strikethrough", "format-text-strikethrough"},
      {56, "Subscript", "go-down"},
      {57, "Superscript", "go-up"},
      {58, "Symbol", "accessories-character-map"},
      {59, "Font Color", "color-select"},
      {60, "Change Case", "font-select preferences-desktop-font"},
      {61, "Colors", "preferences-color"},
      {62, "Fonts", "preferences-desktop-font"},
      {63, "Effects", "applications-graphics"},
      {64, "Underline", "format-text-underline"},
      {65, "Watermark", "x-office-document-template"},
      {66, "WordArt", "format-text-rich"},
      {67, "Picture", "insert-image image-x-generic"},
      {68, "Go To", "go-jump"},
      {69, "Replace", "edit-find-replace"},
      {70, "Navigation", "find-location"},
      {71, "Options", "preferences-system emblem-system"},
      {72, "Header from Top", "go-top"},
      {73, "Insert Alignment Tab", "format-indent-more"},
      {74, "Previous Section", "go-previous"},
      {75, "Next Section", "go-next"},
      {76, "Link to Previous", "insert-link"},
      {77, "Group", "edit-select-all"},
      {78, "Rotate", "object-rotate-right"},
      {79, "Send to Back", "go-bottom"},
      {80, "Text Wrapping", "view-wrapped"},
      {81, "Align", "format-justify-center"},
      {82, "Bring to Front", "go-top"},
      {83, "Themes", "preferences-desktop-theme preferences-desktop-appearance"},
      {84, "Web Layout", "web-browser"},
      {85, "Draft", "accessories-text-editor"},
      {86, "Outline", "view-list"},
      {87, "Document Views", "document-print-preview"},
      {88, "Footer from Bottom", "go-bottom"},
      // the rest are shown by the drop-down menus
      {89, "Paste", "edit-paste"},
      {90, "Horizontal Line", "list-remove"},
      {91, "All Borders", "view-grid"},
      {92, "Bottom Border", "go-bottom"},
      {93, "Diagonal Down Border", ""},
      {94, "Inside Horizontal Border", "view-continuous"},
      {95, "Inside Borders", "view-app-grid"},
      {96, "Left Border", "go-first"},
      {97, "Outside Borders", "window-maximize"},
      {98, "Right Border", "go-last"},
      {99, "Top Border", "go-top"},
      {100, "Diagonal Up Border", ""},
      {101, "Inside Vertical Border", "view-dual"},
      {102, "Show Gridlines", "view-grid"},
      {103, "Remove Space After Paragraph", "list-remove"},
      {104, "Add Space Before Paragraph", "list-add"},
      {105, "Style Set", "preferences-desktop-theme"},
      {106, "More Colors", "color-select"},
      {107, "Underline Color", "format-text-underline"},
      {108, "Excel Spreadsheet", "x-office-spreadsheet"},
      {109, "Insert Table", "view-grid"},
      {110, "Convert Text to Table", "text-x-generic"},
      {111, "Draw Table", "document-edit applications-graphics"},
  };
  return Table;
}

// ---------------------------------------------------------------------------- theme

namespace {

const QColor SymbolicColor(0x3d, 0x3d, 0x3d);  // symbolic icons are masks; paint them dark grey

// A file of the theme chain that carries an icon name: its nominal size (0 for scalable) and
// whether it is a symbolic mask.
struct TIconFile {
  // Opened directly only for symbolic files; full-colour pictures are loaded by name through
  // QIcon, and their entry here just proves that the theme has the exact name.
  QString Path;
  int Size = 0;
  bool Symbolic = false;
};

// Every icon file of the icon theme the suite reads (the program's, else an installed full one)
// and the themes it inherits, by icon name. Qt's loader
// falls back to shorter names ("format-justify-fill" to "format-justify") when a name is
// missing, so it cannot tell us whether the theme has the exact name; and Qt 6.4 does not
// read the ".symbolic.png" files of symbolic-only themes at all.
class TThemeIndex {
public:
  TThemeIndex() {
    const bool Svg = QImageReader::supportedImageFormats().contains("svg");
    QStringList Pending = FallbackIconThemes();
    if (Pending.isEmpty()) Pending << QIcon::themeName();
    const QStringList Folders = IconThemeFolders();
    QSet<QString> Seen;
    while (!Pending.isEmpty()) {
      const QString Theme = Pending.takeFirst();
      if (Theme.isEmpty() || Seen.contains(Theme)) continue;
      Seen.insert(Theme);
      for (const QString& Base : Folders) {
        const QString Dir = Base + '/' + Theme;
        if (!QFileInfo(Dir + "/index.theme").isFile()) continue;
        QSettings Index(Dir + "/index.theme", QSettings::IniFormat);
        const QStringList Inherits = Index.value("Icon Theme/Inherits").toStringList();
        for (const QString& Parent : Inherits) Pending << Parent.trimmed();
        Scan(Dir, Svg);
      }
      if (Pending.isEmpty() && !Seen.contains("hicolor")) Pending << "hicolor";
    }
  }

  // The best file for Name at Size: the smallest at least Size, else the largest.
  const TIconFile* Find(const QString& Name, int Size) const {
    // A lookup by exact name; nullptr means that no scanned theme has it, and the caller goes on
    // to its next candidate.
    auto It = Files.constFind(Name);
    if (It == Files.constEnd()) return nullptr;
    // rank: sizes that fit, smallest first (scalable after them), then the rest, largest first
    auto Rank = [Size](const TIconFile& File) {
      // With Size 32 a 48-pixel file ranks 16, a 64-pixel one 32, a scalable one 100000, and a
      // 24-pixel one 199976. The 48-pixel file wins, and the 24-pixel one is used only if nothing
      // else exists.
      if (File.Size >= Size) return File.Size - Size;
      if (File.Size == 0) return 100000;
      return 200000 - File.Size;
    };
    const TIconFile* Best = nullptr;
    // The comparison is strict, so among equal ranks the first file added wins, which is the one
    // from the nearest theme.
    for (const TIconFile& File : *It)
      if (!Best || Rank(File) < Rank(*Best)) Best = &File;
    // Points into the index itself. That stays valid because nothing is added after the
    // constructor.
    return Best;
  }

private:
  // Adds every usable picture below one theme folder to Files, taking the icon name from the file
  // name and the size from the folder names.
  void Scan(const QString& Dir, bool Svg) {
    // Accepts folders such as "48x48" and "48x48@2" and captures the first number, so both count
    // as 48.
    static const QRegularExpression SizeDir(QStringLiteral("^(\\d+)x\\d+(@\\d+)?$"));
    QDirIterator It(Dir, QDir::Files, QDirIterator::Subdirectories);
    while (It.hasNext()) {
      const QString Path = It.next();
      const QString FileName = It.fileName();
      TIconFile File;
      File.Path = Path;
      QString Name;
      // Must be tested before plain ".png", which these names end with as well. Cutting 13
      // characters turns "edit-find-symbolic.symbolic.png" into "edit-find-symbolic", the form
      // DemoIconImage looks up.
      if (FileName.endsWith(".symbolic.png")) {
        Name = FileName.chopped(13);
        File.Symbolic = true;
      } else if (FileName.endsWith(".png") || FileName.endsWith(".xpm") ||
                 (Svg && FileName.endsWith(".svg"))) {
        // The three extensions are all four characters long with the dot.
        Name = FileName.chopped(4);
        File.Symbolic = Name.endsWith("-symbolic");
      } else {
        continue;
      }
      // -1 means that no size has been found yet; 0 cannot serve because it stands for scalable.
      File.Size = -1;
      // Only the part of the path below the theme folder is examined, so a folder above it with a
      // name like "48x48" has no effect.
      for (const QString& Part : QDir(Dir).relativeFilePath(Path).split('/')) {
        const auto Match = SizeDir.match(Part);
        if (Match.hasMatch()) File.Size = Match.captured(1).toInt();
        else if (Part.startsWith("scalable")) File.Size = 0;
      }
      if (File.Size < 0) continue;  // cursors and other files outside the size folders
      Files[Name].append(File);
    }
  }

  // Each name maps to its files in the order scanned. Filled by the constructor and only read
  // afterwards.
  QHash<QString, QList<TIconFile>> Files;
};

const TThemeIndex& ThemeIndex() {
  static const TThemeIndex Index;
  return Index;
}

// Fits Source into a transparent Size x Size square, centred, scaled smoothly when needed.
QImage FitToSquare(const QImage& Source, int Size) {
  QImage Result(Size, Size, QImage::Format_ARGB32_Premultiplied);
  // A new QImage has undefined contents, so without this fill the border around a smaller picture
  // would show garbage.
  Result.fill(Qt::transparent);
  if (Source.isNull()) return Result;
  QImage Scaled = Source;
  if (Source.width() != Size || Source.height() != Size) {
    // The longer side decides. For Size 32, a 64 x 48 source becomes 32 x 24 and is drawn at (0,
    // 4), while a 16 x 16 source keeps its size and is drawn at (8, 8).
    const int Side = qMax(Source.width(), Source.height());
    const int Target = Side > Size ? Size : Side;  // small pictures are centred, not blown up
    Scaled = Source.scaled(Target, Target, Qt::KeepAspectRatio, Qt::SmoothTransformation);
  }
  QPainter Painter(&Result);
  Painter.drawImage((Size - Scaled.width()) / 2, (Size - Scaled.height()) / 2, Scaled);
  return Result;
}

// Keeps the shape of the mask and replaces its colour. The mask is passed by value, so the
// caller's image is unchanged.
QImage Recolour(QImage Mask, const QColor& Colour) {
  // The file may be an indexed or opaque image, but QPainter cannot paint on indexed formats and
  // the mode below needs an alpha channel.
  Mask = Mask.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  QPainter Painter(&Mask);
  // SourceIn multiplies the new colour by the alpha already there, so transparent pixels stay
  // transparent and soft edges stay soft.
  Painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
  Painter.fillRect(Mask.rect(), Colour);
  return Mask;
}

QImage FromTheme(const QString& Name, int Size) {
  const QIcon Icon = FindThemeIcon(Name);
  if (Icon.isNull()) return {};
  int Request = 0;
  for (const QSize& Available : Icon.availableSizes()) {
    const int Side = qMax(Available.width(), Available.height());
    if (Side >= Size && (Request == 0 || Side < Request)) Request = Side;
  }
  if (Request == 0) Request = Size;
  return Icon.pixmap(QSize(Request, Request), 1.0).toImage();
}

}  // namespace

// ---------------------------------------------------------------------------- one picture

QImage DemoIconImage(const TDemoIcon& Icon, int Size, TIconSource* Source) {
  // Fetched first because this call also sets up the icon theme that QIcon::fromTheme relies on
  // below.
  const TThemeIndex& Index = ThemeIndex();
  const QStringList Names = QString::fromLatin1(Icon.Names).split(' ', Qt::SkipEmptyParts);
  // A full-colour picture of any candidate beats a symbolic one of a better-fitting name.
  for (const QString& Name : Names) {
    const TIconFile* File = Index.Find(Name, Size);
    // A symbolic file under the plain name is left out here, as it would come out without the
    // recolouring that masks get below.
    if (!File || File->Symbolic) continue;
    const QImage Image = FromTheme(Name, Size);
    // The index knows only that a file exists; if Qt cannot produce a picture from it, the next
    // name gets its turn.
    if (Image.isNull()) continue;
    // Callers that do not care where the picture came from may pass null. Each way out of this
    // function sets the source when it is given.
    if (Source) *Source = TIconSource::Theme;
    return FitToSquare(Image, Size);
  }
  for (const QString& Name : Names) {
    // Masks are indexed under names ending in "-symbolic", so the suffix is added to each
    // candidate.
    const TIconFile* File = Index.Find(Name + "-symbolic", Size);
    if (!File) continue;
    // Read straight from the file found, so the picture does not depend on which files Qt's theme
    // loader recognises.
    const QImage Mask(File->Path);
    if (Mask.isNull()) continue;
    if (Source) *Source = TIconSource::Symbolic;
    // Scaled first and coloured afterwards, so every visible pixel ends up in the one dark grey
    // and scaling affects only the transparency.
    return Recolour(FitToSquare(Mask, Size), SymbolicColor);
  }
  if (Source) *Source = TIconSource::Placeholder;
  return PlaceholderIcon(Icon.Index, QString::fromUtf8(Icon.Caption), Size);
}

// ---------------------------------------------------------------------------- placeholder

QImage PlaceholderIcon(int Index, const QString& Caption, int Size) {
  // Draws a rounded, coloured square with an initial. It uses no files, so every entry gets a
  // picture even when no theme is installed.
  QImage Image(Size, Size, QImage::Format_ARGB32_Premultiplied);
  Image.fill(Qt::transparent);
  QPainter Painter(&Image);
  Painter.setRenderHint(QPainter::Antialiasing);
  // neighbouring indices get clearly different hues (the golden angle)
  const QColor Fill = QColor::fromHsv((Index * 137) % 360, 150, 190);
  // The margin grows with the picture: 2 pixels at Size 32, leaving a square of 28, and 1 pixel at
  // Size 16.
  const qreal Inset = Size / 16.0;
  const QRectF Square(Inset, Inset, Size - 2 * Inset, Size - 2 * Inset);
  Painter.setPen(QPen(Fill.darker(140), 1));
  Painter.setBrush(Fill);
  // The half-pixel shift puts the centre of the one-pixel outline on pixel centres, which keeps it
  // sharp under antialiasing.
  Painter.drawRoundedRect(Square.adjusted(0.5, 0.5, -0.5, -0.5), Size / 6.0, Size / 6.0);
  QString Initial;
  for (const QChar Ch : Caption) {
    // Skips leading punctuation and spaces; "Show/Hide" gives "S". A caption without letters or
    // digits leaves the square blank.
    if (Ch.isLetterOrNumber()) {
      Initial = Ch.toUpper();
      break;
    }
  }
  if (!Initial.isEmpty()) {
    QFont Font = Painter.font();
    Font.setBold(true);
    // Five eighths of the size: 20 pixels at Size 32 and 10 at Size 16, but never below 6.
    Font.setPixelSize(qMax(6, Size * 5 / 8));
    Painter.setFont(Font);
    Painter.setPen(Qt::white);
    Painter.drawText(Square, Qt::AlignCenter, Initial);
  }
  return Image;
}

// ---------------------------------------------------------------------------- icons

namespace {

// Makes the slot's picture at each size asked for, once.
class TDemoIconEngine : public QIconEngine {
public:
  TDemoIconEngine(const TDemoIcon& Icon, int Size) : FIcon(Icon) { Picture(Size); }

  QPixmap pixmap(const QSize& Size, QIcon::Mode, QIcon::State) override {
    return Picture(std::max(Size.width(), Size.height()));
  }
  void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override {
    const qreal Ratio = Painter->device() ? Painter->device()->devicePixelRatio() : 1.0;
    QPixmap P = pixmap((QSizeF(Rect.size()) * Ratio).toSize(), Mode, State);
    P.setDevicePixelRatio(Ratio);
    Painter->drawPixmap(Rect.topLeft(), P);
  }
  QIconEngine* clone() const override { return new TDemoIconEngine(*this); }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> Sizes;
    for (const auto& [Side, P] : FPictures) Sizes << QSize(Side, Side);
    return Sizes;
  }

private:
  // Sides are those of image lists times the pixel ratios of screens (at most 8): a handful.
  enum { MaxSide = 1024, MaxKept = 16 };

  QPixmap Picture(int Side) {
    Side = std::clamp(Side, 1, int(MaxSide));
    if (const auto It = FPictures.find(Side); It != FPictures.end()) return It->second;
    if (FPictures.size() >= MaxKept) FPictures.clear();
    return FPictures[Side] = QPixmap::fromImage(DemoIconImage(FIcon, Side));
  }

  TDemoIcon FIcon;
  std::map<int, QPixmap> FPictures;
};

}  // namespace

QIcon DemoIcon(const TDemoIcon& Icon, int Size) { return QIcon(new TDemoIconEngine(Icon, Size)); }

void FillDemoIcons(QList<QIcon>& Large, QList<QIcon>& Small) {
  auto Fill = [](const std::vector<TDemoIcon>& Table, int Size, QList<QIcon>& List) {
    List.clear();
    for (const TDemoIcon& Icon : Table) {
      while (List.size() < Icon.Index) List << DemoIcon({int(List.size()), "", ""}, Size);
      if (List.size() == Icon.Index) List << DemoIcon(Icon, Size);
      else List[Icon.Index] = DemoIcon(Icon, Size);
    }
  };
  Fill(DemoLargeIcons(), LargeIconSize, Large);
  Fill(DemoSmallIcons(), SmallIconSize, Small);
}

// ---------------------------------------------------------------------------- lists

TDemoImagesReport FillDemoImages(QList<QImage>& Large, QList<QImage>& Small) {
  // Fills both lists from their tables in the same way and reports how many pictures of each came
  // from the theme.
  TDemoImagesReport Report;
  auto Fill = [](const std::vector<TDemoIcon>& Table, int Size, QList<QImage>& List) {
    int FromTheme = 0;
    // Drops earlier pictures, so calling this again cannot leave old ones behind.
    List.clear();
    for (const TDemoIcon& Icon : Table) {
      // Grows the list until the row's number fits and never shrinks it, so table rows may come in
      // any order. A number missing from the table would leave a null image at its place.
      List.resize(qMax<qsizetype>(List.size(), Icon.Index + 1));
      // Needs no starting value, because DemoIconImage sets it on every path when given a pointer.
      TIconSource Source;
      List[Icon.Index] = DemoIconImage(Icon, Size, &Source);
      // Recoloured symbolic icons count as theme pictures too; only drawn placeholders are left
      // out.
      if (Source != TIconSource::Placeholder) ++FromTheme;
    }
    return FromTheme;
  };
  Report.LargeFromTheme = Fill(DemoLargeIcons(), LargeIconSize, Large);
  Report.SmallFromTheme = Fill(DemoSmallIcons(), SmallIconSize, Small);
  return Report;
}

}  // namespace vesk::demo

#include <VeskRibbon/IconTheme.h>

#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QIconEngine>
#include <QImageReader>
#include <QPainter>
#include <QPixmap>
#include <QSettings>
#include <QStandardPaths>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <vector>

namespace vesk {

namespace {

bool IsFullTheme(const QString& Name) { return !Name.isEmpty() && Name != QLatin1String("hicolor"); }

// A folder of a theme's index: the sizes its pictures are meant for.
struct TIconDir {
  enum TKind { Fixed, Scalable, Threshold };
  QString Path;
  TKind Kind = Threshold;
  int Size = 0;
  int MinSize = 0;
  int MaxSize = 0;
  int Limit = 2;  // Threshold's distance
  int Scale = 1;
};

// A theme folder's icon cache (icon-theme.cache, made by the desktop's cache tool): which size
// folders hold a name, in the order the cache lists them, which is the order Qt's loader takes
// them in where the cache is current. Offsets are big-endian and checked against the file: a
// cache that is older than its folders, of another version or inconsistent is not used.
class TIconCache {
public:
  explicit TIconCache(const QString& Dir) {
    const QFileInfo Info(Dir + QLatin1String("/icon-theme.cache"));
    if (!Info.isFile() || Info.lastModified() < QFileInfo(Dir).lastModified()) return;
    QFile File(Info.absoluteFilePath());
    // a cache is a few megabytes at most; a larger file is no cache
    if (File.size() > (64 << 20) || !File.open(QIODevice::ReadOnly)) return;
    FData = File.readAll();
    FValid = Read16(0) == 1;
    const uint32_t DirList = Read32(8);
    const uint32_t DirCount = Read32(DirList);
    for (uint32_t I = 0; FValid && I < DirCount; ++I) {
      const QString Sub = String(Read32(DirList + 4 + 4 * uint64_t(I)));
      if (FValid && Info.lastModified() < QFileInfo(Dir + QLatin1Char('/') + Sub).lastModified()) FValid = false;
    }
  }
  bool Valid() const { return FValid; }

  // The folders that hold Name; marks the cache unusable when it proves inconsistent.
  QStringList Lookup(const QString& Name) {
    QStringList Out;
    const QByteArray Key = Name.toUtf8();
    if (!FValid || Key.isEmpty()) return Out;
    uint32_t Hash = uint32_t(int32_t(static_cast<signed char>(Key[0])));
    for (qsizetype I = 1; I < Key.size(); ++I) Hash = (Hash << 5) - Hash + uint32_t(int32_t(static_cast<signed char>(Key[I])));
    const uint32_t HashOffset = Read32(4);
    const uint32_t Buckets = Read32(HashOffset);
    if (!FValid || Buckets == 0) return Fail();
    uint32_t Chain = Read32(HashOffset + 4 + uint64_t(Hash % Buckets) * 4);
    // A chain ends at an offset outside the file (the cache tool writes 0xFFFFFFFF); each step
    // reads one 12-byte record, so more steps than records is a loop.
    for (uint64_t Steps = 0; FValid && Chain > 0 && uint64_t(Chain) + 12 <= uint64_t(FData.size()); ++Steps) {
      if (Steps > uint64_t(FData.size()) / 12) return Fail();
      if (StringIs(Read32(Chain + 4), Key)) {
        const uint32_t DirList = Read32(8);
        const uint32_t DirCount = Read32(DirList);
        const uint32_t Images = Read32(Chain + 8);
        const uint32_t ImageCount = Read32(Images);
        if (!FValid || uint64_t(Images) + 4 + 8 * uint64_t(ImageCount) > uint64_t(FData.size())) return Fail();
        for (uint32_t J = 0; J < ImageCount; ++J) {
          const uint32_t DirIndex = Read16(Images + 4 + 8 * uint64_t(J));
          if (DirIndex >= DirCount) return Fail();
          Out << String(Read32(DirList + 4 + 4 * uint64_t(DirIndex)));
          if (!FValid) return Fail();
        }
        return Out;
      }
      Chain = Read32(Chain);
    }
    if (!FValid) return Fail();
    return Out;
  }

private:
  QStringList Fail() {
    FValid = false;
    return {};
  }
  uint32_t Read16(uint64_t At) {
    if (At + 2 > uint64_t(FData.size())) return FValid = false, 0;
    const auto* P = reinterpret_cast<const uchar*>(FData.constData()) + At;
    return uint32_t(P[0]) << 8 | P[1];
  }
  uint32_t Read32(uint64_t At) {
    if (At + 4 > uint64_t(FData.size())) return FValid = false, 0;
    const auto* P = reinterpret_cast<const uchar*>(FData.constData()) + At;
    return uint32_t(P[0]) << 24 | uint32_t(P[1]) << 16 | uint32_t(P[2]) << 8 | P[3];
  }
  // The NUL-terminated string at At; none running off the end of the file.
  QString String(uint64_t At) {
    const qsizetype End = At < uint64_t(FData.size()) ? FData.indexOf('\0', qsizetype(At)) : -1;
    if (End < 0) return FValid = false, QString();
    return QString::fromUtf8(FData.constData() + At, End - qsizetype(At));
  }
  bool StringIs(uint64_t At, const QByteArray& Key) {
    if (At + uint64_t(Key.size()) + 1 > uint64_t(FData.size())) return false;
    return std::memcmp(FData.constData() + At, Key.constData(), size_t(Key.size())) == 0 && FData[qsizetype(At) + Key.size()] == '\0';
  }

  QByteArray FData;
  bool FValid = false;
};

// A theme as its index describes it: the folders holding it (one per search folder that has
// the theme, each with its icon cache) and the index's size folders and parents.
struct TTheme {
  QStringList ContentDirs;
  std::vector<std::shared_ptr<TIconCache>> Caches;
  std::vector<TIconDir> Dirs;
  QStringList Parents;
  bool Valid = false;
};

TTheme ReadTheme(const QString& Name, const QStringList& Folders) {
  TTheme Theme;
  QString Index;
  for (const QString& Folder : Folders) {
    const QString Dir = Folder + QLatin1Char('/') + Name;
    if (!QFileInfo(Dir).isDir()) continue;
    Theme.ContentDirs << Dir;
    Theme.Caches.push_back(std::make_shared<TIconCache>(Dir));
    if (Index.isEmpty() && QFileInfo(Dir + QLatin1String("/index.theme")).isFile())
      Index = Dir + QLatin1String("/index.theme");
  }
  if (Index.isEmpty()) return Theme;
  Theme.Valid = true;
  // The size folders in the order Qt's loader takes them: every group with a size, by key.
  const QSettings Reader(Index, QSettings::IniFormat);
  for (const QString& Key : Reader.allKeys()) {
    if (!Key.endsWith(QLatin1String("/Size"))) continue;
    const int Size = Reader.value(Key).toInt();
    if (Size <= 0) continue;
    const QString Group = Key.left(Key.size() - 5);
    TIconDir Dir;
    Dir.Path = Group;
    Dir.Size = Size;
    const QString Type = Reader.value(Group + QLatin1String("/Type")).toString();
    Dir.Kind = Type == QLatin1String("Fixed")      ? TIconDir::Fixed
               : Type == QLatin1String("Scalable") ? TIconDir::Scalable
                                                   : TIconDir::Threshold;
    Dir.Limit = Reader.value(Group + QLatin1String("/Threshold"), 2).toInt();
    Dir.MinSize = Reader.value(Group + QLatin1String("/MinSize"), Size).toInt();
    Dir.MaxSize = Reader.value(Group + QLatin1String("/MaxSize"), Size).toInt();
    Dir.Scale = Reader.value(Group + QLatin1String("/Scale"), 1).toInt();
    Theme.Dirs.push_back(Dir);
  }
  Theme.Parents = Reader.value(QLatin1String("Icon Theme/Inherits")).toStringList();
  for (QString& Parent : Theme.Parents) Parent = Parent.trimmed();
  Theme.Parents.removeAll(QString());
  if (!Theme.Parents.contains(QLatin1String("hicolor"))) Theme.Parents << QStringLiteral("hicolor");
  return Theme;
}

// One picture file of an icon and the folder it is in.
struct TIconEntry {
  TIconDir Dir;
  QString File;
  bool Svg = false;
};

bool DirMatchesSize(const TIconDir& Dir, int Size, int Scale) {
  if (Dir.Scale != Scale) return false;
  switch (Dir.Kind) {
    case TIconDir::Fixed: return Dir.Size == Size;
    case TIconDir::Scalable: return Size >= Dir.MinSize && Size <= Dir.MaxSize;
    case TIconDir::Threshold: return Size >= Dir.Size - Dir.Limit && Size <= Dir.Size + Dir.Limit;
  }
  return false;
}

int64_t DirSizeDistance(const TIconDir& Dir, int Size, int Scale) {
  const int64_t Scaled = int64_t(Size) * Scale;
  switch (Dir.Kind) {
    case TIconDir::Fixed: return std::abs(int64_t(Dir.Size) * Dir.Scale - Scaled);
    case TIconDir::Scalable:
      if (Scaled < int64_t(Dir.MinSize) * Dir.Scale) return int64_t(Dir.MinSize) * Dir.Scale - Scaled;
      if (Scaled > int64_t(Dir.MaxSize) * Dir.Scale) return Scaled - int64_t(Dir.MaxSize) * Dir.Scale;
      return 0;
    case TIconDir::Threshold:
      if (Scaled < int64_t(Dir.Size - Dir.Limit) * Dir.Scale) return int64_t(Dir.MinSize) * Dir.Scale - Scaled;
      if (Scaled > int64_t(Dir.Size + Dir.Limit) * Dir.Scale) return Scaled - int64_t(Dir.MaxSize) * Dir.Scale;
      return 0;
  }
  return INT64_MAX;
}

// An icon of the fallback theme: the freedesktop choice of picture for a size (a folder made
// for it, else the closest), scaled down to the size asked for and never up.
class TThemeIconEngine : public QIconEngine {
public:
  TThemeIconEngine(QString Name, std::vector<TIconEntry> Entries)
      : FName(std::move(Name)), FEntries(std::make_shared<std::vector<TEntry>>()) {
    for (TIconEntry& E : Entries) FEntries->push_back(TEntry{std::move(E), {}, {}});
  }

  QPixmap pixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State) override {
    return scaledPixmap(Size, Mode, State, 1.0);
  }
  QPixmap scaledPixmap(const QSize& Size, QIcon::Mode Mode, QIcon::State State, qreal Scale) override {
    const int IntegerScale = std::max(1, int(std::ceil(Scale)));
    TEntry* E = EntryFor(Size / IntegerScale, IntegerScale);
    return E ? Picture(*E, Size, Mode, State) : QPixmap();
  }
  QSize actualSize(const QSize& Size, QIcon::Mode, QIcon::State) override {
    const TEntry* E = EntryFor(Size, 1);
    if (!E) return {0, 0};
    if (E->Entry.Dir.Kind == TIconDir::Scalable) return Size;
    const int Side = std::min(E->Entry.Dir.Size, std::min(Size.width(), Size.height()));
    return {Side, Side};
  }
  void paint(QPainter* Painter, const QRect& Rect, QIcon::Mode Mode, QIcon::State State) override {
    const qreal Ratio = Painter->device() ? Painter->device()->devicePixelRatio() : 1.0;
    Painter->drawPixmap(Rect, scaledPixmap(Rect.size() * Ratio, Mode, State, Ratio));
  }
  QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override {
    QList<QSize> Sizes;
    for (const TEntry& E : *FEntries) Sizes << QSize(E.Entry.Dir.Size, E.Entry.Dir.Size);
    return Sizes;
  }
  QString iconName() override { return FName; }
  bool isNull() override { return FEntries->empty(); }
  QString key() const override { return QStringLiteral("VeskThemeIcon"); }
  QIconEngine* clone() const override { return new TThemeIconEngine(*this); }

private:
  struct TEntry {
    TIconEntry Entry;
    QPixmap Base;  // a bitmap's picture, read on first use
    QIcon Svg;     // a scalable picture's own icon
  };

  TEntry* EntryFor(const QSize& Size, int Scale) const {
    const int Side = std::min(Size.width(), Size.height());
    for (TEntry& E : *FEntries)
      if (DirMatchesSize(E.Entry.Dir, Side, Scale)) return &E;
    TEntry* Best = nullptr;
    int64_t BestDistance = INT64_MAX;
    for (TEntry& E : *FEntries) {
      const int64_t Distance = DirSizeDistance(E.Entry.Dir, Side, Scale);
      if (Distance < BestDistance) {
        BestDistance = Distance;
        Best = &E;
      }
    }
    return Best;
  }

  static QPixmap Picture(TEntry& E, const QSize& Size, QIcon::Mode Mode, QIcon::State State) {
    if (E.Entry.Svg) {
      if (E.Svg.isNull()) E.Svg = QIcon(E.Entry.File);
      return E.Svg.pixmap(Size, Mode, State);
    }
    if (E.Base.isNull()) E.Base.load(E.Entry.File);
    QSize Actual = E.Base.size();
    if (!Actual.isNull() && (Actual.width() > Size.width() || Actual.height() > Size.height()))
      Actual.scale(Size, Qt::KeepAspectRatio);
    QPixmap P = E.Base.size() != Actual
                    ? E.Base.scaled(Actual, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                    : E.Base;
    // Other modes than the normal one look as the style makes them, as Qt's icons do.
    if (Mode != QIcon::Normal && qobject_cast<QApplication*>(QCoreApplication::instance())) {
      QStyleOption Option;
      Option.palette = QGuiApplication::palette();
      P = QApplication::style()->generatedIconPixmap(Mode, P, &Option);
    }
    return P;
  }

  QString FName;
  // Shared by the copies of one icon, so that each file is read once.
  std::shared_ptr<std::vector<TEntry>> FEntries;
};

// The themes read so far for one list of folders, and the icons found in them.
struct TIconThemeStore {
  QStringList Folders;
  std::map<QString, TTheme> Themes;
  QHash<QString, QIcon> Icons;
  bool Svg = QImageReader::supportedImageFormats().contains("svg");

  const TTheme& Theme(const QString& Name) {
    auto It = Themes.find(Name);
    if (It == Themes.end()) It = Themes.emplace(Name, ReadTheme(Name, Folders)).first;
    return It->second;
  }

  // The files of Name in one theme, or of a shorter name (up to a dash) where the full one is
  // missing.
  std::vector<TIconEntry> FindIn(const TTheme& T, const QString& Name) const {
    std::vector<TIconEntry> Entries;
    QString Candidate = Name;
    while (Entries.empty()) {
      const QString Png = Candidate + QLatin1String(".png");
      const QString SvgName = Candidate + QLatin1String(".svg");
      for (qsizetype C = 0; C < T.ContentDirs.size(); ++C) {
        const QString& Content = T.ContentDirs[C];
        // A current cache names the folders that hold the name, and their order.
        std::vector<const TIconDir*> Dirs;
        TIconCache& Cache = *T.Caches[size_t(C)];
        const QStringList Cached = Cache.Valid() ? Cache.Lookup(Candidate) : QStringList();
        if (Cache.Valid()) {
          for (const QString& Path : Cached) {
            const auto It = std::find_if(T.Dirs.begin(), T.Dirs.end(), [&](const TIconDir& D) { return D.Path == Path; });
            if (It != T.Dirs.end()) Dirs.push_back(&*It);
          }
        } else {
          for (const TIconDir& D : T.Dirs) Dirs.push_back(&D);
        }
        for (const TIconDir* DirP : Dirs) {
          const TIconDir& Dir = *DirP;
          const QString Folder = Content + QLatin1Char('/') + Dir.Path + QLatin1Char('/');
          if (QFile::exists(Folder + Png))
            // bitmaps before scalable pictures, the last folder's first
            Entries.insert(Entries.begin(), TIconEntry{Dir, Folder + Png, false});
          else if (Svg && QFile::exists(Folder + SvgName))
            Entries.push_back(TIconEntry{Dir, Folder + SvgName, true});
        }
      }
      if (!Entries.empty()) break;
      const qsizetype Dash = Candidate.lastIndexOf(QLatin1Char('-'));
      if (Dash < 0) break;
      Candidate.truncate(Dash);
    }
    return Entries;
  }

  // The themes from Name down through the parents, depth first, each once: the order Qt's
  // loader looks in. A stack instead of recursion, for any chain of Inherits on disk.
  QStringList Chain(const QString& Name) {
    QStringList Out;
    QStringList Pending{Name};
    while (!Pending.isEmpty()) {
      const QString Next = Pending.takeLast();
      if (Out.contains(Next)) continue;
      Out << Next;
      const QStringList& Parents = Theme(Next).Parents;
      for (auto P = Parents.crbegin(); P != Parents.crend(); ++P)
        if (!Out.contains(*P)) Pending << *P;
    }
    return Out;
  }

  // The files of Name in the first theme of the chain that has any.
  std::vector<TIconEntry> Find(const QString& ThemeName, const QString& Name) {
    for (const QString& T : Chain(ThemeName)) {
      std::vector<TIconEntry> Entries = FindIn(Theme(T), Name);
      if (!Entries.empty()) return Entries;
    }
    return {};
  }
};

TIconThemeStore& Store() {
  static TIconThemeStore S;
  const QStringList Folders = IconThemeFolders();
  if (S.Folders != Folders) {
    S.Folders = Folders;
    S.Themes.clear();
    S.Icons.clear();
  }
  return S;
}

QString FallbackTheme(TIconThemeStore& S) {
  // Full themes of the common desktops, most complete first.
  for (const char* Name : {"Adwaita", "breeze", "oxygen", "Tango", "gnome"})
    if (S.Theme(QLatin1String(Name)).Valid) return QLatin1String(Name);
  return {};
}

}  // namespace

QStringList IconThemeFolders() {
  // Without a desktop's platform theme Qt searches no system folder for icons.
  QStringList Folders = QIcon::themeSearchPaths();
  const QStringList System = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("icons"),
                                                       QStandardPaths::LocateDirectory);
  for (const QString& Dir : System)
    if (!Folders.contains(Dir)) Folders << Dir;
  return Folders;
}

QStringList FallbackIconThemes() {
  if (IsFullTheme(QIcon::themeName())) return {};
  TIconThemeStore& S = Store();
  const QString Theme = FallbackTheme(S);
  return Theme.isEmpty() ? QStringList() : S.Chain(Theme);
}

QIcon FindThemeIcon(const QString& Name) {
  if (Name.isEmpty()) return {};
  if (IsFullTheme(QIcon::themeName())) return QIcon::fromTheme(Name);
  TIconThemeStore& S = Store();
  auto It = S.Icons.constFind(Name);
  if (It != S.Icons.constEnd()) return *It;
  QIcon Icon;
  const QString Theme = FallbackTheme(S);
  if (!Theme.isEmpty()) {
    std::vector<TIconEntry> Entries = S.Find(Theme, Name);
    if (!Entries.empty()) Icon = QIcon(new TThemeIconEngine(Name, std::move(Entries)));
  }
  S.Icons.insert(Name, Icon);
  return Icon;
}

}  // namespace vesk

// The special menu items and the themed edit box: grid sizes and cell rectangles, the
// table-size selector's size reports and highlighted region, the theme-colour strips, a colour
// palette packing its rows around clNone cells, the resize list's hot face and drawing hooks,
// the full-size separator, colour-item samples, the title and the size grip; the edit box's
// colours and frame by hover, focus and enabled state. Viewers are laid out in a view of their
// own and painted into an image.
// VESK_XCB_TOO

#include <VeskRibbon/Drawing.h>
#include <VeskRibbon/Forms.h>
#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/Keys.h>
#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/TBXThemes.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>
#include <VeskRibbon/VeskRibbonControls.h>
#include <VeskRibbon/vskTBXItems.h>

#include <QLineEdit>
#include <QPainter>
#include <QtTest>

using namespace vesk;

namespace {

// Resolves a theme colour slot to the QColor that a painted pixel is compared with. Plain does the
// same for a TColor that does not come from the theme.
QColor Slot(TARGB S) { return ColorToQColor(ARGBToColor(S)); }
QColor Plain(TColor C) { return ColorToQColor(C); }
// Packs red into the low byte, so RGB(0, 128, 0) is 0x008000. Nothing is masked: each component
// has to stay within 0 to 255 or it spills into the next one.
constexpr TColor RGB(int R, int G, int B) { return R | (G << 8) | (B << 16); }

// A host without a window. Invalidate and resize requests are dropped, so nothing repaints until a
// test calls Paint(), and client and screen coordinates are the same.
class THost : public ITBViewHost {
public:
  void HostInvalidate(const TRect&) override {}
  void HostResize() override {}
  TPoint HostClientToScreen(TPoint P) const override { return P; }
  // The interface asks for a writable canvas from a const method, hence the const_cast.
  TCanvas* HostCanvas() const override { return const_cast<TCanvas*>(&FCanvas); }

private:
  TCanvas FCanvas;
};

// A popup view of Group's items laid out from (2, 2), painted into an image on demand.
struct TViewFixture {
  TComponent* Form = TComponent::Create(nullptr);
  TTBGroupItem* Group = TTBGroupItem::Create(Form);
  THost Host;
  std::unique_ptr<TTBView> View;
  QImage Image;

  // The view goes first because it holds viewers for items that Form owns. Freeing Form then takes
  // the group, the items and the colour sets created with it as owner.
  ~TViewFixture() {
    View.reset();
    Form->Free();
  }
  template <class T>
  T* Add() {
    // Form is the owner and Group gives the item its place in the menu, so items are laid out in
    // the order of the Add calls.
    T* I = T::Create(Form);
    Group->Add(I);
    return I;
  }
  // Call this after the items have been added and before ViewerOf, Bounds or Paint, which all go
  // through View and would meet a null pointer otherwise.
  void Build() {
    View = std::make_unique<TTBView>(&Host, Group, nullptr, true);
    View->UpdatePositions({2, 2});
  }
  TTBItemViewer* ViewerOf(TTBCustomItem* I) const { return View->Find(I); }
  TRect Bounds(TTBCustomItem* I) const { return ViewerOf(I)->BoundsRect(); }
  /// Paints the whole view over a background of Back.
  void Paint(QColor Back = Qt::magenta) {
    const TSize S = View->ContentSize();
    // The 4 extra pixels leave room around the content, since the layout starts at (2, 2) and not
    // at the image corner.
    Image = QImage(S.cx + 4, S.cy + 4, QImage::Format_ARGB32);
    // Whatever the view does not paint keeps this colour. Tests rely on that to tell an untouched
    // background from one painted in a menu colour.
    Image.fill(Back);
    QPainter P(&Image);
    TCanvas C;
    // Bound is declared last so that it is destroyed first, while the canvas and the painter it
    // connects still exist.
    TCanvasPainting Bound(C, P, Rect(0, 0, Image.width(), Image.height()));
    View->DrawSubitems(&C, Rect(0, 0, Image.width(), Image.height()));
  }
  // Painting is not shifted, so image coordinates equal view coordinates and values from Bounds()
  // can be used here directly.
  QColor At(int X, int Y) const { return QColor(Image.pixel(X, Y)); }
};

TTBXColorSet* MakeColorSet(TComponent* Owner, int Cols, int Rows, std::function<TColor(int, int)> Colors) {
  auto* Set = TTBXColorSet::Create(Owner);
  Set->SetColCount(Cols);
  Set->SetRowCount(Rows);
  // The handler keeps its own copy of Colors, because the set asks for colours long after this
  // function has returned. The name argument is left untouched.
  Set->OnGetColorInfo = [Colors](TObject*, int C, int R, TColor& Color, WideString&) { Color = Colors(C, R); };
  return Set;
}

// A colour per cell that no slot uses: red from the column, green from the row.
TColor CellColor(int C, int R) { return RGB(20 + 20 * C, 30 + 30 * R, 200); }

}  // namespace

class TstMenuItems : public QObject {
  Q_OBJECT
private slots:
  void initTestCase() { InitializeRibbonSuite(); }

  void gridSizes_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cellSize");
    QTest::addColumn<QSize>("expected");
    // A cell of 18 takes 19 pixels with its spacing: 10 * 19 + 5 = 195 wide and 8 * 19 + 4 = 156
    // high.
    QTest::newRow("table-size selector") << "table" << 10 << 8 << 18 << QSize(195, 156);
    // Width is 2 + 10 * 13 + 9 gaps of 4 = 168. In height, row 0 ends at 15, rows 1 to 5 run
    // without gaps from 20 to 85, and 3 pixels follow, which makes 88.
    QTest::newRow("theme colours") << "theme" << 10 << 6 << 13 << QSize(168, 88);
    // Each cell takes its size plus 4, so 26 gives steps of 30: 5 * 30 = 150 and 3 * 30 = 90.
    QTest::newRow("colour palette") << "palette" << 5 << 3 << 26 << QSize(150, 90);
  }
  void gridSizes() {
    QFETCH(QString, kind);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, cellSize);
    QFETCH(QSize, expected);
    TViewFixture F;
    TTBCustomItem* Item = nullptr;
    if (kind == "table") {
      auto* T = F.Add<TvskTableSizeSelector>();
      T->SetColCount(cols);
      T->SetRowCount(rows);
      T->SetCellSize(cellSize);
      Item = T;
    } else {
      TTBXColorSet* Set = MakeColorSet(F.Form, cols, rows, CellColor);
      // Both kinds take their colour set through the common palette base, but the cell size is set
      // on the derived types, so P is cast back below.
      TTBXColorPalette* P = kind == "theme" ? static_cast<TTBXColorPalette*>(F.Add<TvskThemeColors>())
                                            : F.Add<TvskColorPalette>();
      P->SetColorSet(Set);
      if (auto* T = As<TvskThemeColors>(P)) T->SetCellSize(cellSize);
      else As<TvskColorPalette>(P)->SetCellSize(cellSize);
      Item = P;
    }
    F.Build();
    const TRect R = F.Bounds(Item);
    QCOMPARE(QSize(R.Width(), R.Height()), expected);
  }

  void tableSizeSelectorReportsAndHighlights() {
    TViewFixture F;
    auto* T = F.Add<TvskTableSizeSelector>();
    T->SetColCount(10);
    T->SetRowCount(8);
    auto* Other = F.Add<TTBXItem>();
    Other->SetCaption(u"Other");
    QStringList Reports;
    T->OnSizeChanged = [&](TObject* Sender, int C, int R) {
      QCOMPARE(Sender, static_cast<TObject*>(T));
      Reports << QString("%1 %2").arg(C).arg(R);
    };
    F.Build();
    auto* V = static_cast<TvskTableSizeSelectorViewer*>(F.ViewerOf(T));
    F.View->Select(V);
    V->MouseMove(2 * 19 + 5, 19 + 5);    // column 2, row 1
    F.Paint();
    V->MouseMove(2 * 19 + 5, 19 + 5);    // the same cell is reported again
    V->MouseMove(10 * 19 + 2, 5);        // beyond the last column: no cell
    bool Handled = false;
    V->MouseDown({}, 19 + 5, 2 * 19 + 5, Handled);  // a press reports its cell at once
    F.View->Select(F.ViewerOf(Other));    // another item: no size
    QCOMPARE(Reports, (QStringList{"2 1", "2 1", "-1 0", "1 2", "-1 -1"}));

    // Columns 0-2 of rows 0-1 show the menu's hot face over their squares, as a reference
    // painting of that face shows it; the rest the plain outline one pixel inside, white within.
    QImage Face(18, 18, QImage::Format_ARGB32);
    Face.fill(Slot(clrPopupViewBack));
    {
      QPainter P(&Face);
      TCanvas C;
      TCanvasPainting Bound(C, P, Rect(0, 0, 18, 18));
      TThemeItemState S{};
      S.ViewKind = tvkMenu;
      S.Enabled = true;
      S.Hover = thHot;
      CurrentTheme()->DrawItemFace(&C, Rect(0, 0, 18, 18), S);
    }
    const TRect B = F.Bounds(T);
    for (int Row = 0; Row < 3; ++Row)
      for (int Col = 0; Col < 4; ++Col) {
        const int X = B.Left + 3 + Col * 19;
        const int Y = B.Top + 2 + Row * 19;
        if (Col <= 2 && Row <= 1) {
          QCOMPARE(F.Image.copy(X, Y, 18, 18), Face);
          continue;
        }
        QCOMPARE(F.At(X, Y), Slot(clrPopupViewBack));
        QCOMPARE(F.At(X + 1, Y + 1), Slot(clrTableCellFrame));
        QCOMPARE(F.At(X + 9, Y + 9), Plain(clWindow));
      }
    // The highlighted region is what a hot-cell change repaints: one row more than the cells.
    QCOMPARE(V->GetCellRect(Rect(0, 0, 195, 156), {2, 1}), Rect(3, 2, 3 + 3 * 19, 2 + 3 * 19));
  }

  void themeColourStrips() {
    TViewFixture F;
    auto* P = F.Add<TvskThemeColors>();
    P->SetColorSet(MakeColorSet(F.Form, 10, 6, CellColor));
    F.Build();
    auto* V = static_cast<TvskThemeColorsViewer*>(F.ViewerOf(P));
    const TRect B = F.Bounds(P);
    QCOMPARE(V->GetCellRect(B, {0, 0}), Rect(B.Left + 2, B.Top + 2, B.Left + 15, B.Top + 15));
    // Row 0 ends at 15 and row 1 starts at 20, so the first row stands apart by 5 pixels. From
    // there rows follow every 13 pixels without a gap: 20 + 4 * 13 = 72 for row 5.
    QCOMPARE(V->GetCellRect(B, {1, 1}).Top, B.Top + 20);
    QCOMPARE(V->GetCellRect(B, {1, 5}).Top, B.Top + 72);
    QCOMPARE(V->GetCellRect(B, {3, 1}).Left, B.Left + 2 + 3 * 17);
    F.Paint();
    // Samples the cell's first and last pixel rows at x + 6, the middle of a 13 pixel cell, which
    // keeps clear of the frame at its sides.
    auto Top = [&](int Row) { const TRect R = V->GetCellRect(B, {4, Row}); return F.At(R.Left + 6, R.Top); };
    auto Bottom = [&](int Row) { const TRect R = V->GetCellRect(B, {4, Row}); return F.At(R.Left + 6, R.Bottom - 1); };
    const QColor Frame = Slot(clrMenuBackAlt);
    QCOMPARE(Top(0), Frame);
    QCOMPARE(Bottom(0), Frame);
    // Rows 1 to 5 share one outline: row 1 has only the top edge, row 5 closes the bottom, and row
    // 3 in between shows its own colour on both edges.
    QCOMPARE(Top(1), Frame);
    QCOMPARE(Bottom(1), Plain(CellColor(4, 1)));
    QCOMPARE(Top(3), Plain(CellColor(4, 3)));
    QCOMPARE(Bottom(3), Plain(CellColor(4, 3)));
    QCOMPARE(Bottom(5), Frame);
    // Left and right of every cell keep their frame.
    const TRect R3 = V->GetCellRect(B, {4, 3});
    QCOMPARE(F.At(R3.Left, R3.Top + 6), Frame);
  }

  void hotAndSelectedColourCellsStandOut_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("base");  // the colour scheme's base colour, as RGB
    QTest::newRow("theme colours, start-up scheme") << "theme" << -1;
    QTest::newRow("colour palette, start-up scheme") << "palette" << -1;
    QTest::newRow("theme colours, a pale scheme") << "theme" << 0xE0E8F0;
    QTest::newRow("colour palette, a deep scheme") << "palette" << 0x203080;
  }
  void hotAndSelectedColourCellsStandOut() {
    // The cell the keyboard is on, and the selected one, have a frame that differs at least 3:1
    // from the frames of the cells beside them and from the background between.
    QFETCH(QString, kind);
    QFETCH(int, base);
    const std::shared_ptr<IVeskRibbonColorsManager> Manager = GetColorsManager();
    if (base >= 0) Manager->ApplyBaseColor(255, RGB((base >> 16) & 255, (base >> 8) & 255, base & 255), true);
    struct TBack {
      ~TBack() { GetColorsManager()->ApplyBaseColor(255, StartupBaseColor, true); }
    } Back;
    TViewFixture F;
    TTBXColorPalette* P = kind == "theme" ? static_cast<TTBXColorPalette*>(F.Add<TvskThemeColors>())
                                          : F.Add<TvskColorPalette>();
    P->SetColorSet(MakeColorSet(F.Form, 6, 3, CellColor));
    P->SetColor(CellColor(4, 0));  // selected: (4, 0)
    F.Build();
    auto* V = static_cast<TTBXToolViewer*>(F.ViewerOf(P));
    F.View->Select(V);
    V->KeyEntered({}, true);
    uint16_t Right = VK_RIGHT;
    V->KeyDown(Right, {});  // the keyboard on (1, 0)
    QCOMPARE(V->HotCell(), (TTBCell{1, 0}));
    F.Paint();
    const TRect B = F.Bounds(P);
    auto Luminance = [](QColor C) {
      auto L = [](double V) { return V <= 0.03928 ? V / 12.92 : std::pow((V + 0.055) / 1.055, 2.4); };
      return 0.2126 * L(C.redF()) + 0.7152 * L(C.greenF()) + 0.0722 * L(C.blueF());
    };
    auto Contrast = [&](QColor A, QColor C) {
      const double LA = Luminance(A), LC = Luminance(C);
      return (std::max(LA, LC) + 0.05) / (std::min(LA, LC) + 0.05);
    };
    for (TTBCell Cell : {TTBCell{1, 0}, TTBCell{4, 0}}) {
      const TRect R = V->GetCellRect(B, Cell);
      const TRect Beside = V->GetCellRect(B, {Cell.Col + 1, 0});
      const QColor Frame = F.At(R.Left, R.Top + 6);
      for (QColor Around : {F.At(Beside.Left, Beside.Top + 6), F.At(R.Right + 1, R.Top + 6)})
        QVERIFY2(Contrast(Frame, Around) >= 3.0,
                 qPrintable(QString("cell (%1, 0): frame %2 against %3 is %4:1")
                                .arg(Cell.Col).arg(Frame.name(), Around.name()).arg(Contrast(Frame, Around))));
    }
  }

  void aColourPaletteClosesRanksAroundClNone() {
    TViewFixture F;
    auto* P = F.Add<TvskColorPalette>();
    P->SetColorSet(MakeColorSet(F.Form, 5, 3, [](int C, int R) { return C == 1 && R == 0 ? clNone : CellColor(C, R); }));
    F.Build();
    F.Paint();
    const TRect B = F.Bounds(P);
    auto Middle = [&](int Place, int Row) { return F.At(B.Left + 2 + Place * 17 + 6, B.Top + 2 + Row * 17 + 6); };
    // Row 0: cell 2 takes the place of the missing cell 1, and the last place stays empty.
    QCOMPARE(Middle(1, 0), Plain(CellColor(2, 0)));
    QCOMPARE(Middle(3, 0), Plain(CellColor(4, 0)));
    QCOMPARE(Middle(4, 0), Slot(clrPopupViewBack));
    QCOMPARE(Middle(1, 1), Plain(CellColor(1, 1)));
    // The pointer finds the cells where they are painted; the missing cell is never hot.
    auto* V = static_cast<TTBXToolViewer*>(F.ViewerOf(P));
    QCOMPARE(V->GetCellAt(2 + 17 + 5, 5), (TTBCell{2, 0}));
    QCOMPARE(V->GetCellAt(2 + 4 * 17 + 5, 5), NoCell);
    QCOMPARE(V->GetCellRect(Rect(0, 0, 85, 51), {2, 0}), Rect(19, 2, 32, 15));
  }

  void gridHitTestsFindTheCellsWherePainted_data() {
    QTest::addColumn<QString>("kind");
    QTest::addColumn<int>("cols");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("cellSize");
    QTest::newRow("theme colours 10 x 6") << "theme" << 10 << 6 << 13;
    QTest::newRow("theme colours, cells of 20") << "theme" << 4 << 3 << 20;
    QTest::newRow("colour palette 5 x 3") << "palette" << 5 << 3 << 13;
    QTest::newRow("colour palette, a cell left out") << "gap" << 5 << 3 << 26;
    QTest::newRow("table-size selector 10 x 8") << "table" << 10 << 8 << 18;
  }
  void gridHitTestsFindTheCellsWherePainted() {
    // Every pixel painted in a cell's colour hits that cell; so does every pixel between two
    // cells, the nearer of them; nothing around the grid does.
    QFETCH(QString, kind);
    QFETCH(int, cols);
    QFETCH(int, rows);
    QFETCH(int, cellSize);
    TViewFixture F;
    TTBXCustomToolPalette* Item = nullptr;
    auto Colour = [&](int C, int R) { return kind == "gap" && C == 1 && R == 0 ? clNone : CellColor(C, R); };
    if (kind == "table") {
      auto* T = F.Add<TvskTableSizeSelector>();
      T->SetColCount(cols);
      T->SetRowCount(rows);
      T->SetCellSize(cellSize);
      Item = T;
    } else if (kind == "theme") {
      auto* T = F.Add<TvskThemeColors>();
      T->SetColorSet(MakeColorSet(F.Form, cols, rows, Colour));
      T->SetCellSize(cellSize);
      Item = T;
    } else {
      auto* P = F.Add<TvskColorPalette>();
      P->SetColorSet(MakeColorSet(F.Form, cols, rows, Colour));
      P->SetCellSize(cellSize);
      Item = P;
    }
    F.Build();
    auto* V = static_cast<TTBXToolViewer*>(F.ViewerOf(Item));
    const TRect B = F.Bounds(Item);
    QImage Drawing;
    if (kind == "table") {
      // Its cells are all alike: the reference is the squares the selector paints, from
      // (L + 3, T + 2) a pixel apart, each in its own colour.
      Drawing = QImage(B.Width(), B.Height(), QImage::Format_ARGB32);
      Drawing.fill(Qt::magenta);
      QPainter P(&Drawing);
      for (int R = 0; R < rows; ++R)
        for (int C = 0; C < cols; ++C)
          P.fillRect(3 + C * (cellSize + 1), 2 + R * (cellSize + 1), cellSize, cellSize, Plain(CellColor(C, R)));
    } else {
      F.Paint();
      Drawing = F.Image.copy(B.Left, B.Top, B.Width(), B.Height());
    }
    QHash<QRgb, TTBCell> CellOf;
    for (int R = 0; R < rows; ++R)
      for (int C = 0; C < cols; ++C)
        if (Colour(C, R) != clNone) CellOf.insert(Plain(CellColor(C, R)).rgb(), {C, R});
    QSet<QRgb> Found;
    QRect Cells;
    for (int Y = 0; Y < B.Height(); ++Y)
      for (int X = 0; X < B.Width(); ++X)
        if (const auto It = CellOf.constFind(Drawing.pixel(X, Y)); It != CellOf.cend()) {
          Found.insert(It.key());
          Cells |= QRect(X, Y, 1, 1);
          const TTBCell Hit = V->GetCellAt(X, Y);
          if (!(Hit == *It))
            QFAIL(qPrintable(QString("(%1, %2) shows cell (%3, %4) but hits (%5, %6)")
                                 .arg(X).arg(Y).arg(It->Col).arg(It->Row).arg(Hit.Col).arg(Hit.Row)));
        }
    QCOMPARE(Found.size(), CellOf.size());
    // Around the grid's cells (beyond their frames): nothing.
    for (int X = Cells.left() - 2; X <= Cells.right() + 2; ++X) {
      QCOMPARE(V->GetCellAt(X, Cells.top() - 2), NoCell);
      QCOMPARE(V->GetCellAt(X, Cells.bottom() + 2), NoCell);
    }
    for (int Y = Cells.top() - 2; Y <= Cells.bottom() + 2; ++Y) {
      QCOMPARE(V->GetCellAt(Cells.left() - 2, Y), NoCell);
      QCOMPARE(V->GetCellAt(Cells.right() + 2, Y), NoCell);
    }
  }

  void resizeListRows_data() {
    QTest::addColumn<bool>("selected");
    QTest::addColumn<bool>("drawDefault");
    QTest::addColumn<bool>("clear");
    QTest::addColumn<bool>("face");
    QTest::addColumn<bool>("text");
    QTest::newRow("selected list: hot face and text") << true << true << true << true << true;
    QTest::newRow("not selected: plain row") << false << true << true << false << true;
    QTest::newRow("OnDrawItem clears DrawDefault: face, no text") << true << false << true << true << false;
    QTest::newRow("OnClearItem refuses: no background, no face") << true << true << false << false << true;
  }
  void resizeListRows() {
    QFETCH(bool, selected);
    QFETCH(bool, drawDefault);
    QFETCH(bool, clear);
    QFETCH(bool, face);
    QFETCH(bool, text);
    TViewFixture F;
    auto* L = F.Add<TvskResizeList>();
    L->Strings()->Add(u"WWWWWW");
    L->Strings()->Add(u"Second");
    auto* Other = F.Add<TTBXItem>();
    Other->SetCaption(u"Other");
    L->OnDrawItem = [&](TObject*, TCanvas*, TRect, int, int, bool& D) { D = drawDefault; };
    L->OnClearItem = [&](TObject*, TCanvas*, TRect, int, int, bool& D) { D = clear; };
    F.Build();
    auto* V = static_cast<TvskResizeListViewer*>(F.ViewerOf(L));
    QCOMPARE(V->ItemHeight(), 22);
    QVERIFY(!L->Hover());
    F.View->Select(V);
    V->SetHoverIndex(0);
    QVERIFY(L->Hover());
    // A new layout while the list is selected (a theme change with the menu open) keeps it hot.
    F.View->UpdatePositions({2, 2});
    QVERIFY(L->Hover());
    // The framework's hover row stays 0 when the pointer moves on to another item.
    if (!selected) F.View->Select(F.ViewerOf(Other));
    QCOMPARE(L->Hover(), selected);
    F.Paint();
    const TRect Row = V->RowRect(0).Offset(F.Bounds(L).Left, F.Bounds(L).Top);
    const QColor Inside = F.At(Row.Right - 4, (Row.Top + Row.Bottom) / 2);
    if (!clear) QCOMPARE(Inside, QColor(Qt::magenta));
    else if (face) QVERIFY(Inside != Slot(clrPopupViewBack));
    else QCOMPARE(Inside, Slot(clrPopupViewBack));
    int TextPixels = 0;
    for (int X = Row.Left + 7; X < Row.Left + 40; ++X)
      for (int Y = Row.Top + 4; Y < Row.Bottom - 4; ++Y)
        if (QColor(F.Image.pixel(X, Y)).lightness() < 100) ++TextPixels;
    QCOMPARE(TextPixels > 0, text);
  }

  void aFullSizeSeparatorRunsAcrossTheMenu() {
    TViewFixture F;
    F.Add<TTBXItem>()->SetCaption(u"Above");
    auto* Sep = F.Add<TvskSeparator>();
    Sep->SetFullSize(true);
    // This local hides the Plain() colour helper for the rest of the function, so expected colours
    // here come from Slot() only.
    auto* Plain = F.Add<TvskSeparator>();
    F.Add<TTBXItem>()->SetCaption(u"Below");
    auto* Hidden = F.Add<TvskSeparator>();
    Hidden->SetFullSize(true);
    // Size 0 wins over full size: the height becomes 0 and not the 2 pixels of Sep.
    Hidden->SetSize(0);
    F.Build();
    const TRect R = F.Bounds(Sep);
    QCOMPARE(R.Height(), 2);
    QCOMPARE(F.Bounds(Plain).Height(), 3);
    QCOMPARE(F.Bounds(Hidden).Height(), 0);
    F.Paint();
    // The left edge, a point in the image column and the last pixel on the right together show
    // that both lines span the full width.
    for (int X : {R.Left, R.Left + 10, R.Right - 1}) {
      QCOMPARE(F.At(X, R.Top), Slot(clrMenuBackAlt));
      QCOMPARE(F.At(X, R.Top + 1), Slot(clrMenuBack));
    }
    // A plain separator leaves the image column alone.
    const TRect P = F.Bounds(Plain);
    QVERIFY(F.At(P.Left + 10, P.Top + 1) != Slot(clrMenuBackAlt));
  }

  void separatorsKeepToTheirRows() {
    // A plain separator's image column lines up with its neighbours'; a full-size separator
    // leaves the last row of the hot item above it alone.
    auto Paint = [](bool WithSeparators, TRect* Above, TRect* Plain) {
      TViewFixture F;
      auto* Item = F.Add<TTBXItem>();
      Item->SetCaption(u"Above, the widest item");  // the same width with or without the rest
      TvskSeparator* Sep = nullptr;
      if (WithSeparators) {
        F.Add<TvskSeparator>()->SetFullSize(true);
        F.Add<TTBXItem>()->SetCaption(u"Between");
        Sep = F.Add<TvskSeparator>();
        F.Add<TTBXItem>()->SetCaption(u"Below");
      }
      F.Build();
      F.View->Select(F.ViewerOf(Item));
      F.Paint();
      *Above = F.Bounds(Item);
      if (Sep) *Plain = F.Bounds(Sep);
      return F.Image;
    };
    TRect Above, Plain, Unused;
    const QImage With = Paint(true, &Above, &Plain);
    const QImage Alone = Paint(false, &Above, &Unused);
    for (int X = Above.Left; X < Above.Right; ++X)
      QCOMPARE(QColor(With.pixel(X, Above.Bottom - 1)), QColor(Alone.pixel(X, Above.Bottom - 1)));
    // The column's edge: clrMenuBackAlt at L + 24 in the separator as in the item below it.
    const int Y = Plain.Top + 1;
    QCOMPARE(QColor(With.pixel(Plain.Left + 24, Y)), Slot(clrMenuBackAlt));
    QCOMPARE(QColor(With.pixel(Plain.Left + 23, Y)), Slot(clrMenuStripBack));
    QCOMPARE(QColor(With.pixel(Plain.Left + 24, Plain.Bottom + 2)), Slot(clrMenuBackAlt));
  }

  void aHotImageLifts() {
    TViewFixture F;
    auto* Images = TImageList::Create(F.Form);
    QImage Icon(16, 16, QImage::Format_ARGB32);
    Icon.fill(qRgb(0, 200, 0));
    Images->Add(Icon);
    TTBXItem* Items[2];
    for (TTBXItem*& I : Items) {
      I = F.Add<TTBXItem>();
      I->SetCaption(u"Item");
      I->SetImages(Images);
      I->SetImageIndex(0);
    }
    F.Build();
    F.View->Select(F.ViewerOf(Items[1]));
    F.Paint();
    auto ImageTopLeft = [&](TTBXItem* I) {
      const TRect B = F.Bounds(I);
      for (int Y = B.Top; Y < B.Bottom; ++Y)
        for (int X = B.Left; X < B.Left + 24; ++X)
          if (F.At(X, Y) == QColor(0, 200, 0)) return QPoint(X - B.Left, Y - B.Top);
      return QPoint(-1, -1);
    };
    const QPoint Plain = ImageTopLeft(Items[0]), Hot = ImageTopLeft(Items[1]);
    QVERIFY(Plain.x() > 0);
    QCOMPARE(Hot, Plain - QPoint(1, 1));
  }

  void colourItemSamples_data() {
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("noColor");
    QTest::addColumn<QColor>("fill");
    QTest::newRow("plain: Color") << false << false << Plain(RGB(0, 128, 0));
    // Both flags are set to show that Automatic takes precedence over NoColor.
    QTest::newRow("automatic and no colour: AutomaticColor") << true << true << Plain(RGB(200, 0, 0));
    // Magenta is the test image's own background, so this row expects the inside of the sample to
    // stay unpainted.
    QTest::newRow("no colour: empty outline") << false << true << QColor(Qt::magenta);
  }
  void colourItemSamples() {
    QFETCH(bool, automatic);
    QFETCH(bool, noColor);
    QFETCH(QColor, fill);
    TViewFixture F;
    auto* I = F.Add<TvskColorItem>();
    I->SetCaption(u"Colour");
    I->SetColor(RGB(0, 128, 0));
    I->SetAutomaticColor(RGB(200, 0, 0));
    I->SetAutomatic(automatic);
    I->SetNoColor(noColor);
    F.Build();
    TTBItemViewer* V = F.ViewerOf(I);
    QCOMPARE(V->ImageSize(), (TSize{16, 16}));
    QImage Img(40, 40, QImage::Format_ARGB32);
    Img.fill(Qt::magenta);
    {
      // The inner block ends the painter before the pixels of Img are read.
      QPainter P(&Img);
      TCanvas C;
      TCanvasPainting Bound(C, P, Rect(0, 0, 40, 40));
      TThemeItemState S{};
      S.Enabled = true;
      // Calls the viewer's image drawing directly, without the rest of the menu row, so the
      // sample's position is known exactly.
      V->DrawItemImage(&C, Rect(10, 10, 26, 26), S);
    }
    QCOMPARE(QColor(Img.pixel(9, 10)), Slot(clrMenuBackAlt));  // outline, one pixel to the left
    QCOMPARE(QColor(Img.pixel(17, 17)), fill);
  }

  void aTitleRepaintsWithoutResizing() {
    TViewFixture F;
    auto* T = F.Add<TvskTitleItem>();
    T->SetCaption(u"Recent");
    F.Build();
    QVERIFY(!(T->ItemStyle() & tbisSelectable));
    QVERIFY(T->ItemStyle() & tbisStretch);
    struct TWatch : ITBItemObserver {
      QList<TTBItemChange> Changes;
      void ItemNotification(TTBCustomItem*, TTBItemChange C, TTBCustomItem*) override { Changes << C; }
    } Watch;
    // Registered only after the layout is built, so the list holds nothing but the caption changes
    // made below.
    F.Group->RegisterNotification(&Watch);
    T->SetCaption(u"A much longer title");
    T->SetCaption(u"A much longer title");
    // Watch is a local that goes away before the fixture frees the group, so it has to be
    // unregistered. This comes before the checks, since a failing QCOMPARE returns at once.
    F.Group->UnregisterNotification(&Watch);
    // One entry for two calls: setting the same caption again notifies nobody. The kind is a plain
    // invalidate even though the new text is much longer.
    QCOMPARE(Watch.Changes, QList<TTBItemChange>{TTBItemChange::tbicInvalidate});
    QCOMPARE(F.ViewerOf(T)->GetCaptionText(), WideString(u"A much longer title"));
  }

  void sizeGripCursorAndHeight() {
    TViewFixture F;
    auto* G = F.Add<TvskSizeGripItem>();
    auto* L = F.Add<TvskResizeList>();
    G->SetItemToResize(L);
    F.Build();
    TTBItemViewer* V = F.ViewerOf(G);
    QCOMPARE(V->BoundsRect().Height(), 11);
    const int W = V->BoundsRect().Width();
    QCOMPARE(V->GetCursor({W - 1, 5}), TCursor::crSizeNWSE);
    // The corner zone is 11 pixels wide, as wide as the grip is high: W - 11 is its first column
    // and W - 12 is already outside.
    QCOMPARE(V->GetCursor({W - 11, 5}), TCursor::crSizeNWSE);
    QCOMPARE(V->GetCursor({W - 12, 5}), TCursor::crDefault);
    G->SetCornerGrip(false);
    // The new height shows up only after another layout pass. Without the corner, the vertical
    // resize cursor applies even at the far left.
    F.View->UpdatePositions({2, 2});
    QCOMPARE(F.ViewerOf(G)->BoundsRect().Height(), 8);
    QCOMPARE(F.ViewerOf(G)->GetCursor({0, 0}), TCursor::crSizeNS);
    QVERIFY(!(G->ItemStyle() & tbisSelectable));
    // The view still has a viewer for the list, so it is dropped before the list is freed. The
    // grip must then forget the list by itself and not keep a dangling pointer.
    F.View.reset();
    L->Free();
    QCOMPARE(G->ItemToResize(), static_cast<TvskResizeList*>(nullptr));
  }

  void editBoxColours() {
    TForm* Form = TForm::Create(nullptr);
    auto* Edit = TvskEdit::Create(Form);
    auto* Other = TEdit::Create(Form);
    Edit->SetParent(Form);
    Other->SetParent(Form);
    Other->SetLeft(150);
    Form->SetBounds(0, 0, 300, 100);
    Form->Show();
    QVERIFY(QTest::qWaitForWindowExposed(Form));
    // The pointer and the focus start elsewhere.
    QCursor::setPos(Form->mapToGlobal(QPoint(250, 90)));
    Form->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form));
    Other->Widget()->setFocus();
    QTRY_VERIFY(!Edit->Focused());
    // Enter and leave events are sent by hand, so the hover state does not depend on when the
    // window system delivers its own.
    QEvent Left(QEvent::Leave);
    QCoreApplication::sendEvent(Edit, &Left);
    QVERIFY(!Edit->Hover());
    QCOMPARE(Edit->Color(), ARGBToColor(clrEditBack));
    // grab() renders the box into a picture. Pixel (0, 0) lies on the frame and (1, 1) is the
    // first one inside it.
    QImage Img = Edit->grab().toImage();
    QCOMPARE(QColor(Img.pixel(0, 0)), Slot(clrEditFrame));
    QCOMPARE(QColor(Img.pixel(1, 1)), Slot(clrEditBack));

    QEnterEvent Enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QCoreApplication::sendEvent(Edit, &Enter);
    QVERIFY(Edit->Hover());
    QCOMPARE(Edit->Color(), ARGBToColor(clrEditBackHot));
    Img = Edit->grab().toImage();
    QCOMPARE(QColor(Img.pixel(0, 0)), Slot(clrEditFrameHot));
    QEvent Leave(QEvent::Leave);
    QCoreApplication::sendEvent(Edit, &Leave);
    QCOMPARE(Edit->Color(), ARGBToColor(clrEditBack));

    // Theme-change steps 1 and 3 leave the box alone; step 2 refreshes it.
    Edit->SetColor(clRed);
    Edit->ThemeChanged(tcsBeforeChange);
    Edit->ThemeChanged(tcsAfterChange);
    QCOMPARE(Edit->Color(), clRed);
    Edit->ThemeChanged(tcsChanged);
    QCOMPARE(Edit->Color(), ARGBToColor(clrEditBack));

    // Focus alone makes it hot; the pointer entering then changes nothing.
    Edit->Widget()->setFocus();
    // Focus changes may need the event loop, so this waits for the state and does not test it just
    // once.
    QTRY_VERIFY(Edit->Focused());
    QCOMPARE(Edit->Color(), ARGBToColor(clrEditBackHot));
    Edit->SetColor(clRed);
    QCoreApplication::sendEvent(Edit, &Enter);
    QVERIFY(Edit->Hover());
    QCOMPARE(Edit->Color(), clRed);
    Img = Edit->grab().toImage();
    QCOMPARE(QColor(Img.pixel(0, 0)), Slot(clrEditFrameHot));
    Other->Widget()->setFocus();
    QTRY_VERIFY(!Edit->Focused());
    // Losing focus reapplies the colours, which replaces the red marker. The hover flag alone is
    // enough to keep them hot.
    QCOMPARE(Edit->Color(), ARGBToColor(clrEditBackHot));  // the pointer is still over it

    // Disabled: the disabled colours, and the hover flag goes at the next frame paint.
    Edit->SetEnabled(false);
    QCOMPARE(Edit->Color(), ARGBToColor(clrEditBackDisabled));
    // The background changed as soon as the box was disabled, but the hover flag is cleared by
    // painting. This grab is that paint, so the Hover() check has to come after it.
    Img = Edit->grab().toImage();
    QCOMPARE(QColor(Img.pixel(0, 0)), Slot(clrEditFrameDisabled));
    QVERIFY(!Edit->Hover());
    Form->Free();
  }
};

// Supplies main() with the application object that the widget test needs. The test class is
// defined in a .cpp file, so its moc output has to be included after it.
QTEST_MAIN(TstMenuItems)
#include "tst_menuitems.moc"

// veskribbon gallery -o FILE.png: one labelled picture of the ribbon's look for review: every
// glyph (at its size and enlarged), both panel backgrounds, and the large, small and grouped
// button faces of the menu theme in every state, painted headless.
//
// Sections: layout · glyphs · panels · faces · command.

#include "Command.h"
#include "Output.h"

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/TBXVeskRibbonTheme.h>
#include <VeskRibbon/VeskGraphUtils.h>
#include <VeskRibbon/VeskRibbon.h>
#include <VeskRibbon/VeskRibbonColors.h>
#include <VeskRibbon/VeskRibbonColorsManager.h>

#include <QFont>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

namespace vesk::tool {
namespace {

// ---------------------------------------------------------------------------
// Layout
// ---------------------------------------------------------------------------

enum {
  // Pixel sizes and positions that are matched by hand. Sixteen face columns end at 12 + 84 + 16 *
  // 76 = 1312 of 1320, so another state needs a wider picture. The face rows start at 358 + 42 =
  // 400 and end at 560, which leaves room for the note below them.
  PictureWidth = 1320,
  PictureHeight = 610,
  Margin = 12,
  TitleHeight = 20,
  // glyphs
  GlyphTop = 34,
  // The least distance between two glyphs; PaintGlyphs moves further for wide ones.
  GlyphCell = 150,
  // The section title in PaintGlyphs spells out "6x" as text and must change with this.
  GlyphZoom = 6,
  // panels
  PanelTop = 214,
  PanelWidth = 560,
  PanelHeight = 93,
  // faces
  FaceTop = 358,
  FaceLabelWidth = 84,
  FaceColumn = 76,
  FaceHeaderHeight = 42,
  LargeRowHeight = 80,
  SmallRowHeight = 40,
  LargeWidth = 44,
  LargeHeight = 66,
  SmallWidth = 68,
  SmallHeight = 22,
  GroupWidth = 40,
  GroupHeight = 22,
};

QString Q(const char* S) { return QString::fromUtf8(S); }

/// Draws a label in the gallery's own font.
void Label(QPainter& P, int X, int Y, int W, int H, const QString& Text, int Flags = Qt::AlignLeft | Qt::AlignTop,
           int PointSize = 8, bool Bold = false) {
  QFont F(QStringLiteral("Sans Serif"));
  // A size in pixels keeps the text in step with the fixed pixel layout: the default 8 gives 11
  // pixels.
  F.setPixelSize(PointSize + 3);
  F.setBold(Bold);
  // The caller's font and pen come back at the end, so a label does not affect what is drawn next.
  P.save();
  P.setFont(F);
  P.setPen(QColor(40, 40, 40));
  P.drawText(QRect(X, Y, W, H), Flags | Qt::TextWordWrap, Text);
  P.restore();
}

void Title(QPainter& P, int Y, const QString& Text) { Label(P, Margin, Y, PictureWidth, TitleHeight, Text, Qt::AlignLeft, 10, true); }

/// Runs Draw on a graphics object bound to a canvas on the painter.
void WithGraphics(TCanvas& Canvas, const std::function<void(TGraphics&)>& Draw) {
  // The graphics object ends with this call, so Draw must not keep the reference. Settings made on
  // it, such as smoothing, have to be made again in each call.
  TGraphics G(&Canvas);
  Draw(G);
}

// ---------------------------------------------------------------------------
// Glyphs
// ---------------------------------------------------------------------------

struct TGlyph {
  const char* Name;
  QSize Box;  // the glyph's rectangle
  // Fills the whole tile behind the glyph, so it is given with full alpha.
  TARGB Back;
  std::function<void(TGraphics&, const TRect&)> Draw;
};

// Paints each glyph once into a small image and shows that image twice, so the enlarged copy has
// the very pixels of the small one instead of a glyph drawn anew at a larger size.
void PaintGlyphs(QPainter& P) {
  Title(P, GlyphTop - 22, Q("Glyphs (actual size, and enlarged 6x with the glyph rectangle outlined)"));
  // The OR sets alpha to 255 whatever the slot holds there, so the tiles are filled with an opaque
  // colour.
  const TARGB LauncherBack = clrChunkCaptionBand2 | 0xFF000000, Panel = clrPanelBodyMiddle | 0xFF000000;
  const TARGB GripBack = clrGripBand2 | 0xFF000000, Menu = clrMenuStripBack | 0xFF000000;
  const std::vector<TGlyph> Glyphs = {
      {"dialog launcher (8 x 8)", {8, 8}, LauncherBack,
       [](TGraphics& G, const TRect& R) { DrawDialogLauncher(G, R, 0xFFFFFFFF, clrLauncherGlyph); }},
      {"drop arrow (6 x 5 box)", {6, 5}, Panel,
       [](TGraphics& G, const TRect& R) { DrawDropArrow(G, R, clrItemArrowShadow, clrItemArrow); }},
      {"check mark (12 x 12)", {12, 12}, 0xFFFFFFFF,
       [](TGraphics& G, const TRect& R) {
         G.SetSmoothingMode(smHighQuality);
         DrawCheckMark(G, R, ColorWithAlpha(170, clrCheckMarkHighlight), clrCheckMark);
       }},
      {"menu check mark (16 x 16)", {16, 16}, Menu,
       [](TGraphics& G, const TRect& R) {
         G.SetSmoothingMode(smHighQuality);
         DrawMenuCheckMark(G, R, clrMenuArrowShadow, clrMenuArrow);
       }},
      {"radio dot (16 x 16)", {16, 16}, Menu,
       [](TGraphics& G, const TRect& R) {
         G.SetSmoothingMode(smHighQuality);
         DrawRadioDot(G, R, clrMenuArrowShadow, clrMenuArrow);
       }},
      {"grip dot (4 x 4)", {4, 4}, GripBack,
       [](TGraphics& G, const TRect& R) { DrawGripDot(G, R.Left, R.Top, clrGripDotsLight, clrGripDots, false); }},
      {"grip row (22 x 8)", {22, 8}, GripBack,
       [](TGraphics& G, const TRect& R) { DrawGripRow(G, R, clrGripDotsLight, clrGripDots); }},
      {"size grip (12 x 11)", {12, 11}, GripBack,
       [](TGraphics& G, const TRect& R) { DrawSizeGrip(G, R, clrGripDotsLight, clrGripDots); }},
  };
  int X = Margin;
  for (const TGlyph& Gl : Glyphs) {
    // draw the glyph into a small tile with a 2-pixel border of its background
    const QSize Tile = Gl.Box + QSize(4, 4);
    QImage Small(Tile, QImage::Format_ARGB32);
    Small.fill(QColor::fromRgba(Gl.Back));
    {
      // The painter and its canvas binding end with this block, before Small is drawn into the
      // picture. Their order matters too: Bound is destroyed first, while the canvas and painter
      // it refers to still exist.
      QPainter SP(&Small);
      TCanvas Canvas;
      TCanvasPainting Bound(Canvas, SP, Rect(0, 0, Tile.width(), Tile.height()));
      // The glyph's rectangle starts at 2,2 to leave the border free: an 8 x 8 glyph gets 2,2 to
      // 10,10 in a 12 x 12 tile. Paint that strays up to two pixels outside the rectangle stays
      // visible.
      WithGraphics(Canvas, [&](TGraphics& G) { Gl.Draw(G, Rect(2, 2, 2 + Gl.Box.width(), 2 + Gl.Box.height())); });
    }
    Label(P, X, GlyphTop, GlyphCell - 8, 30, Q(Gl.Name));
    P.drawImage(X, GlyphTop + 30, Small);
    const int ZX = X + Tile.width() + 8, ZY = GlyphTop + 30;
    // The target is a whole multiple of the tile, so each source pixel covers a 6 x 6 block; a 12
    // x 12 tile fills 72 x 72.
    P.drawImage(QRect(ZX, ZY, Tile.width() * GlyphZoom, Tile.height() * GlyphZoom), Small);
    // Partly transparent, so the glyph's edge pixels still show under the outline.
    P.setPen(QColor(255, 0, 0, 110));
    P.setBrush(Qt::NoBrush);
    // A one-pixel pen covers one pixel more than the width passed to drawRect, hence the - 1: for
    // an 8-pixel box, 47 draws an outline 48 pixels wide. The offset of 2 * GlyphZoom is the
    // tile's border, enlarged.
    P.drawRect(ZX + 2 * GlyphZoom, ZY + 2 * GlyphZoom, Gl.Box.width() * GlyphZoom - 1, Gl.Box.height() * GlyphZoom - 1);
    // Both copies together are GlyphZoom + 1 tiles wide, and 20 covers the gap of 8 between them
    // plus space after them. The 22-pixel grip row needs 26 * 7 + 20 = 202, while the 8-pixel
    // launcher needs only 104 and gets the 150 of a cell.
    X += std::max<int>(GlyphCell, Tile.width() * (GlyphZoom + 1) + 20);
  }
}

// ---------------------------------------------------------------------------
// Panels
// ---------------------------------------------------------------------------

void PaintPanels(QPainter& P, TCanvas& Canvas) {
  Title(P, PanelTop - 22, Q("Panel backgrounds with the panel outline (plain, and for a contextual tab)"));
  const TARGB Context = 0xFFE8A33C;  // an orange context colour
  for (int I = 0; I < 2; ++I) {
    // The two panels start at x = 12 and x = 612 and share one row.
    const TRect R = Bounds(Margin + I * (PanelWidth + 40), PanelTop + 18, PanelWidth, PanelHeight);
    Label(P, R.Left, PanelTop, PanelWidth, 18, I ? Q("PaintContextPanelBackground (context colour orange)") : Q("PaintPanelBackground"));
    WithGraphics(Canvas, [&](TGraphics& G) {
      // The ribbon colour reaches two pixels past the panel on each side, so the outline's
      // smoothed edges blend with it and not with the picture's grey. It has to be painted before
      // the panel.
      G.FillRectangle(TSolidBrush(clrRibbonBackground | 0xFF000000), R.Left - 2, R.Top - 2, R.Width() + 4, R.Height() + 4);
      G.SetSmoothingMode(smHighQuality);
      if (I) PaintContextPanelBackground(G, R, Context);
      else PaintPanelBackground(G, R);
      DrawPanelOutline(G, TGPPen(I ? clrPanelShade : clrPanelBorder), R);
    });
  }
}

// ---------------------------------------------------------------------------
// Faces
// ---------------------------------------------------------------------------

/// One column of the face table: a state and how each kind of button shows it.
struct TFaceState {
  // FaceStates fills this struct by position, so the order of the fields is part of its table.
  // Fields left out of a row take the defaults given here.
  const char* Name;
  bool Enabled = true;
  bool Down = false;
  bool Hot = false;
  bool Checked = false;
  // Holds only the drop-down and split bits; StateOf adds the bit for the kind of button.
  uint32_t Flags = 0;
  bool Large = true;  // the large variant applies (combo-large is for small and grouped only)
};

std::vector<TFaceState> FaceStates() {
  // Each set contains the one before it: Combo includes Split, which includes the drop-down bit.
  // PaintFaces relies on this when it tests tifDropDown alone to decide about the arrow.
  const uint32_t Drop = tifDropDown, Split = tifDropDown | tifSplit, Combo = Split | tifComboPartLarge;
  return {
      {"plain (no face)"},
      {"hot", true, false, true},
      {"pressed", true, true, true},
      {"drop-down open (as checked)", true, true, true, false, Drop},
      {"checked", true, false, false, true},
      {"checked and hot", true, false, true, true},
      {"split: main part hot", true, false, true, false, Split},
      {"split: drop part hot", true, false, true, false, Split | tifDropPartHot},
      {"split: main part pressed", true, true, true, false, Split},
      {"split: drop part pressed", true, true, true, false, Split | tifDropPartPressed | tifDropPartHot},
      {"split checked: main hot", true, false, true, true, Split},
      {"split checked: drop hot", true, false, true, true, Split | tifDropPartHot},
      {"combo-large: main hot", true, false, true, false, Combo, false},
      {"combo-large: drop hot", true, false, true, false, Combo | tifDropPartHot, false},
      {"combo-large: drop pressed", true, true, true, false, Combo | tifDropPartPressed | tifDropPartHot, false},
      {"disabled (hot)", false, false, true},
  };
}

// Converts a table row for DrawItemFace. KindFlag picks the variant: tifLargeRibbonItem for large,
// tifGroupMember for grouped and 0 for small, so one row serves all three.
TThemeItemState StateOf(const TFaceState& F, uint32_t KindFlag) {
  TThemeItemState S{};
  S.Enabled = F.Enabled;
  S.Down = F.Down;
  S.Hover = F.Hot ? thHot : thNone;
  S.Checked = F.Checked;
  S.ItemFlags = F.Flags | KindFlag;
  // This only tells the theme that the item has an image; DrawIcon paints the picture afterwards.
  S.HasImage = true;
  S.ImageCX = 16;
  S.ImageCY = 16;
  return S;
}

/// A stand-in for an item image: a rounded square with a white stripe.
void DrawIcon(TGraphics& G, int X, int Y, int Size, bool Enabled) {
  const TARGB Fill = Enabled ? 0xFF3F7FCF : 0xFFB0B0B0;
  TSmoothingScope AntiAliased(G, smHighQuality);
  FillRoundRect(G, TSolidBrush(Fill), X + 0.5, Y + 0.5, Size - 2, Size - 2, Size / 6.0);
  // The stripe is half as wide as the icon and centred: at size 16 it starts 4 pixels in and 7
  // down, 8 wide and 2 high.
  G.FillRectangle(TSolidBrush(0xC0FFFFFF), X + Size / 4.0, Y + Size / 2.0 - 1, Size / 2.0, 2);
}

// Paints one column for each state, with the three kinds of button below each other. The
// background band and row labels come first, because later paint covers earlier paint.
void PaintFaces(QPainter& P, TCanvas& Canvas, const TFont& Font) {
  Title(P, FaceTop - 22, Q("Button faces of the menu theme (DrawLargeFace, DrawSmallFace, DrawGroupFace) in every state"));
  // The cast gives null when there is no current theme or it is of another class; then only the
  // section title is painted. RunGallery selects the theme beforehand.
  auto* Theme = dynamic_cast<TvskTBXTheme*>(CurrentTheme());
  if (!Theme) return;
  const std::vector<TFaceState> States = FaceStates();
  const int TableTop = FaceTop + FaceHeaderHeight;
  // The width follows the number of states, but PictureWidth does not.
  const int TableWidth = FaceLabelWidth + FaceColumn * int(States.size());
  const int Rows[3] = {LargeRowHeight, SmallRowHeight, SmallRowHeight};
  const char* RowNames[3] = {"large", "small", "grouped"};

  // a chunk-coloured band behind the faces, as in a ribbon
  WithGraphics(Canvas, [&](TGraphics& G) {
    G.FillRectangle(TSolidBrush(clrPanelBodyMiddle | 0xFF000000), Margin + FaceLabelWidth, TableTop,
                    TableWidth - FaceLabelWidth, LargeRowHeight + 2 * SmallRowHeight);
  });
  int Y = TableTop;
  for (int Row = 0; Row < 3; ++Row) {
    Label(P, Margin, Y, FaceLabelWidth - 6, Rows[Row], Q(RowNames[Row]), Qt::AlignLeft | Qt::AlignVCenter, 9, true);
    Y += Rows[Row];
  }

  for (size_t I = 0; I < States.size(); ++I) {
    const TFaceState& F = States[I];
    const int CX = Margin + FaceLabelWidth + int(I) * FaceColumn;
    Label(P, CX + 2, FaceTop, FaceColumn - 4, FaceHeaderHeight, Q(F.Name), Qt::AlignHCenter | Qt::AlignBottom);
    const bool Split = (F.Flags & tifSplit) != 0, DropDown = (F.Flags & tifDropDown) != 0;
    // A fresh item for each column, so no flag carries over from the previous state. The large and
    // small buttons share it and change only the text. It keeps a pointer to Font, which outlives
    // it here.
    TCaptionItem Caption;
    Caption.Font = &Font;
    Caption.IsChunkItem = true;
    Caption.Enabled = F.Enabled;
    Caption.DropDown = DropDown;
    Caption.ComboPart = Split;
    Caption.ComboPartLarge = (F.Flags & tifComboPartLarge) != 0;
    Caption.ShowDropArrow = DropDown;

    // large
    if (F.Large) {
      // Centres the face in its cell: (76 - 44) / 2 = 16 pixels from the left and (80 - 66) / 2 =
      // 7 from the top.
      const TRect R = Bounds(CX + (FaceColumn - LargeWidth) / 2, TableTop + (LargeRowHeight - LargeHeight) / 2,
                             LargeWidth, LargeHeight);
      // The face goes first, since the icon and caption are painted on top of it.
      Theme->DrawItemFace(&Canvas, R, StateOf(F, tifLargeRibbonItem));
      WithGraphics(Canvas, [&](TGraphics& G) {
        DrawIcon(G, R.Left + (LargeWidth - 32) / 2, R.Top + 3, 32, F.Enabled);
        Caption.Caption = u"Paste";
        // The caption gets the bottom 27 of the 66 pixels, from 39 down; the icon above it ends at
        // 3 + 32 = 35.
        DrawLargeCaption(Caption, G, {R.Left, R.Bottom - 27, R.Right, R.Bottom});
      });
    } else {
      // Fills the cell of the combo-large states, so the empty place does not look like a failed
      // drawing.
      Label(P, CX, TableTop, FaceColumn, LargeRowHeight, Q("(small and grouped only)"), Qt::AlignCenter);
    }

    // small: image, caption, and the drop arrow of a drop-down
    const int SmallTop = TableTop + LargeRowHeight + (SmallRowHeight - SmallHeight) / 2;
    const TRect S = Bounds(CX + (FaceColumn - SmallWidth) / 2, SmallTop, SmallWidth, SmallHeight);
    Theme->DrawItemFace(&Canvas, S, StateOf(F, 0));
    WithGraphics(Canvas, [&](TGraphics& G) {
      DrawIcon(G, S.Left + 3, S.Top + 3, 16, F.Enabled);
      Caption.Caption = u"Copy";
      // The text starts at 22: 3 pixels of margin, 16 of icon and 3 of gap.
      DrawItemCaption(Caption, G, {S.Left + 22, S.Top, S.Right, S.Bottom});
      if (DropDown) {
        // With a height of 22 this is 1 + 8 = 9 pixels below the top; the arrow's box is 5 wide
        // and 4 high, ending 4 pixels from the right edge.
        const int Top = S.Top + 1 + (SmallHeight - 6) / 2;
        DrawDropArrow(G, {S.Right - 9, Top, S.Right - 4, Top + 4}, clrItemArrowShadow,
                      F.Enabled ? clrItemArrow : clrItemArrowDisabled);
      }
    });

    // grouped: image and arrow only
    const int GroupTop = TableTop + LargeRowHeight + SmallRowHeight + (SmallRowHeight - GroupHeight) / 2;
    const TRect Gr = Bounds(CX + (FaceColumn - GroupWidth) / 2, GroupTop, GroupWidth, GroupHeight);
    // A separate copy, because SplitPart is set for the grouped button only.
    TThemeItemState GS = StateOf(F, tifGroupMember);
    GS.SplitPart = 1;
    Theme->DrawItemFace(&Canvas, Gr, GS);
    WithGraphics(Canvas, [&](TGraphics& G) {
      DrawIcon(G, Gr.Left + 4, Gr.Top + 3, 16, F.Enabled);
      if (DropDown) {
        const int Top = Gr.Top + 1 + (GroupHeight - 6) / 2;
        DrawDropArrow(G, {Gr.Right - 9, Top, Gr.Right - 4, Top + 4}, clrItemArrowShadow,
                      F.Enabled ? clrItemArrow : clrItemArrowDisabled);
      }
    });
  }
  Label(P, Margin, TableTop + LargeRowHeight + 2 * SmallRowHeight + 8, TableWidth, 20,
        Q("Grouped faces fill their rectangle inset by one pixel with white first; the ribbon frames a group around them."));
}

// ---------------------------------------------------------------------------
// Command
// ---------------------------------------------------------------------------

int RunGallery(const TArgs& Args) {
  std::string Out;
  bool Defaults = false;
  for (size_t I = 0; I < Args.size(); ++I) {
    if (Args[I] == "-o" && I + 1 < Args.size() && Out.empty()) Out = Args[++I];
    else if (Args[I] == "--defaults") Defaults = true;
    else return UsageError("gallery: unknown or repeated argument '" + Args[I] + "'");
  }
  if (Out.empty()) return UsageError("gallery needs -o FILE.png");

  InitializeRibbonSuite();
  if (Defaults) {
    GetColorsManager()->ResetDefaults();
    DefaultMenuThemeColors();
  }
  if (!TBXSetTheme(VeskRibbonThemeName)) {
    std::fprintf(stderr, "veskribbon: gallery: the VeskRibbon theme is not registered\n");
    return 1;
  }

  QImage Image(PictureWidth, PictureHeight, QImage::Format_ARGB32);
  Image.fill(QColor(250, 250, 250));
  {
    QPainter P(&Image);
    TCanvas Canvas;
    TCanvasPainting Bound(Canvas, P, Rect(0, 0, PictureWidth, PictureHeight));
    TFont Font;  // the ribbon's default font
    Label(P, Margin, 2, PictureWidth - 2 * Margin, 14,
          Defaults ? Q("Colour scheme: the slot defaults") : Q("Colour scheme: the start-up base colour"),
          Qt::AlignRight | Qt::AlignTop);
    try {
      PaintGlyphs(P);
      PaintPanels(P, Canvas);
      PaintFaces(P, Canvas, Font);
    } catch (const Exception& E) {
      std::fprintf(stderr, "veskribbon: gallery: %s\n", E.what());
      return 1;
    }
  }
  if (!WritePng(Out, Image)) return 1;
  return 0;
}

// A namespace-scope object: its constructor passes the name, usage text and procedure on during
// static initialisation, so no central list has to name RunGallery.
const TCommandRegistration Registration("gallery", "-o FILE.png [--defaults]   a labelled picture of glyphs, panels and button faces",
                                        RunGallery);

}  // namespace
}  // namespace vesk::tool

// Sections: shared objects · life and registration · queries · views and docks · items ·
// menus and popups · separators · status bar · metrics and flags · faces and colours.

#include <VeskRibbon/TBXVeskRibbonTheme.h>

#include <VeskRibbon/Graphics.h>
#include <VeskRibbon/ImgList.h>
#include <VeskRibbon/PictureCache.h>
#include "TBXVeskRibbonTheme_p.h"
#include <VeskRibbon/VeskGraphUtils.h>
#include <VeskRibbon/VeskRibbonColors.h>

#include <memory>

namespace vesk {

namespace {

// Paints toolbars, docks, menus, edit fields, separators and the status bar in the ribbon's
// colours, and answers the toolkit's questions about margins, sizes and colours. Drawing passes
// CanDraw before it touches the canvas, then opens a TGraphics for the length of the call or of a
// block. No method holds a TGraphics while it calls another that opens one on the same canvas,
// which explains several inner blocks and the order of steps. Item faces are sorted by flags and
// end in DrawFace. Theme objects share one TThemeShared, which lives from the first constructor to
// the last destructor.
constexpr TARGB White = 0xFFFFFFFF;

TARGB A(uint8_t Alpha, TARGB Color) { return ColorWithAlpha(Alpha, Color); }
// Forces full alpha by setting the top byte: 0x80123456 becomes 0xFF123456. Slots used as platform
// colours thus paint solid even if they carry transparency.
TARGB Opaque(TARGB Color) { return Color | 0xFF000000; }
/// The platform colour of a slot (its alpha dropped).
TColor PC(TARGB Slot) { return ARGBToColor(Slot); }

/// Halves a size, rounding down also below zero (a degenerate rectangle stays near its edge).
constexpr int Half(int V) { return V >> 1; }

/// Whether an operation can draw: a missing canvas is an error, an unbound one draws nothing,
/// as with the canvas's own drawing.
bool CanDraw(const TCanvas* Canvas, const char16_t* Operation) {
  // Operation completes the message, for example "TTBXVeskRibbonTheme.DrawItemText: no canvas".
  // Callers must return at once on false.
  if (!Canvas) throw Exception(WideString(u"TTBXVeskRibbonTheme.") + Operation + u": no canvas");
  return Canvas->IsPainting();
}

/// A one-pixel pixel-exact line from (X1, Y1) to (X2, Y2) that leaves out its end point, as
/// the canvas's move-to / line-to draws.
void CanvasLine(TGraphics& G, TARGB Color, int X1, int Y1, int X2, int Y2) {
  // A line without length has no pixel left once its end point is dropped. Without this return the
  // end would not be pulled back and one pixel would be drawn.
  if (X1 == X2 && Y1 == Y2) return;
  // Each axis moves the end one pixel back towards the start, because DrawLine paints its end
  // point too. From X 5 to 10 the end becomes 9; from 10 to 5 it becomes 6; an axis that does not
  // change stays as it is.
  const int EX = X2 - (X2 > X1) + (X2 < X1), EY = Y2 - (Y2 > Y1) + (Y2 < Y1);
  TSmoothingScope PixelExact(G, smHighSpeed);
  G.DrawLine(TGPPen(Opaque(Color)), X1, Y1, EX, EY);
}

/// Fills the rectangle (left, top, right, bottom) in a platform colour, pixel-exact.
void FillRect(TGraphics& G, const TRect& R, TARGB Color) {
  TSmoothingScope PixelExact(G, smHighSpeed);
  G.FillRectangle(TSolidBrush(Opaque(Color)), R.Left, R.Top, R.Width(), R.Height());
}

/// The shared painting objects and the number of theme objects that use them.
std::unique_ptr<TThemeShared> Shared;
// A plain counter without a lock, so theme objects have to be created and destroyed on one thread.
int InstanceCount = 0;

}  // namespace

// ---------------------------------------------------------------------------
// Shared objects
// ---------------------------------------------------------------------------

TThemeShared& ThemeShared() {
  // The reference is good only until the last theme object goes; fetch it again for each use
  // instead of keeping it.
  if (!Shared) throw Exception(u"The ribbon menu theme's painting objects exist only while a theme object does");
  return *Shared;
}

int VeskRibbonThemeInstanceCount() { return InstanceCount; }

// ---------------------------------------------------------------------------
// Life and registration
// ---------------------------------------------------------------------------

TTBXVeskRibbonTheme::TTBXVeskRibbonTheme(const WideString& Name) : TvskTBXTheme(Name) {
  // The shared objects are made before the count goes up, so if making them throws, the count
  // still says that none exist and the next constructor tries again.
  if (InstanceCount == 0) Shared = std::make_unique<TThemeShared>();
  ++InstanceCount;
  AddSystemChangeNotification(this);
}

TTBXVeskRibbonTheme::~TTBXVeskRibbonTheme() {
  // Notifications stop first, so that no SystemChanged call can reach an object that is being
  // taken apart. Going from two themes to one keeps the shared objects; going from one to none
  // frees them.
  RemoveSystemChangeNotification(this);
  if (--InstanceCount == 0) Shared.reset();
}

void RegisterVeskRibbonTheme() { RegisterTBXTheme<TTBXVeskRibbonTheme>(VeskRibbonThemeName); }

// Other steps of a system change are ignored; the colours are reset at the system settings step
// alone.
void TTBXVeskRibbonTheme::SystemChanged(int Step) {
  if (Step == scsSystemSettings) ResetThemeColors();
}

void TTBXVeskRibbonTheme::ResetThemeColors() { DefaultMenuThemeColors(); }

// ---------------------------------------------------------------------------
// Queries
// ---------------------------------------------------------------------------

TPoint TTBXVeskRibbonTheme::QueryImageShift(const TThemeItemState& State) const {
  // a hot image lifts up and left, unless the item is checked or held down
  if (State.Enabled && State.Hover != thNone && !State.Checked && (!State.Down || State.PopupParent)) return {-1, -1};
  // Disabled, unhovered and checked items end here, and so does a held item that is no popup
  // parent. A hovered item held down as the parent of an open popup still lifts.
  return {0, 0};
}

TColor TTBXVeskRibbonTheme::QueryItemBackColor(const TThemeItemState& State) const {
  // Items that are no edit field get one colour in every state. For edit fields Enabled is tested
  // before Hover, so a disabled field under the mouse stays in its disabled colour, the same order
  // as in DrawEditBorder.
  if (!(State.ItemFlags & tifEditField)) return PC(clrMenuItemBack);
  if (!State.Enabled) return PC(clrEditBackDisabled);
  return PC(State.Hover != thNone ? clrEditBackHot : clrEditBack);
}

TColor TTBXVeskRibbonTheme::QueryItemTextColor(const TThemeItemState& State) const {
  return PC(State.Enabled ? clrMenuText : clrMenuTextDisabled);
}

// The state plays no part. DrawItemImage measures the brightness of this colour to choose how a
// disabled picture is drawn, so changing it can change that choice too.
TColor TTBXVeskRibbonTheme::QueryImageBackColor(const TThemeItemState&) const { return PC(clrMenuHighlight); }

TThemeMargins TTBXVeskRibbonTheme::QueryMarginSet(int MarginKind) const {
  switch (MarginKind) {
    case tmkToolbarItem: return {2, 2, 2, 2};
    case tmkPopupItem: return {1, 3, 4, 4};
    case tmkStatusBarPanel: return {2, 2, 2, 2};
    default: return {0, 0, 0, 0};
  }
}

int TTBXVeskRibbonTheme::QueryPopupShadow() const { return tpsSystem; }

TSize TTBXVeskRibbonTheme::QueryViewBorder(uint32_t) const { return {2, 2}; }

TColor TTBXVeskRibbonTheme::QueryViewBackColor(uint32_t ViewKind) const {
  constexpr TColor ToolbarGreen = 0x008000;  // toolbars paint their own background
  // Toolbar is tested before popup, so a kind with both bits counts as a toolbar.
  // DrawViewBackground returns before it would ask for this colour, so it does not paint the green
  // itself.
  if (ViewKind & tvkToolbar) return ToolbarGreen;
  if (ViewKind & tvkPopup) return PC(clrPopupViewBack);
  return PC(clrEditBack);
}

TThemeMargins TTBXVeskRibbonTheme::QueryViewMargins(uint32_t) const { return {0, 0, 0, 0}; }

// ---------------------------------------------------------------------------
// Views and docks
// ---------------------------------------------------------------------------

void TTBXVeskRibbonTheme::DrawViewBackground(TCanvas* Canvas, const TRect& ARect, bool Transparent,
                                             uint32_t ViewKind) {
  if (!CanDraw(Canvas, u"DrawViewBackground")) return;
  if (ViewKind & tvkToolbar) {
    // A transparent toolbar draws nothing here and lets what is already on the canvas show
    // through; an opaque one paints the dock's gradient in its own rectangle.
    if (!Transparent) DrawDockBackground(Canvas, ARect);
    return;
  }
  TGraphics G(Canvas);
  if (ViewKind & tvkPopup) FillRect(G, ARect, ColorToARGB(QueryViewBackColor(ViewKind)));
  else FillRect(G, ARect, clrChunkHotOutlineTop);
}

void TTBXVeskRibbonTheme::DrawDockBackground(TCanvas* Canvas, const TRect& ARect) {
  if (!CanDraw(Canvas, u"DrawDockBackground")) return;
  TGraphics G(Canvas);
  G.SetSmoothingMode(smHighQuality);
  const int L = ARect.Left, T = ARect.Top;
  // Both gradient points share one X, so the colour changes from top to bottom only. Fill and
  // gradient begin one pixel above and left of the rectangle: for top 0 and bottom 30 both run
  // from -1 to 30.
  G.FillRectangle(TLinearGradientBrush({double(L - 1), double(T - 1)}, {double(L - 1), double(ARect.Bottom)},
                                       clrMenuGradient1, clrMenuGradient2),
                  L - 1, T - 1, ARect.Width() + 1, ARect.Height() + 1);
}

void TTBXVeskRibbonTheme::DrawToolbarFrame(TCanvas* Canvas, const TRect& ARect) {
  if (!CanDraw(Canvas, u"DrawToolbarFrame")) return;
  TGraphics G(Canvas);
  G.SetSmoothingMode(smHighQuality);
  const int L = ARect.Left, T = ARect.Top, W = ARect.Width(), H = ARect.Height();
  G.FillRectangle(CreateMidBlendBrush({double(L), double(T)}, {double(L), double(ARect.Bottom)}, 0.4,
                                      clrChunkHotCaptionBand1, clrChunkOutlineTop, clrChunkOutlineBottom),
                  L, T, W, H);
  DrawRoundRect(G, TGPPen(clrMenuHighlight), L + 1, T + 1, W - 2, H - 2, 2);
  DrawRoundRect(G, TGPPen(clrMenuPanelLine), L, T, W - 2, H - 2, 2);
}

void TTBXVeskRibbonTheme::DrawFloatingToolbarFrame(TCanvas* Canvas, const TRect& ARect) {
  DrawToolbarFrame(Canvas, ARect);
}

void TTBXVeskRibbonTheme::DrawWindowBorder(TCanvas* Canvas, const TRect& ARect, const TThemeWindowFrame& Frame) {
  if (!CanDraw(Canvas, u"DrawWindowBorder")) return;
  // An empty rectangle would give the outline below a negative width or height.
  if (ARect.IsEmpty()) return;
  TGraphics G(Canvas);
  TSmoothingScope PixelExact(G, smHighSpeed);
  // The canvas's current brush works as a switch: with a clear brush only the frame is drawn and
  // the inside keeps its pixels.
  if (Canvas->Brush()->Style() != TBrushStyle::bsClear) FillRect(G, ARect, clrMenuBack);
  // An outline covers its far edge as well, hence the minus one: 100 pixels from 0 cover columns 0
  // to 99. The frame of an inactive window has the colour of the fill and merges with it.
  G.DrawRectangle(TGPPen(Opaque(Frame.Active ? clrMenuBackAlt : clrMenuBack)), ARect.Left, ARect.Top,
                  ARect.Width() - 1, ARect.Height() - 1);
}

// Fills the entire rectangle and not just its edge, so the panel's contents have to be painted
// afterwards.
void TTBXVeskRibbonTheme::DrawPanelBorder(TCanvas* Canvas, const TRect& ARect) {
  if (!CanDraw(Canvas, u"DrawPanelBorder")) return;
  TGraphics G(Canvas);
  FillRect(G, ARect, clrMenuFrame);
}

// ---------------------------------------------------------------------------
// Items
// ---------------------------------------------------------------------------

void TTBXVeskRibbonTheme::DrawItemFace(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) {
  // The large flag wins over group membership when an item has both. The canvas is checked in the
  // face methods, so there is no check here.
  if (State.ItemFlags & tifLargeRibbonItem) DrawLargeFace(Canvas, ARect, State);
  else if (State.ItemFlags & tifGroupMember) DrawGroupFace(Canvas, ARect, State);
  else DrawSmallFace(Canvas, ARect, State);
}

void TTBXVeskRibbonTheme::DrawItemText(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State,
                                       const WideString& Caption, uint32_t Format, bool Rotated) {
  if (!CanDraw(Canvas, u"DrawItemText")) return;
  Canvas->Brush()->SetStyle(TBrushStyle::bsClear);
  {
    TGraphics G(Canvas);
    const TARGB Color = ColorToARGB(QueryItemTextColor(State));
    if (Rotated) {
      G.DrawRotatedText(Caption, ARect, Format, Color);
    } else {
      // DrawText gets a copy, so the caller's rectangle cannot change. DT_CALCRECT is masked out
      // because with it the text would be measured and not drawn.
      TRect R = ARect;
      G.DrawText(Caption, R, Format & ~DT_CALCRECT, Color);
    }
  }
  // The brush ends up solid whatever style it came with. Left clear, it would make a later
  // DrawWindowBorder on the same canvas skip its fill.
  Canvas->Brush()->SetStyle(TBrushStyle::bsSolid);
}

// State.Checked is not looked at here: calling the method is what makes the mark appear, and the
// radio flag merely picks its shape.
void TTBXVeskRibbonTheme::DrawCheckGlyph(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) {
  if (!CanDraw(Canvas, u"DrawCheckGlyph")) return;
  TGraphics G(Canvas);
  G.SetSmoothingMode(smHighQuality);
  if (State.ItemFlags & tifRadio) DrawRadioDot(G, ARect, clrMenuArrowShadow, clrMenuArrow);
  else DrawMenuCheckMark(G, ARect, clrMenuArrowShadow, clrMenuArrow);
}

void TTBXVeskRibbonTheme::DrawEditBorder(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State,
                                         const TThemeEditState& EditState) {
  if (!CanDraw(Canvas, u"DrawEditBorder")) return;
  TARGB Back = clrEditBack, Frame = clrEditFrame;
  if (!State.Enabled) {
    Back = clrEditBackDisabled;
    Frame = clrEditFrameDisabled;
  } else if (State.Hover != thNone) {
    Back = clrEditBackHot;
    Frame = clrEditFrameHot;
  }
  if (!ARect.IsEmpty()) {
    TGraphics G(Canvas);
    FillRect(G, ARect, Back);
    G.DrawRectangle(TGPPen(Opaque(Frame)), ARect.Left, ARect.Top, ARect.Width() - 1, ARect.Height() - 1);
  }
  // The button takes a strip at the right end: with a right edge of 100 and a width of 14 it
  // covers 86 to 100. It is drawn after the fill, which would otherwise cover it, and outside the
  // block above, since it opens its own TGraphics.
  if (EditState.RightButtonWidth >= 1)
    DrawEditSideButton(Canvas, {ARect.Right - EditState.RightButtonWidth, ARect.Top, ARect.Right, ARect.Bottom},
                       EditState.RightButton);
}

void TTBXVeskRibbonTheme::DrawEditSideButton(TCanvas* Canvas, const TRect& ARect, const TThemeEditButton& Button) {
  if (!CanDraw(Canvas, u"DrawEditSideButton")) return;
  const bool Disabled = Button.Flags & ebfDisabled;
  const TARGB Arrow = Disabled ? clrItemArrowDisabled : clrItemArrow;
  if (Button.Kind == ebkDropDown) {
    TGraphics G(Canvas);
    DrawDropArrow(G, {ARect.Left, ARect.Top + 1, ARect.Right, ARect.Bottom}, A(180, clrItemArrowShadow), Arrow);
    return;
  }
  if (Button.Kind != ebkSpin) return;
  // Two halves inside the field's frame, each with the small button face while hot or
  // pressed; a disabled button shows only its grey arrows.
  const TRect Inner{ARect.Left, ARect.Top + 1, ARect.Right - 1, ARect.Bottom - 1};
  if (Inner.IsEmpty()) return;
  // An odd height gives its spare pixel to the lower half: 17 rows split into 8 and 9.
  const int Mid = Inner.Top + Half(Inner.Height());
  const TRect Up{Inner.Left, Inner.Top, Inner.Right, Mid};
  const TRect Down{Inner.Left, Mid, Inner.Right, Inner.Bottom};
  const auto Face = [&](const TRect& Part, int HotFlag, int PressedFlag) {
    // A disabled button gets no face even if its hot or pressed flags are set.
    if (Disabled || !(Button.Flags & (HotFlag | PressedFlag))) return;
    // Builds the state of an ordinary toolbar item, with the remaining fields zeroed, so that
    // DrawSmallFace can serve a half button. A pressed half counts as hot too, even without its
    // hot flag.
    TThemeItemState S{};
    S.ItemFlags = tifToolbarStyle;
    S.Enabled = true;
    S.Hover = thHot;
    S.Down = Button.Flags & PressedFlag;
    DrawSmallFace(Canvas, Part, S);
  };
  Face(Up, ebfUpHot, ebfUpPressed);
  Face(Down, ebfDownHot, ebfDownPressed);
  // Opened only after both faces are done, because DrawSmallFace works on the canvas itself; the
  // arrows then lie on top of the faces.
  TGraphics G(Canvas);
  DrawUpArrow(G, Up, A(180, clrItemArrowShadow), Arrow);
  DrawDropArrow(G, Down, A(180, clrItemArrowShadow), Arrow);
}

void TTBXVeskRibbonTheme::DrawArrowGlyph(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) {
  if (!CanDraw(Canvas, u"DrawArrowGlyph")) return;
  TGraphics G(Canvas);
  G.SetSmoothingMode(smHighSpeed);
  // All bits of tvkMenu must be present; a view kind that shares just some of them gets the
  // ordinary drop arrow.
  if ((State.ViewKind & tvkMenu) != tvkMenu) {
    DrawDropArrow(G, ARect, A(180, clrItemArrowShadow), clrItemArrow);
    return;
  }
  // popup menus: a small triangle shaded towards its apex
  const int CX = ARect.Left + Half(ARect.Width()), CY = ARect.Top + Half(ARect.Height()) - 1;
  // Vertical gives a triangle pointing right, otherwise it points down. In a 20 by 20 rectangle at
  // 0, CX is 10 and CY is 9, so the right-pointing one has its corners at (10, 13), (10, 5) and
  // (14, 9).
  if (State.Vertical) {
    const TLinearGradientBrush Brush({double(CX), double(CY)}, {double(CX + 4), double(CY)}, clrMenuChevron,
                                     clrMenuChevronShadow);
    G.FillPolygon(Brush, {{double(CX), double(CY + 4)}, {double(CX), double(CY - 4)}, {double(CX + 4), double(CY)}});
  } else {
    const TLinearGradientBrush Brush({double(CX), double(CY)}, {double(CX), double(CY + 4)}, clrMenuChevron,
                                     clrMenuChevronShadow);
    G.FillPolygon(Brush, {{double(CX - 4), double(CY)}, {double(CX + 3), double(CY)}, {double(CX - 1), double(CY + 4)}});
  }
}

void TTBXVeskRibbonTheme::DrawItemImage(TCanvas* Canvas, const TRect& ARect, int ImageIndex, TImageList* ImageList,
                                        const TThemeItemState& State) {
  if (!CanDraw(Canvas, u"DrawItemImage")) return;
  // A missing list or an index outside it means an item without a picture, not an error.
  if (!ImageList || ImageIndex < 0 || ImageIndex >= ImageList->Count()) return;
  const uint32_t Back = static_cast<uint32_t>(ColorToRGB(QueryImageBackColor(State)));
  // A weighted sum of red (the low byte), green and blue. The weights add up to 256, so the result
  // stays within 0 to 255: white gives 65280 / 256 = 255, and a grey of 64 gives 64, which counts
  // as dark below.
  const int Brightness = (76 * int(Back & 0xFF) + 150 * int((Back >> 8) & 0xFF) + 30 * int((Back >> 16) & 0xFF)) / 256;
  const bool DarkBack = Brightness < 80;
  // Only a disabled picture on a dark background takes the other path, where its shape is filled
  // with a single system colour.
  if (State.Enabled || !DarkBack) ImageList->Draw(Canvas, ARect.Left, ARect.Top, ImageIndex, State.Enabled);
  else ImageList->DrawShape(Canvas, ARect.Left, ARect.Top, ImageIndex, clBtnShadow);
}

// ---------------------------------------------------------------------------
// Menus and popups
// ---------------------------------------------------------------------------

void TTBXVeskRibbonTheme::DrawMenuItemBack(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) {
  if (!CanDraw(Canvas, u"DrawMenuItemBack")) return;
  TGraphics G(Canvas);
  FillRect(G, ARect, clrMenuItemBack);
  if (State.Hover != thNone) return;  // a hot item's face covers the image column
  const int L = ARect.Left;
  FillRect(G, {L, ARect.Top, L + ImageColumnWidth, ARect.Bottom}, clrMenuStripBack);
  // This line and the next form an edge two pixels wide just right of the strip, at offsets
  // ImageColumnWidth + 1 and ImageColumnWidth. The strip's fill ends before both.
  CanvasLine(G, clrMenuBack, L + ImageColumnWidth + 1, ARect.Top, L + ImageColumnWidth + 1, ARect.Bottom);
  CanvasLine(G, clrMenuBackAlt, L + ImageColumnWidth, ARect.Top, L + ImageColumnWidth, ARect.Bottom);
}

void TTBXVeskRibbonTheme::DrawMenuItem(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) {
  if (!CanDraw(Canvas, u"DrawMenuItem")) return;
  enum { CheckInset = 2, SplitShift = 7 };
  DrawMenuItemBack(Canvas, ARect, State);
  const int L = ARect.Left, T = ARect.Top, R = ARect.Right, B = ARect.Bottom;
  {
    TGraphics G(Canvas);
    G.SetSmoothingMode(smHighQuality);
    if (State.Enabled && State.Hover == thHot) {
      // The clip to the item holds for the hot face alone; the check box below is drawn after the
      // scope has ended.
      TContainerScope Scope(G);
      G.SetClipRect(ARect);
      PaintMenuItemHotFace(G, ARect);
    }
    if (State.Enabled && State.Checked) {
      // The box is the image column less two pixels on each side, so a row 22 high gives a box 18
      // high. It is drawn after the hot face and stays visible on a hovered item.
      const TRect Box = TRect{L, T, L + ImageColumnWidth, B}.Inflate(-CheckInset, -CheckInset);
      FillAndDrawRoundRect(G, TGPPen(clrMenuCheckFrame), TSolidBrush(clrMenuCheckFill), Box.Left, Box.Top,
                           Box.Width() - 1, Box.Height() - 1, 1.4);
    }
  }
  if (!(State.ItemFlags & tifDropDown)) return;
  TRect Arrow{R - 2 * MenuCheckMarkWidth, T, R, B};
  TThemeItemState ArrowState = State;
  ArrowState.Vertical = !State.Vertical;  // a horizontal popup item points right
  DrawArrowGlyph(Canvas, Arrow, ArrowState);
  // The split line shows only under the mouse, and only on items that have both the drop-down and
  // the split flag.
  if (!(State.ItemFlags & tifSplit) || State.Hover == thNone) return;

  // the split line between the item and its submenu part
  Arrow.Left += SplitShift;
  // The arrow has already been drawn, so moving Arrow.Left by SplitShift affects just the two
  // lines below: a coloured one at Left + 1 and a translucent white one beside it at Left.
  TGraphics G(Canvas);
  G.SetSmoothingMode(smHighQuality);
  const TPointF Top{double(Arrow.Left), double(T)}, Bottom{double(Arrow.Left), double(B)};
  DrawPixelLine(G, TGPPen(CreateHalfBlendBrush(Top, Bottom, clrButtonHotBorder1, clrButtonHotBorder2, clrButtonHotBorder3)),
                Arrow.Left + 1, B - 1, Arrow.Left + 1, T);
  DrawPixelLine(G, TGPPen(CreateHalfBlendBrush(Top, Bottom, A(40, White), A(170, White), A(40, White))), Arrow.Left,
                B - 1, Arrow.Left, T);
}

void TTBXVeskRibbonTheme::DrawPopupFrame(TCanvas* Canvas, const TRect& ARect) {
  if (!CanDraw(Canvas, u"DrawPopupFrame")) return;
  TGraphics G(Canvas);
  // The fill covers the corners as well, so it has to come before the rounded frame.
  FillRect(G, ARect, clrMenuBack);
  G.SetSmoothingMode(smHighQuality);
  DrawRoundRect(G, TGPPen(clrMenuFrame), ARect.Left, ARect.Top, ARect.Width() - 1, ARect.Height() - 1, 2);
}

// ---------------------------------------------------------------------------
// Separators
// ---------------------------------------------------------------------------

void TTBXVeskRibbonTheme::DrawSeparatorLine(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State,
                                            bool Horizontal) {
  if (!CanDraw(Canvas, u"DrawSeparatorLine")) return;
  enum { CaptionIndent = 32 };
  const int L = ARect.Left, T = ARect.Top, R = ARect.Right, B = ARect.Bottom;
  if (Horizontal) {
    // Toolbar-style items get no horizontal separator, not even its background.
    if (State.ItemFlags & tifToolbarStyle) return;
    TThemeItemState Back = State;
    // With Hover left on, DrawMenuItemBack would return early and the image strip would break off
    // at the separator.
    Back.Hover = thNone;
    DrawMenuItemBack(Canvas, ARect, Back);
    // Edit popups draw the line almost from the left edge; other menus start it 32 pixels in.
    const int X = (State.ViewKind & tvkEditPopup) == tvkEditPopup ? L + 1 : L + CaptionIndent;
    // Centres a pair of lines. With the separator height of 3 from QueryMetric, Half(1) is 0, so
    // the lines fall on rows T + 1 and T + 2.
    const int Y = T + Half(ARect.Height() - 2) + 1;
    TGraphics G(Canvas);
    CanvasLine(G, clrMenuBackAlt, X, Y, R, Y);
    CanvasLine(G, clrMenuBack, X, Y + 1, R, Y + 1);
    return;
  }
  TGraphics G(Canvas);
  G.SetSmoothingMode(smHighQuality);
  // Centres two columns: the toolbar separator width of 6 from QueryMetric gives L + 2 and L + 3.
  const int X = L + Half(ARect.Width() - 2);
  if (State.ViewKind & tvkToolbar) {
    DrawPixelLine(G, TGPPen(A(200, clrMenuShade)), X, T + 3, X, B - 6);
    // The light line sits one pixel right of the dark one and also starts and ends one pixel
    // lower.
    DrawPixelLine(G, TGPPen(A(180, clrMenuShadeLight)), X + 1, T + 4, X + 1, B - 5);
    return;
  }
  // ribbon separators: a shaded line with a light line beside it
  const bool Large = State.ItemFlags & tifLargeRibbonItem;
  const int Y1 = Large ? T + 4 : T + 2, Y2 = Large ? B - 8 : B - 3;
  // The sides are swapped compared with toolbars: here the dark line is on the right and the light
  // one on the left.
  DrawPixelLine(G, TGPPen(A(200, clrMenuShade)), X + 1, Y1, X + 1, Y2);
  DrawPixelLine(G, TGPPen(A(200, clrMenuShadeLight)), X, Y1, X, Y2);
}

// ---------------------------------------------------------------------------
// Status bar
// ---------------------------------------------------------------------------

namespace {

// The status bar's bands and edge lines over ARect.
void DrawWholeStatusBar(TCanvas* Canvas, const TRect& ARect) {
  const int L = ARect.Left, T = ARect.Top, R = ARect.Right, B = ARect.Bottom, W = ARect.Width(), H = ARect.Height();
  const int Third = H / 3 + 1;
  TGraphics G(Canvas);
  G.SetSmoothingMode(smHighQuality);
  auto VBand = [&](double X, double Y, double BW, double BH, TARGB Top, TARGB Bottom) {
    G.FillRectangle(TLinearGradientBrush({X, Y}, {X, Y + BH}, Top, Bottom), X, Y, BW, BH);
  };
  auto Line = [&](TARGB Color, int X1, int Y1, int X2, int Y2) { DrawPixelLine(G, TGPPen(Color), X1, Y1, X2, Y2); };
  VBand(L - 1, T, W + 1, Third + 1, clrMenuCaptionBand1, clrMenuCaptionBand2);
  VBand(L - 1, T + Third - 1, W + 1, H - Third + 1, clrMenuCaptionBand3, clrMenuCaptionBand4);
  Line(clrMenuCaption, L, T, R - 1, T);
  Line(clrMenuCaptionLight, L, T + 1, R - 1, T + 1);
  Line(clrMenuCaptionBand2, L - 1, B - 2, R - 1, B - 2);
  Line(clrMenuCaptionBand3, L - 1, B - 1, R - 1, B - 1);
}

}  // namespace

void TTBXVeskRibbonTheme::DrawStatusBarPart(TCanvas* Canvas, const TRect& ARect, int PartKind) {
  if (!CanDraw(Canvas, u"DrawStatusBarPart")) return;
  if (PartKind == tsbWholeBar) {
    // The bar's bands and lines run across its whole width: one picture of its ends and a
    // column stands for every width, so a window being resized paints it once.
    enum { BarEnd = 4 };
    TPictureKey Key = NewPictureKey({uint32_t(tsbWholeBar), ColorSchemeStamp()});
    DrawStretchedCached(Canvas, ARect, std::move(Key), BarEnd, BarEnd,
                        [](TCanvas* On, const TRect& R) { DrawWholeStatusBar(On, R); });
    return;
  }
  const int L = ARect.Left, T = ARect.Top, R = ARect.Right, B = ARect.Bottom, W = ARect.Width(), H = ARect.Height();
  const int Third = H / 3 + 1;
  TGraphics G(Canvas);
  G.SetSmoothingMode(smHighQuality);
  auto VBand = [&](double X, double Y, double BW, double BH, TARGB Top, TARGB Bottom) {
    G.FillRectangle(TLinearGradientBrush({X, Y}, {X, Y + BH}, Top, Bottom), X, Y, BW, BH);
  };
  auto Line = [&](TARGB Color, int X1, int Y1, int X2, int Y2) { DrawPixelLine(G, TGPPen(Color), X1, Y1, X2, Y2); };
  // a vertical line whose colour rises to a peak in the middle
  auto Glow = [&](int X, int Y1, int Y2, int GradTop, TARGB Edge, TARGB Middle) {
    DrawPixelLine(G, TGPPen(CreateMirrorBlendBrush({double(X), double(GradTop)}, {double(X), double(B)}, Edge, Middle)),
                  X, Y1, X, Y2);
  };

  switch (PartKind) {
    case tsbPanelDivider:
      Glow(R - 2, T, B - 1, T, A(50, clrMenuCaption), A(150, clrMenuCaption));
      Glow(R - 1, T, B - 1, T, A(60, clrMenuCaptionLight), A(180, clrMenuCaptionLight));
      break;
    case tsbFramedPanel: {
      {
        TContainerScope Scope(G);
        G.SetClipRect({L - 1, T - 1, R, B});
        VBand(L - 2, T - 2, W + 2, Third + 2, clrMenuCaptionBand5, clrMenuCaptionBand6);
        VBand(L - 2, T + Third - 2, W + 2, H - Third + 2, clrMenuCaptionBand7, clrMenuCaptionBand8);
      }
      Glow(L - 2, T - 2, B - 1, T - 1, A(100, clrMenuCaption), A(200, clrMenuCaption));
      Line(A(170, clrMenuCaptionLight), L - 1, T - 1, L - 1, B - 1);
      Line(A(160, clrMenuCaptionLight), L - 3, T - 1, L - 3, B - 1);
      Line(A(60, clrMenuCaptionLight), L - 1, B - 1, R - 1, B - 1);
      break;
    }
    case tsbSizeGrip: {
      // crisp 2 x 2 dots, each over a light copy one pixel right and down
      TSmoothingScope PixelExact(G, smHighSpeed);
      static constexpr TPoint Dots[] = {{-6, 2}, {-6, 6}, {-6, 10}, {-10, 6}, {-10, 10}, {-14, 10}};
      for (const TPoint& D : Dots) {
        const int X = R + D.X, Y = T + D.Y;
        G.FillRectangle(TSolidBrush(clrMenuStatusBack), X + 1, Y + 1, 2, 2);
        G.FillRectangle(TSolidBrush(clrMenuStatusText), X, Y, 2, 2);
      }
      break;
    }
    default: break;
  }
}

// ---------------------------------------------------------------------------
// Metrics and flags
// ---------------------------------------------------------------------------

int TTBXVeskRibbonTheme::QueryMetric(int Index) const {
  // The separator sizes here go together with the centring in DrawSeparatorLine, so change them
  // with that code in view. An index without an entry gives -1, unlike QueryMarginSet, which falls
  // back to zero margins.
  switch (Index) {
    case tmeSplitDropWidth: return 13;
    case tmeDropArrowWidth: return 9;
    case tmeDropArrowMargin: return 4;
    case tmePopupImageCaptionGap: return 3;
    case tmePopupCaptionLeftMargin: return 8;
    case tmePopupCaptionRightMargin: return 3;
    case tmePopupSeparatorSize: return 3;
    case tmeLayout36: return 2;
    case tmeLayout37: return 2;
    case tmeToolbarSeparatorSize: return 6;
    case tmeEditFrameWidth: return 1;
    case tmeEditTextMarginHorz: return 2;
    case tmeEditTextMarginVert: return 2;
    case tmeEditButtonWidth: return 14;
    case tmeEditPopupRightIndent: return 1;
    default: return -1;
  }
}

bool TTBXVeskRibbonTheme::QueryFlag(int Index) const {
  // The dock flag fits DrawViewBackground, which leaves transparent toolbars unpainted.
  return Index == tflRelativePopupPlacement || Index == tflDockPaintsBackground;
}

// ---------------------------------------------------------------------------
// Faces
// ---------------------------------------------------------------------------

void TTBXVeskRibbonTheme::DrawLargeFace(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) {
  // The name given to CanDraw ends up in the error text, so a missing canvas in DrawItemFace is
  // reported under the face method it chose.
  if (CanDraw(Canvas, u"DrawLargeFace")) DrawFace(Canvas, ARect, State, TFaceKind::fkLarge);
}

void TTBXVeskRibbonTheme::DrawSmallFace(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) {
  if (CanDraw(Canvas, u"DrawSmallFace")) DrawFace(Canvas, ARect, State, TFaceKind::fkSmall);
}

void TTBXVeskRibbonTheme::DrawGroupFace(TCanvas* Canvas, const TRect& ARect, const TThemeItemState& State) {
  if (CanDraw(Canvas, u"DrawGroupFace")) DrawFace(Canvas, ARect, State, TFaceKind::fkGroup);
}

}  // namespace vesk

#pragma once
// The status bar: a row of panels along the bottom of a window, painted through the theme.

#include <VeskRibbon/Controls.h>
#include <VeskRibbon/StdCtrls.h>
#include <VeskRibbon/VeskExport.h>

namespace vesk {

class TTBXStatusBar;
class TThemeRepainter;

/// One panel: its text, its width (0: as wide as its text) and how it takes spare room.
class VESK_TBX_EXPORT TTBXStatusPanel : public TCollectionItem {
  VESK_COLLECTION_ITEM(TTBXStatusPanel, TCollectionItem)
public:
  TAlignment Alignment() const { return FAlignment; }
  void SetAlignment(TAlignment Value);
  const WideString& Caption() const { return FCaption; }
  void SetCaption(const WideString& Value);
  bool Framed() const { return FFramed; }
  void SetFramed(bool Value);
  /// Fixed width in pixels (clamped to 0 .. 10000); 0 sizes the panel to its text.
  int Size() const { return FSize; }
  void SetSize(int Value);
  /// The panel with the highest priority above 0 takes the room the others leave.
  int StretchPriority() const { return FStretchPriority; }
  void SetStretchPriority(int Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  WideString DisplayName() const override { return FCaption; }

protected:
  explicit TTBXStatusPanel(TCollection* ACollection) : TCollectionItem(ACollection) {}

private:
  TAlignment FAlignment = TAlignment::taLeftJustify;
  WideString FCaption;
  bool FFramed = true;
  bool FVisible = true;
  int FSize = 0;
  int FStretchPriority = 0;
};

class VESK_TBX_EXPORT TTBXStatusPanels : public TCollection {
  VESK_CLASS(TTBXStatusPanels, TCollection)
public:
  explicit TTBXStatusPanels(TTBXStatusBar* ABar);
  TTBXStatusPanel* Items(int Index) const { return static_cast<TTBXStatusPanel*>(TCollection::Items(Index)); }
  TTBXStatusPanel* Add() { return static_cast<TTBXStatusPanel*>(TCollection::Add()); }

protected:
  void Update(TCollectionItem* Item) override;

private:
  TTBXStatusBar* FBar;
};

/// A bar of panels, aligned to the bottom of its parent, with a size grip at its right end.
class VESK_TBX_EXPORT TTBXStatusBar : public TCustomControl {
  VESK_COMPONENT(TTBXStatusBar, TCustomControl)
public:
  enum { DefaultHeight = 18, SizeGripWidth = 14 };
  ~TTBXStatusBar() override;

  TTBXStatusPanels* Panels() const { return FPanels.get(); }
  bool SizeGrip() const { return FSizeGrip; }
  void SetSizeGrip(bool Value);
  /// Kept for descriptions; the bar draws in its Font either way.
  bool UseSystemFont() const { return FUseSystemFont; }
  void SetUseSystemFont(bool Value) { FUseSystemFont = Value; }

  /// Where panel Index lies (client pixels); empty for a hidden panel.
  TRect GetPanelRect(int Index) const;
  /// The index of the panel at a client point, or -1.
  int GetPanelAt(TPoint P) const;
  /// The size grip's square at the right end (client pixels); empty without SizeGrip.
  TRect GetSizeGripRect() const;

protected:
  explicit TTBXStatusBar(TComponent* AOwner);
  void Paint() override;
  /// A press on the size grip resizes the bar's window: through the window system where it
  /// offers that, else by following the pointer until the release.
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;

private:
  std::vector<TRect> PanelRects() const;
  bool FResizing = false;  // a manual drag of the grip is under way
  TPoint FResizeStart;     // the press, in screen pixels
  TSize FResizeFrom;       // the window's size then
  std::unique_ptr<TTBXStatusPanels> FPanels;
  std::unique_ptr<TThemeRepainter> FRepainter;  // new colours and themes show at once
  bool FSizeGrip = true;
  bool FUseSystemFont = true;
};

}  // namespace vesk

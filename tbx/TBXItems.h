#pragma once
// The published item classes of menus and toolbars: command items, submenus, separators,
// labels and colour items, with the viewers that measure and paint them through the theme.

#include <VeskRibbon/TBItem.h>
#include <VeskRibbon/VeskExport.h>

namespace vesk {

/// A command item: caption with an & mnemonic, image, shortcut, check mark (radio groups with
/// AutoCheck and GroupIndex), hint and OnClick.
class VESK_TBX_EXPORT TTBXItem : public TTBCustomItem {
  VESK_COMPONENT(TTBXItem, TTBCustomItem)
public:
  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;

protected:
  using TTBCustomItem::TTBCustomItem;
};

/// The themed viewer of command items.
class VESK_TBX_EXPORT TTBXItemViewer : public TTBItemViewer {
public:
  using TTBItemViewer::TTBItemViewer;
};

/// An item that opens its children (or those of its linked source) in a submenu. With
/// DropdownCombo the item's own part clicks and only its arrow part opens the submenu.
class VESK_TBX_EXPORT TTBXSubmenuItem : public TTBXItem {
  VESK_COMPONENT(TTBXSubmenuItem, TTBXItem)
protected:
  explicit TTBXSubmenuItem(TComponent* AOwner);
};

/// A separator line: Size -1 takes the theme's size, 0 hides it; a Blank one is drawn disabled.
class VESK_TBX_EXPORT TTBXSeparatorItem : public TTBCustomItem {
  VESK_COMPONENT(TTBXSeparatorItem, TTBCustomItem)
public:
  bool Blank() const { return FBlank; }
  void SetBlank(bool Value);
  int Size() const { return FSize; }
  void SetSize(int Value);
  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;

protected:
  explicit TTBXSeparatorItem(TComponent* AOwner);

private:
  bool FBlank = false;
  int FSize = -1;
};

class VESK_TBX_EXPORT TTBXSeparatorItemViewer : public TTBItemViewer {
public:
  using TTBItemViewer::TTBItemViewer;
  void CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) override;
  void Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
             bool UseDisabledShadow) override;
};

/// A caption that cannot be selected or clicked ("Test Label:").
class VESK_TBX_EXPORT TTBXLabelItem : public TTBCustomItem {
  VESK_COMPONENT(TTBXLabelItem, TTBCustomItem)
public:
  /// Space on either side of the caption, in pixels.
  int Margin() const { return FMargin; }
  void SetMargin(int Value);
  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;

protected:
  explicit TTBXLabelItem(TComponent* AOwner);

private:
  int FMargin = 0;
};

class VESK_TBX_EXPORT TTBXLabelItemViewer : public TTBItemViewer {
public:
  using TTBItemViewer::TTBItemViewer;
  void CalcSize(TCanvas* Canvas, int& AWidth, int& AHeight) override;
  void Paint(TCanvas* Canvas, const TRect& ClientAreaRect, bool IsSelected, bool IsPushed,
             bool UseDisabledShadow) override;
};

/// A command item whose image is a sample of Color.
class VESK_TBX_EXPORT TTBXColorItem : public TTBXItem {
  VESK_COMPONENT(TTBXColorItem, TTBXItem)
public:
  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  TTBItemViewerClass GetItemViewerClass(TTBView* View) const override;

protected:
  using TTBXItem::TTBXItem;

private:
  TColor FColor = clWhite;
};

/// Shows a colour item's sample in the image place; DrawItemImage paints the sample.
class VESK_TBX_EXPORT TTBXColorItemViewer : public TTBXItemViewer {
public:
  using TTBXItemViewer::TTBXItemViewer;
  bool ImageShown() const override { return true; }
  TSize ImageSize() const override { return {12, 12}; }
  void DrawItemImage(TCanvas* Canvas, const TRect& ImageRect, const TThemeItemState& State) override;
};

}  // namespace vesk
